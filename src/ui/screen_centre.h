#pragma once
// Places a top-level window in the middle of the screen the user is working on.

class QWidget;

namespace ui {

void centreOnScreen(QWidget& window);

} // namespace ui
