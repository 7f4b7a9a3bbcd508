#pragma once
// Brazilian regional formats come from this explicit locale, never from the machine's.

#include <QLocale>
#include <QString>

#include <optional>

namespace platform {

const QLocale& brazil();
// An amount as "###,##0.00": thousands dots, comma decimal mark, two decimals.
QString formatAmount(double amount);
// An amount as a Brazilian clerk types it: "1.234,56", "1234,5", and also "12.5" or "12.50",
// where the dot before one or two final digits (and no comma) can only be the keypad's decimal
// key. Every other dot separates thousands. Nothing for a text that is no amount.
std::optional<double> readAmount(const QString& text);

} // namespace platform
