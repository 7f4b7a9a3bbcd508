#pragma once
// A key handler on one widget: `handle` sees each key pressed while the widget has the focus,
// before the widget does, and says whether it took the key. It lives as long as the widget.

#include <functional>

class QKeyEvent;
class QWidget;

namespace ui {

void onKeyPress(QWidget& widget, std::function<bool(const QKeyEvent& key)> handle);

// No modifier held but the keypad's: Enter and Enter of the keypad are the same key to a clerk.
bool plainKey(const QKeyEvent& key);

} // namespace ui
