#pragma once
// The memos of the requirement windows: a description field that holds at most a number of
// characters.

class QPlainTextEdit;
class QWidget;

namespace requirements {

// A memo that cuts whatever is typed or pasted beyond `maximo` characters.
QPlainTextEdit* memoLimitado(int maximo, QWidget* parent);

} // namespace requirements
