#pragma once
// Start-up: from the workstation's name to the main window, with one warning and an end for each
// way it can fail.

#include "platform/installation_settings.h"

#include <optional>

class Tdm;

inline constexpr auto kVersao = "Versão: 08.02";
inline constexpr auto kAtualizacao = "Atualização: 09/03/2026 - 14:00";
inline constexpr int kSchemaVersion = 12;

// The windows start-up opens, so that it runs the same with real windows or headless.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // Shows the login window modally; its outcome is in dm.vLogin / dm.vUsuario.
    virtual void showLogin(Tdm& dm) = 0;
    // Shows the main window modally; returns when it closes.
    virtual void showMain(Tdm& dm) = 0;
};

// The installation settings beside the executable; nullopt once the warning about them (missing,
// unreadable, readable by others, an invalid value) has been shown.
std::optional<platform::InstallationSettings> loadInstallationSettings();
