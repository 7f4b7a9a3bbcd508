/*
 * Compares a period's two ends and shows the warning itself, so callers just stop on false.
 */
#include "requests/period.h"

#include "platform/dialogs.h"

namespace requests {

bool periodoValido(const QDate& from, const QDate& to) {
    if (to >= from)
        return true;
    platform::TGeral::Aviso(QString::fromUtf8(kDataFinalAnterior));
    return false;
}

} // namespace requests
