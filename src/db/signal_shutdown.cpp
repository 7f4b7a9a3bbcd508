#include "db/signal_shutdown.h"

#include "db/error.h"
#include "db/fb_api.h"

namespace db {

namespace {

// Asked before the library shuts down; any answer but 0 cancels the shutdown.
int refuseSignalShutdown(const int reason, const int, void*) {
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void leaveSignalsToTheProgram() {
    ISC_STATUS_ARRAY status{};
    if (fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr) != 0)
        throw Error(QStringLiteral("NÃO FOI POSSÍVEL REGISTRAR O ENCERRAMENTO NO FIREBIRD."),
                    status[1], QString());
}

} // namespace db
