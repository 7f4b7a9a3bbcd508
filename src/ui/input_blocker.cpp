/*
 * Filters the events of the whole application while an instance exists: input bound for the open
 * window passes, input for other objects is swallowed by returning true, and event types outside
 * the list, such as paint, go on as usual.
 */
#include "ui/input_blocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

InputBlocker::InputBlocker(const QWidget* open) : open_(open) {
    // A filter on the application object runs before the receiver and its own filters, so a
    // blocked click does not get to a widget's code.
    QCoreApplication::instance()->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputBlocker::reachesOpenWindow(const QObject* watched) const {
    if (!open_)
        return false;
    // Mouse and key input passes the window's native window on its way to the widget.
    if (const auto* window = qobject_cast<const QWindow*>(watched))
        return window == open_->windowHandle();
    const auto* widget = qobject_cast<const QWidget*>(watched);
    // isAncestorOf holds only within one window, so a separate dialog owned by the open window is
    // still blocked.
    return widget && (widget == open_ || open_->isAncestorOf(widget));
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close && reachesOpenWindow(watched))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close:
        // A window's close button or Alt+F4; the windows themselves never close mid-run.
        return qobject_cast<QWidget*>(watched) != nullptr;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace ui
