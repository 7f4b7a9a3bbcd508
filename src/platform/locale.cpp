#include "platform/locale.h"

namespace platform {

const QLocale& brazil() {
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString formatAmount(double amount) {
    return brazil().toString(amount, 'f', 2);
}

} // namespace platform
