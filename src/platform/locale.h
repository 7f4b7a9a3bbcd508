#pragma once
// Brazilian regional formats come from this explicit locale, never from the machine's.

#include <QLocale>
#include <QString>

namespace platform {

const QLocale& brazil();
// An amount as "###,##0.00": thousands dots, comma decimal mark, two decimals.
QString formatAmount(double amount);

} // namespace platform
