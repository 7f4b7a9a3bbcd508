#pragma once
// Enter presses the flat button that has the focus, as Space does: the focus frame shows a clerk
// where Enter will go, and Qt's tool buttons answer Space only.

class QAbstractButton;
class QPushButton;

namespace ui {

void pressOnEnter(QAbstractButton& button);

// A window's own button where Enter in a field moves on to the next field: Enter there never
// presses it (it is no dialog's default), Enter on it does; the pointer shows it is pressed.
void formButton(QPushButton& button);

} // namespace ui
