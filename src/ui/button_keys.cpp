#include "ui/button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

class EnterPresses : public QObject {
public:
    explicit EnterPresses(QAbstractButton& button) : QObject(&button), button_(button) {
        button.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_ || event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
            key.isAutoRepeat())
            return false;
        button_.click();
        return true;
    }

private:
    QAbstractButton& button_;
};

} // namespace

void pressOnEnter(QAbstractButton& button) {
    new EnterPresses(button);
}

void formButton(QPushButton& button) {
    button.setAutoDefault(false);
    button.setCursor(Qt::PointingHandCursor);
    pressOnEnter(button);
}

} // namespace ui
