#pragma once
// Start-up: from the workstation's name to the main window, with one warning and an end for each
// way it can fail.

#include "platform/installation_settings.h"

#include <QString>
#include <optional>

class Tdm;

inline constexpr auto kVersao = "Versão: 08.02";
inline constexpr auto kAtualizacao = "Atualização: 09/03/2026 - 14:00";
inline constexpr int kSchemaVersion = 12;
// The upgrade's question before the step that needs every other workstation closed.
inline const QString kCloseOtherWorkstations =
    QStringLiteral("PARA CONCLUIR A ATUALIZAÇÃO DEVE SE FECHAR O \"KELVO Sondrelia\" EM TODAS AS "
                   "MÁQUINAS.\r\rCONFIRMA A ATUALIZAÇÃO");

// The windows start-up opens, so that it runs the same with real windows or headless.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // Shows the login window modally; its outcome is in dm.vLogin() / dm.vUsuario().
    virtual void showLogin(Tdm& dm) = 0;
    // Shows the main window modally; returns when it closes.
    virtual void showMain(Tdm& dm) = 0;
    // The local database is at a known version older than this program's: true lets start-up
    // upgrade it, as the program always does; false ends start-up there, nothing changed.
    virtual bool upgradeAccepted(Tdm&) { return true; }
};

// The installation settings beside the executable; nullopt once the warning about them (missing,
// unreadable, readable by others, an invalid value) has been shown.
std::optional<platform::InstallationSettings> loadInstallationSettings();
