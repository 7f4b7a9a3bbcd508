#pragma once
// A memo (multi-line text field) that holds at most a number of characters, as the requirement
// windows' descriptions. Tab leaves the memo instead of typing a tab.

class QPlainTextEdit;
class QWidget;

namespace ui {

// A memo that cuts whatever is typed or pasted beyond `maximo` characters.
QPlainTextEdit* memoLimitado(int maximo, QWidget* parent);

} // namespace ui
