/*
 * Builds a throwaway installation for each test and takes it down again. SetUp creates the
 * folders, points the process-wide platform settings at them, installs the scripted interaction,
 * creates both databases and writes a Config.ini naming them. A test may then change rows or the
 * configuration before start() builds the data module and runs start-up. The SQL helpers open a
 * connection of their own for each call, so they work before start-up and after the module's
 * connections are closed.
 */
#include "app/app_environment.h"

#include "db/local_schema.h"
#include "demo/standins.h"
#include "platform/marker_files.h"
#include "platform/system_info.h"
#include "testkit/firebird.h"

#include <QDir>
#include <QFile>

namespace apptest {

void AppEnvironment::SetUp() {
    // Opening a file for writing does not create its folder, so bin must exist before writeConfig
    // runs.
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QDir(dir.path()).mkpath(QStringLiteral("markers"));
    platform::setExecutableDir(dir.filePath(QStringLiteral("bin")));
    platform::setMarkerFolder(dir.filePath(QStringLiteral("markers")));
    platform::setComputerName(QStringLiteral("ESTACAO-01"));
    seam.emplace(ui);
    db::createLocalDatabase(testkit::embeddedParams(localPath()));
    standins::createManagement(testkit::embeddedParams(managementPath()), standins::Rows::Demo);
    writeConfig(QStringLiteral("[DATABASE]\r\nSONDRELIA=%1\r\nGERENCIAL=%2\r\n")
                    .arg(localPath(), managementPath()));
}

// The transaction goes before the connection it was opened on, and the data module before the
// interaction it may still call. The platform settings are process-wide, so they are cleared for
// the next test.
void AppEnvironment::TearDown() {
    otherWrite_.reset();
    otherStation_.reset();
    data.reset();
    seam.reset();
    platform::setExecutableDir({});
    platform::setMarkerFolder({});
    platform::setComputerName({});
}

QString AppEnvironment::exeDir() const {
    return dir.filePath(QStringLiteral("bin"));
}
QString AppEnvironment::localPath() const {
    return dir.filePath(QStringLiteral("SONDRELIA.FDB"));
}
QString AppEnvironment::managementPath() const {
    return dir.filePath(QStringLiteral("GERENCIAL.FDB"));
}

// Replaces the whole file. A failed ASSERT_TRUE returns from this function only; the calling test
// carries on.
void AppEnvironment::writeConfig(const QString& content) {
    QFile file(QDir(exeDir()).filePath(QStringLiteral("Config.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.toUtf8());
}

void AppEnvironment::setMarker(const char* name) {
    QFile file(QDir(platform::markerFolder()).filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

platform::InstallationSettings AppEnvironment::settings() const {
    platform::InstallationSettings s;
    s.adminUser = QStringLiteral("SYSDBA");
    s.defaultPassword = QStringLiteral("padrao");
    s.hardenedPassword = QStringLiteral("reforcada");
    s.passwordOffset = standins::kDemoPasswordOffset;
    s.supportSecret = kSupportSecret;
    s.supportPhone = QStringLiteral("(21) 4000-0000");
    s.websiteProduction = QStringLiteral("https://central.example/");
    s.websiteHomologation = QStringLiteral("https://homologacao.central.example/");
    return s;
}

namespace {

void run(const QString& path, const QString& sql, const QVariantMap& params) {
    db::Connection connection(testkit::embeddedParams(path));
    connection.connect();
    connection.execute(sql, params);
}

} // namespace

void AppEnvironment::onManagement(const QString& sql, const QVariantMap& params) {
    run(managementPath(), sql, params);
}

void AppEnvironment::onLocal(const QString& sql, const QVariantMap& params) {
    run(localPath(), sql, params);
}

// An empty result becomes an invalid QVariant, whose isNull() is true and whose toString() is
// empty.
QVariant AppEnvironment::localValue(const QString& sql, const QVariantMap& params) {
    db::Connection connection(testkit::embeddedParams(localPath()));
    connection.connect();
    db::Transaction read(connection);
    return db::scalar(read, sql, params).value_or(QVariant());
}

// The transaction is kept in a member, uncommitted, so the lock outlives this call; TearDown
// releases it.
void AppEnvironment::holdLocked(const QString& databasePath, const QString& sql) {
    otherStation_.emplace(testkit::embeddedParams(databasePath));
    otherStation_->connect();
    otherWrite_.emplace(*otherStation_);
    db::Statement(*otherWrite_, sql).execute();
}

// Start-up shows its windows inside DataModuleCreate, so onLogin and onMain must be set
// beforehand. A second call destroys the previous module first, while the counts in windows keep
// adding up.
Tdm& AppEnvironment::start() {
    data.emplace(settings());
    data->DataModuleCreate(windows);
    return *data;
}

} // namespace apptest
