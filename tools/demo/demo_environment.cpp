#include "demo/demo_environment.h"

#include "db/local_schema.h"
#include "demo/standins.h"
#include "platform/installation_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <stdexcept>

namespace demo {

namespace {

db::ConnectionParams embedded(const QString& path) {
    db::ConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

// Creates the database unless its file is already there.
template <class Make> void ensure(const QString& path, Make make) {
    if (!QFileInfo::exists(path))
        make(embedded(path));
}

QString randomSecret() {
    QByteArray bytes(24, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void writeFile(const QString& path, const QString& content, QFileDevice::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.setPermissions(permissions);
    file.write(content.toUtf8());
}

} // namespace

DemoEnvironment buildDemoEnvironment(const QString& folder) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create " + folder.toStdString());
    DemoEnvironment env{dir.absolutePath(), dir.absoluteFilePath(QString::fromLatin1(
                                                platform::kInstallationSettingsFile))};
    auto file = [&dir](const char* name) {
        return dir.absoluteFilePath(QString::fromLatin1(name));
    };

    const QString local = file("SONDRELIA.FDB");
    const QString management = file("GERENCIAL.FDB");
    const QString rgi = file("RGI.FDB");
    const QString notas = file("NOTAS.FDB");
    const QString protesto = file("PROTESTO.FDB");
    const QString protestoCentral = file("PROTESTO_CENTRAL.FDB");

    ensure(local, [](const auto& p) { db::createLocalDatabase(p); });
    ensure(rgi, [](const auto& p) {
        standins::createRgi(p, standins::RgiLayout::Newer, standins::Rows::Demo);
    });
    ensure(notas, [](const auto& p) { standins::createNotas(p, standins::Rows::Demo); });
    ensure(protestoCentral,
           [](const auto& p) { standins::createProtestoCentral(p, standins::Rows::Demo); });
    ensure(protesto, [&protestoCentral](const auto& p) {
        standins::createProtesto(p, standins::Rows::Demo);
        standins::setProtestoCentralLocation(p, protestoCentral);
    });
    ensure(management, [&](const auto& p) {
        standins::createManagement(p, standins::Rows::Demo, standins::kDemoPasswordOffset);
        QDir(env.folder).mkpath(QStringLiteral("ARQUIVOS"));
        QDir(env.folder).mkpath(QStringLiteral("MAS"));
        standins::setManagementPaths(p, {rgi, notas, protesto, QString(),
                                         file("MAS") + QDir::separator(),
                                         file("ARQUIVOS") + QDir::separator()});
    });

    // Locations without a server: the embedded engine opens the files directly.
    writeFile(file("Config.ini"),
              QStringLiteral("[DATABASE]\r\nSONDRELIA=%1\r\nGERENCIAL=%2\r\nHASH=N\r\n")
                  .arg(local, management),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);

    if (!QFileInfo::exists(env.settingsFile)) {
        const QString settings =
            QStringLiteral(
                "; Installation settings of the demo environment (owner-only).\n"
                "[DATABASE]\nADMIN_USER=SYSDBA\nDEFAULT_PASSWORD=%1\nHARDENED_PASSWORD=%2\n"
                "[RGI]\nUSER=SYSDBA\nPASSWORD=%1\n"
                "[NOTAS]\nUSER=SYSDBA\nPASSWORD=%1\n"
                "[PROTESTO]\nUSER=SYSDBA\nPASSWORD=%1\n"
                "[CENTRAL]\nUSER=\nPASSWORD=\nPRODUCTION_HOST=\nHOMOLOGATION_HOST=\nCA_FILE=\n"
                "[WEB]\nINTERNET_CHECK_URL=\nSITE_PRODUCTION=\nSITE_HOMOLOGATION=\n"
                "[SUPPORT]\nPHONE=(21) 0000-0000\nEMAIL=suporte@exemplo.invalid\n"
                "WEB=www.exemplo.invalid\nCODE_SECRET=%3\n"
                "[GERENCIAL]\nPASSWORD_OFFSET=%4\n")
                .arg(randomSecret(), randomSecret(), randomSecret())
                .arg(standins::kDemoPasswordOffset);
        writeFile(env.settingsFile, settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return env;
}

} // namespace demo
