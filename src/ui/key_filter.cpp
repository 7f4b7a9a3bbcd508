/*
 * Adapts a callback to a Qt event filter: the filter object hands over the key presses of its one
 * widget, and a true from the callback stops the key there.
 */
#include "ui/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(QWidget& widget, std::function<bool(const QKeyEvent&)> handle)
        : QObject(&widget), widget_(widget), handle_(std::move(handle)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == &widget_ && event->type() == QEvent::KeyPress &&
               handle_(static_cast<const QKeyEvent&>(*event));
    }

private:
    QWidget& widget_;
    std::function<bool(const QKeyEvent&)> handle_;
};

} // namespace

void onKeyPress(QWidget& widget, std::function<bool(const QKeyEvent& key)> handle) {
    // The widget is the filter's parent and deletes it, so nothing else has to hold the pointer.
    new KeyFilter(widget, std::move(handle));
}

bool plainKey(const QKeyEvent& key) {
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace ui
