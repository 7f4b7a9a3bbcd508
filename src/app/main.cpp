// KELVO SONDRELIA: the program entry.

#include "app/data_module.h"
#include "app/qt_startup_windows.h"
#include "platform/dialogs.h"
#include "platform/installation_settings.h"
#include "ui/application.h"
#include "ui/qt_interaction.h"
#include "ui/style.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    ui::applyStyle(application);
    ui::setUpApplication();
    ui::QtInteraction interaction;
    platform::ScopedInteraction seam(interaction);

    return ui::runGuarded([] {
        platform::InstallationSettings settings;
        try {
            settings =
                platform::InstallationSettings::load(platform::InstallationSettings::defaultPath());
        } catch (const platform::SettingsError& e) {
            TGeral::Aviso(e.text());
            return 1;
        }
        Tdm dm(std::move(settings));
        QtStartupWindows windows;
        // The whole run happens inside the data module's creation; when it returns, the program
        // ends.
        dm.DataModuleCreate(windows);
        return 0;
    });
}
