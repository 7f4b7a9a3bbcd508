#include "app/qt_startup_windows.h"

#include "app/login_window.h"
#include "app/principal_window.h"
#include "ui/abrir_form.h"

void QtStartupWindows::showLogin(Tdm& dm) {
    TGeral::AbrirForm<TFLogin>(dm);
}

void QtStartupWindows::showMain(Tdm& dm) {
    TGeral::AbrirForm<TFPrincipal>(dm);
}
