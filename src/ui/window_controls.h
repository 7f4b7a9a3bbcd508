#pragma once
// The controls windows share: date pickers starting at today, a caption over a control, the large
// flat speed buttons of their top bars, and the keys of a date range.

#include <QIcon>
#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QBoxLayout;
class QDateEdit;
class QKeyEvent;
class QObject;
class QLabel;
class QStatusBar;
class QToolButton;
class QWidget;

namespace ui {

class DatasetModel;

QDateEdit* datePicker(QWidget* parent, const QString& name);
// The two date pickers pkData1 and pkData2 under "Início" and "Fim", added to the bar's row.
void addDateRange(QWidget* bar, QBoxLayout* row, QDateEdit*& first, QDateEdit*& second);
// A box with the caption over the control; the control moves into it.
QWidget* labelled(QWidget* parent, const QString& caption, QWidget* control);
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& hint, const QIcon& icon);
// The status bar of the order windows: "Quantidade" and its count panel, given back in count. The
// count is the number of rows the grid shows, whatever emptied or refilled it (a search, an
// import, a failure); while the grid is being refilled it keeps the last number.
QStatusBar* countStatusBar(QWidget* parent, QLabel*& count, const DatasetModel& shown);
// After an order window's search: the focus on the grid, standing on its first row, when rows
// were found (Enter and Space work at once), else back on the first date for another try.
void showFound(int rows, QAbstractItemView* grid, QWidget* firstDate);
// Keys of the order windows' date range: Esc closes the window, Enter in the first date moves to
// the second, Enter in the second searches. True when the key was taken.
bool dateRangeKey(QWidget* window, QObject* watched, const QKeyEvent& event, QWidget* firstDate,
                  QWidget* secondDate, QAbstractButton* search);

} // namespace ui
