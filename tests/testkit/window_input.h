#pragma once
// Clicks and keys delivered as the window system delivers a clerk's: to a window, through Qt's
// window-system interface, so that modality, focus and the input blocker apply as they do on
// screen. QTest's widget overloads hand the event straight to the widget, around all three: a click
// they deliver proves nothing about a real one.

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace testkit {

// The native window under `widget`, where the window system sends its input.
inline QWindow* nativeWindow(const QWidget& widget) {
    QWindow* window = widget.window()->windowHandle();
    EXPECT_NE(window, nullptr) << "the widget's window is not on screen";
    return window;
}

// Clicks `widget` (at `at`, in its own coordinates; its middle by default) through its window.
inline void click(const QWidget& widget, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton) {
    if (QWindow* window = nativeWindow(widget))
        QTest::mouseClick(window, button, {},
                          widget.mapTo(widget.window(), at.isNull() ? widget.rect().center() : at));
}

inline void doubleClick(const QWidget& widget, QPoint at = {}) {
    if (QWindow* window = nativeWindow(widget))
        QTest::mouseDClick(
            window, Qt::LeftButton, {},
            widget.mapTo(widget.window(), at.isNull() ? widget.rect().center() : at));
}

// Presses and releases a key where a keyboard's key goes: the window with the keyboard focus.
// False when no window of the program has it.
inline bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus)
        return false;
    QTest::keyClick(focus, key, modifiers);
    return true;
}

// The two ways a clerk presses "Cancelar" (or any button Escape presses): a click on it, or Escape
// on the keyboard. A table for parameterised tests.
struct CancelWay {
    const char* name;
    std::function<void(QWidget& button)> press;
};

inline void PrintTo(const CancelWay& way, std::ostream* out) {
    *out << way.name;
}

inline const CancelWay kCancelWays[] = {
    {"Click", [](QWidget& button) { click(button); }},
    {"Escape", [](QWidget&) { EXPECT_TRUE(pressKey(Qt::Key_Escape)); }},
};

} // namespace testkit
