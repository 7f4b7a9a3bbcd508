/*
 * Lets Enter click a focused button, through a key handler that refers to the button and so needs
 * it alive.
 */
#include "ui/button_keys.h"

#include "ui/key_filter.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ui {

void pressOnEnter(QAbstractButton& button) {
    onKeyPress(button, [&button](const QKeyEvent& key) {
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        // Auto-repeat is left out so that holding Enter down clicks once.
        if (!enter || !plainKey(key) || key.isAutoRepeat())
            return false;
        button.click();
        return true;
    });
}

void formButton(QPushButton& button) {
    button.setAutoDefault(false);
    button.setCursor(Qt::PointingHandCursor);
    pressOnEnter(button);
}

} // namespace ui
