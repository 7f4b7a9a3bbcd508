/*
 * Gives the window one shortcut for each Enter key, because Qt reports main and keypad Enter as
 * different keys.
 */
#include "ui/save_keys.h"

#include <QAbstractButton>
#include <QShortcut>

namespace ui {

void saveOnCtrlEnter(QWidget& window, QAbstractButton& save) {
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ControlModifier | enter), &window);
        QObject::connect(shortcut, &QShortcut::activated, &save, &QAbstractButton::click);
    }
}

} // namespace ui
