/*
 * Writes and reads amounts with one fixed Brazilian locale.
 */
#include "platform/locale.h"

namespace platform {

const QLocale& brazil() {
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString formatAmount(double amount) {
    return brazil().toString(amount, 'f', 2);
}

std::optional<double> readAmount(const QString& text) {
    QString typed = text.trimmed();
    const qsizetype lastDot = typed.lastIndexOf(u'.');
    const qsizetype digitsAfter = typed.size() - lastDot - 1;
    // "12.50" has two digits after its last dot and becomes "12,50"; "1.234" has three, so its dot
    // is removed below and 1234 is read.
    if (lastDot >= 0 && !typed.contains(u',') && (digitsAfter == 1 || digitsAfter == 2))
        typed[lastDot] = u',';
    typed.remove(u'.');
    QLocale locale = brazil();
    // Set on a copy, leaving the shared locale as it is.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(typed, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace platform
