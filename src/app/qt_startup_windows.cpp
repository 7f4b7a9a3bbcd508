#include "app/qt_startup_windows.h"

#include "app/login_window.h"
#include "app/principal_window.h"
#include "ui/abrir_form.h"

#include <QLoggingCategory>

namespace {

// Which window start-up reached, for whoever checks an installation without a screen:
// QT_LOGGING_RULES="sondrelia.startup.info=true" prints it on standard error.
Q_LOGGING_CATEGORY(lcStartup, "sondrelia.startup", QtWarningMsg)

} // namespace

void QtStartupWindows::showLogin(Tdm& dm) {
    qCInfo(lcStartup, "login window");
    ui::TGeral::AbrirForm<TFLogin>(dm);
}

void QtStartupWindows::showMain(Tdm& dm) {
    qCInfo(lcStartup, "main window");
    ui::TGeral::AbrirForm<TFPrincipal>(dm);
}
