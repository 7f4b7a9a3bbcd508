#pragma once
// Amount fields take typed numbers only, in the Brazilian format ("1.234,56"), two decimals.

class QLineEdit;

namespace ui {

// Letters and other signs typed into the field are refused; `negatives` lets a minus sign in.
void acceptOnlyAmounts(QLineEdit& edit, bool negatives);

} // namespace ui
