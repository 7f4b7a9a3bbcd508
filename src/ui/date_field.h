#pragma once
// The date field of every window: "dd/mm/yyyy", a calendar pop-up in the program's language,
// and typing that works wherever the cursor stands, as in any desktop program. A click into a
// part of the date (or Home, End, the arrows) puts the cursor there; the next digit then
// replaces that part instead of being refused for making it too long. Tab leaves the field; the
// arrows move between its parts; Alt+Down and F4 open the calendar.

#include <QDate>

class QDateEdit;
class QWidget;

namespace ui {

QDateEdit* dateField(QWidget* parent, QDate date);

} // namespace ui
