// Where the program reads Config.ini and its settings, and where it writes its own files: beside
// the executable in a copied installation, the system's folder and the user's own otherwise.

#include "platform/installation_folder.h"
#include "platform/installation_settings.h"
#include "platform/system_info.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test its own temporary tree with separate places for the executable, the system's
// folder and the user's data, and points the program's lookups at them. These overrides belong to
// the whole process, so TearDown has to undo them or later tests would look in a deleted tree.
class InstallationFolder : public testing::Test {
protected:
    QTemporaryDir dir;
    // These initializers call dir, so dir must stay the first member. The closing slash matters:
    // file names are appended to the folder directly, here and in the expected paths.
    QString executable = dir.filePath(QStringLiteral("bin")) + u'/';
    QString system = dir.filePath(QStringLiteral("etc/sondrelia")) + u'/';
    QString userData = dir.filePath(QStringLiteral("home/.local/share"));
    // Null when the variable is not set, which differs from set but empty; TearDown relies on that
    // to choose between unsetting and restoring.
    QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");

    void SetUp() override {
        QDir().mkpath(executable);
        QDir().mkpath(system);
        platform::setExecutableDir(executable);
        platform::setSystemFolder(system);
        qputenv("XDG_DATA_HOME", QFile::encodeName(userData));
    }
    void TearDown() override {
        platform::setExecutableDir({});
        platform::setSystemFolder({});
        if (savedDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
    }

    // Creates an empty file, since only its presence counts in these cases. A failed ASSERT_TRUE
    // leaves just this function, not the test that called it.
    static void place(const QString& folder, const QString& name) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(InstallationFolder, BesideTheExecutableWhenItsFilesAreThereElseTheSystemsFolder) {
    const QString config = QStringLiteral("Config.ini");
    const QString settings = QString::fromLatin1(platform::kInstallationSettingsFile);
    // Either file beside the executable is enough to make it a copied installation, even when the
    // system's folder holds both; a lost file is not looked for there.
    struct Case {
        const char* what;
        QStringList besideExecutable;
        QStringList inSystemFolder;
        bool copied; // the installation is the executable's folder
    } cases[] = {
        {"copied installation", {config, settings}, {}, true},
        {"copied installation on a machine that also has the package",
         {config, settings},
         {config, settings},
         true},
        {"a copied installation that lost its Config.ini", {settings}, {config, settings}, true},
        {"a copied installation that lost its settings", {config}, {config, settings}, true},
        {"system-wide installation", {}, {config, settings}, false},
        {"nothing anywhere: the system's folder is named", {}, {}, false},
    };
    for (const auto& c : cases) {
        // The cases share one tree, so the files of the previous case go first. Removing one that
        // is not there merely returns false.
        for (const QString& folder : {executable, system})
            for (const QString& name : {config, settings})
                QFile::remove(folder + name);
        for (const QString& name : c.besideExecutable)
            place(executable, name);
        for (const QString& name : c.inSystemFolder)
            place(system, name);

        const QString expected = c.copied ? executable : system;
        EXPECT_EQ(platform::installationFolder(), expected) << c.what;
        EXPECT_EQ(platform::InstallationSettings::defaultPath(), expected + settings) << c.what;
        // A copied installation writes where it reads; otherwise the files go under the user's
        // data folder, not into the system's folder named by installationFolder().
        EXPECT_EQ(platform::workFolder(),
                  c.copied ? executable : userData + QStringLiteral("/sondrelia/"))
            << c.what;
    }
}

} // namespace
