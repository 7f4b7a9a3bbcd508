#pragma once
// Ctrl+Enter saves a form from wherever the cursor stands, the memo included, where a plain Enter
// starts a new line.

class QAbstractButton;
class QWidget;

namespace ui {

// Ctrl+Enter (either Enter key) anywhere in `window` clicks `save`.
void saveOnCtrlEnter(QWidget& window, QAbstractButton& save);

} // namespace ui
