#pragma once

#include "app/startup.h"

// Start-up's windows on screen: the login and main windows, each opened fresh and modally.
class QtStartupWindows : public StartupWindows {
public:
    void showLogin(Tdm& dm) override;
    void showMain(Tdm& dm) override;
};
