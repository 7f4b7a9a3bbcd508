// KELVO SONDRELIA: the program entry.

#include "app/data_module.h"
#include "app/program_help.h"
#include "app/qt_startup_windows.h"
#include "app/startup.h"
#include "db/signal_shutdown.h"
#include "platform/dialogs.h"
#include "platform/installation_settings.h"
#include "platform/termination_signals.h"
#include "ui/application.h"
#include "ui/qt_interaction.h"
#include "ui/style.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered before any window system is needed, so that it works on a console too.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kAjudaPrograma, stdout);
            return 0;
        }
    }
    ui::Application application(argc, argv);
    ui::applyStyle(application);
    ui::setUpApplication();
    ui::QtInteraction interaction;
    platform::ScopedInteraction seam(interaction);
    // A termination signal ends every window's event loop, also those still to open: start-up
    // then returns and the data module detaches the databases, as when the clerk leaves.
    const platform::TerminationSignals ending([](int) { QCoreApplication::exit(0); });

    return ui::runGuarded([] {
        db::leaveSignalsToTheProgram();
        auto settings = loadInstallationSettings();
        if (!settings)
            return 1;
        Tdm dm(std::move(*settings));
        QtStartupWindows windows;
        // The whole run happens inside the data module's creation; when it returns, the program
        // ends.
        dm.DataModuleCreate(windows);
        return 0;
    });
}
