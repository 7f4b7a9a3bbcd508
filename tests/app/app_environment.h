#pragma once
// A workstation's world for start-up tests: the executable's folder with Config.ini, a local
// database at the current version, a management stand-in with demo rows, the marker folder and
// the computer name, all in a temporary folder. Installs a scripted interaction.

#include "app/data_module.h"
#include "app/startup.h"
#include "platform/scripted_interaction.h"
#include "testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

namespace apptest {

inline const QByteArray kSupportSecret("segredo-do-suporte");

// Start-up's windows in tests: records what was shown and lets the test act inside the login.
class RecordingWindows : public StartupWindows {
public:
    std::function<void(Tdm&)> onLogin;
    std::function<void(Tdm&)> onMain;
    int logins = 0;
    int mains = 0;

    void showLogin(Tdm& dm) override {
        ++logins;
        if (onLogin)
            onLogin(dm);
    }
    void showMain(Tdm& dm) override {
        ++mains;
        if (onMain)
            onMain(dm);
    }
};

class AppEnvironment : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    QString exeDir() const;
    QString localPath() const;
    QString managementPath() const;
    void writeConfig(const QString& content);
    void setMarker(const char* name);
    platform::InstallationSettings settings() const;
    // Runs a statement on the management or local stand-in, committed.
    void onManagement(const QString& sql, const QVariantMap& params = {});
    void onLocal(const QString& sql, const QVariantMap& params = {});
    QVariant localValue(const QString& sql, const QVariantMap& params = {});
    // Another workstation runs the statement on the database and keeps its transaction open
    // until the test ends, so the rows it changed stay locked.
    void holdLocked(const QString& databasePath, const QString& sql);

    // Creates the data module and runs start-up with the recording windows.
    Tdm& start();

    testkit::TempDir dir;
    platform::ScriptedInteraction ui;
    std::optional<platform::ScopedInteraction> seam;
    RecordingWindows windows;
    std::optional<Tdm> data; // the data module of the last start

private:
    std::optional<db::Connection> otherStation_;
    std::optional<db::Transaction> otherWrite_;
};

} // namespace apptest
