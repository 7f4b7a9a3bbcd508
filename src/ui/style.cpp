/*
 * Holds the whole look as one style sheet string and lays it over the Fusion style for the entire
 * application. The rules select widgets by class, so a window gets its colours without asking for
 * them, and a new widget class needs a rule of its own here to match.
 */
#include "ui/style.h"

#include <QApplication>
#include <QStyleFactory>

namespace ui {

// Qt style sheets have no variables, so a colour is repeated wherever it is used: changing the
// accent #0f52ba means changing the button gradient, the menu selection, the selections in fields
// and views, and the selected tab. Between equally specific rules the later one wins, so the
// button's :focus rule must stay after :default for a focused default button to show the amber
// frame. The raw string ends at the first closing parenthesis directly followed by a double quote,
// so the sheet must not contain that pair.
QString sapphireKamriStyleSheet() {
    // Sapphire #0f52ba on pale blue-grey surfaces; deep navy for bars, soft steel for borders.
    return QStringLiteral(R"(
QMainWindow, QDialog { background-color: #eef3fa; }
QLabel { color: #1b2a41; }

QMenuBar { background-color: #0b3d91; color: #ffffff; }
QMenuBar::item { background: transparent; padding: 4px 10px; }
QMenuBar::item:selected { background-color: #1f5fbf; }
QMenu { background-color: #ffffff; color: #1b2a41; border: 1px solid #9db4d6; }
QMenu::item { padding: 4px 24px 4px 20px; }
QMenu::item:selected { background-color: #0f52ba; color: #ffffff; }
QMenu::item:disabled { color: #8a97ab; }
QMenu::separator { height: 1px; background: #d3deee; margin: 3px 6px; }

QPushButton, QToolButton {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #2a6fd1, stop: 1 #0f52ba);
    color: #ffffff;
    border: 1px solid #0b3d91;
    border-radius: 3px;
    padding: 3px 10px;
}
QPushButton:hover, QToolButton:hover {
    background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #4a88de, stop: 1 #1f5fbf);
}
QPushButton:pressed, QToolButton:pressed { background-color: #0b3d91; }
QPushButton:default { border: 2px solid #062a66; }
/* Where Enter or Space will go: an amber frame no button draws otherwise, flat ones included. */
QPushButton:focus, QToolButton:focus { border: 2px solid #f0a000; }
QPushButton:disabled, QToolButton:disabled {
    background-color: #c3cfe0; color: #7a879b; border-color: #9db4d6;
}

QLineEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox, QTextEdit, QPlainTextEdit {
    background-color: #ffffff;
    color: #1b2a41;
    border: 1px solid #9db4d6;
    border-radius: 2px;
    padding: 2px 4px;
    selection-background-color: #0f52ba;
    selection-color: #ffffff;
}
QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QTextEdit:focus, QPlainTextEdit:focus { border-color: #f0a000; }
QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled { background-color: #e4eaf3; color: #7a879b; }

QTableView, QTreeView, QListView {
    background-color: #ffffff;
    alternate-background-color: #f3f7fc;
    color: #1b2a41;
    gridline-color: #d3deee;
    border: 1px solid #9db4d6;
    selection-background-color: #0f52ba;
    selection-color: #ffffff;
}
QTableView:focus, QTreeView:focus, QListView:focus { border-color: #f0a000; }
/* The calendar pop-up is sized before the sheet's borders and paddings apply: left plain,
   its last week would be cut. */
QCalendarWidget QTableView { border: none; }
QCalendarWidget QToolButton { padding: 1px 4px; }
QHeaderView::section {
    background-color: #dce6f4;
    color: #0b3d91;
    border: none;
    border-right: 1px solid #b8c9e2;
    border-bottom: 1px solid #b8c9e2;
    padding: 3px 6px;
    font-weight: bold;
}

QGroupBox { border: 1px solid #9db4d6; border-radius: 4px; margin-top: 12px; padding-top: 4px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #0b3d91; }

QStatusBar { background-color: #0b3d91; color: #ffffff; }
QStatusBar::item { border: none; }
QStatusBar QLabel { color: #ffffff; }

QTabWidget::pane { border: 1px solid #9db4d6; background-color: #f7f9fd; }
QTabBar::tab {
    background-color: #dce6f4; color: #0b3d91; border: 1px solid #b8c9e2;
    padding: 4px 12px; margin-right: 1px;
}
QTabBar::tab:selected { background-color: #0f52ba; color: #ffffff; }

QToolTip { background-color: #fdfdf4; color: #1b2a41; border: 1px solid #9db4d6; }
)");
}

// The factory returns null for a style it does not know; the current style then stays and the
// sheet is still applied. QApplication takes ownership of the style it is given.
void applyStyle(QApplication& application) {
    // Fusion draws the same everywhere, so the sheet looks alike on every platform.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // This replaces the application's previous sheet rather than adding to it, so a repeated call
    // does not pile up rules.
    application.setStyleSheet(sapphireKamriStyleSheet());
}

} // namespace ui
