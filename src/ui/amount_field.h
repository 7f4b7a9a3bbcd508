#pragma once
// Amount fields take typed numbers only, in the Brazilian format ("1.234,56"), two decimals, read
// as platform::readAmount reads them. The numeric keypad's decimal key types the comma, whatever
// sign the keyboard layout gives it.

class QLineEdit;

namespace ui {

// Letters and other signs typed into the field are refused; `negatives` lets a minus sign in.
void acceptOnlyAmounts(QLineEdit& edit, bool negatives);

} // namespace ui
