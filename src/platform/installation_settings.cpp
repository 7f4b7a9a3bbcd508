/*
 * Loads the installation's accounts, hosts and secrets from one INI file and refuses one that is
 * missing, open to other users, unreadable or holding an invalid number. Loading goes in a fixed
 * order: existence, permissions, parsing, the plain texts, the texts with a fallback, then the two
 * numbers with a range. Each refusal throws a Settings error that names the whole path, so a
 * caller gets a complete object or none. Most texts that come back empty are passed on empty, and
 * it is left to their users to cope with that.
 */
#include "platform/installation_settings.h"

#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/installation_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// Where the support tools work when the installation names nothing of its own: the folders of the
// original installation on Windows; elsewhere the program's work folder and the user's home, never
// a folder every user may write into.
QString defaultBundleFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Kelvo\\Sondrelia\\");
#else
    return workFolder();
#endif
}

QString defaultCopyTestFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Kelvo\\Teste\\");
#else
    // homePath() normally ends without a separator, so the text brings its own: /home/ana gives
    // /home/ana/Kelvo/Teste/.
    return QDir::homePath() + QStringLiteral("/Kelvo/Teste/");
#endif
}

QString defaultPacker() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\upx501\\upx");
#else
    return QStringLiteral("upx");
#endif
}

} // namespace

bool openToOthers(const QString& path) {
#ifdef Q_OS_UNIX
    // Whoever may change the file may point the program at another central and collect its
    // password, so writing is refused like reading.
    const auto permissions = QFile::permissions(path);
    // One matching bit is enough: mode 640 sets ReadGroup and gives true, 600 gives false. Execute
    // bits are not looked at.
    return permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteGroup | QFileDevice::WriteOther);
#else
    // On Windows the file sits in the program's folder, whose access list the installer sets.
    Q_UNUSED(path);
    return false;
#endif
}

QString InstallationSettings::defaultPath() {
    // installationFolder() already ends with a separator, so the name is appended directly.
    return installationFolder() + QString::fromLatin1(kInstallationSettingsFile);
}

InstallationSettings InstallationSettings::load(const QString& path) {
    // The whole path: the installation may be beside the executable or in the system's folder.
    const QString name = QDir::toNativeSeparators(path);
    // This has to come before the permission test: a missing file has no permission bits, so
    // openToOthers() would answer false for it.
    if (!QFileInfo::exists(path))
        throw Error(ErrorKind::Settings,
                    QStringLiteral("O ARQUIVO DE CONFIGURAÇÃO DA INSTALAÇÃO \"%1\" NÃO FOI "
                                   "ENCONTRADO.")
                        .arg(name));
    // Tested before parsing, so passwords from a file open to others are never taken into use.
    if (openToOthers(path))
        throw Error(
            ErrorKind::Settings,
            QStringLiteral("O ARQUIVO DE CONFIGURAÇÃO DA INSTALAÇÃO \"%1\" PODE "
                           "SER LIDO OU ALTERADO POR OUTROS USUÁRIOS.\r\rRESTRINJA O ACESSO "
                           "AO DONO DO ARQUIVO (chmod 600).")
                .arg(name));
    const IniFile ini = IniFile::load(path);
    // The file was found above, so a failure at this point is reported as a failed read, not as a
    // missing file.
    if (!ini.exists())
        throw Error(
            ErrorKind::Settings,
            QStringLiteral("NÃO FOI POSSÍVEL LER O ARQUIVO DE CONFIGURAÇÃO DA INSTALAÇÃO \"%1\".")
                .arg(name));

    auto get = [&ini](const char* section, const char* key) {
        return ini.value(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    // Works for every section that uses the key pair USER and PASSWORD, from PROTESTO to SMTP.
    auto account = [&get](const char* section) {
        return Account{get(section, "USER"), get(section, "PASSWORD")};
    };

    InstallationSettings s;
    s.adminUser = get("DATABASE", "ADMIN_USER");
    s.defaultPassword = get("DATABASE", "DEFAULT_PASSWORD");
    s.hardenedPassword = get("DATABASE", "HARDENED_PASSWORD");
    s.protesto = account("PROTESTO");
    s.notas = account("NOTAS");
    s.rgi = account("RGI");
    s.central = account("CENTRAL");
    s.centralProductionHost = get("CENTRAL", "PRODUCTION_HOST");
    s.centralHomologationHost = get("CENTRAL", "HOMOLOGATION_HOST");
    s.centralProductionEndpointHost = get("CENTRAL", "PRODUCTION_ENDPOINT_HOST");
    s.caFile = get("CENTRAL", "CA_FILE");
    // The braces fill UpdateServer by position: host, account, folder, caFile, publicKey. The last
    // three are all QString, so reordering the fields in the header without changing this line
    // would still compile and mix them up.
    s.update = {get("UPDATE", "HOST"), account("UPDATE"), get("UPDATE", "FOLDER"),
                get("UPDATE", "CA_FILE"), get("UPDATE", "PUBLIC_KEY")};
    if (s.update.folder.isEmpty())
        s.update.folder = QStringLiteral("www/cartorios/Sondrelia");
    s.internetCheckUrl = get("WEB", "INTERNET_CHECK_URL");
    s.websiteProduction = get("WEB", "SITE_PRODUCTION");
    s.websiteHomologation = get("WEB", "SITE_HOMOLOGATION");
    s.masMountFolder = get("SIGNING", "MAS_MOUNT_FOLDER");
    s.pkcs11Module = get("SIGNING", "PKCS11_MODULE");
    s.supportPhone = get("SUPPORT", "PHONE");
    s.supportEmail = get("SUPPORT", "EMAIL");
    s.supportWeb = get("SUPPORT", "WEB");
    s.supportSecret = get("SUPPORT", "CODE_SECRET").toUtf8();
    s.smtpHost = get("SMTP", "HOST");
    s.smtp = account("SMTP");
    s.smtpCaFile = get("SMTP", "CA_FILE");
    s.smtpFrom = get("SMTP", "FROM");
    s.smtpTo = get("SMTP", "TO");
    auto orDefault = [](const QString& value, const QString& fallback) {
        return value.isEmpty() ? fallback : value;
    };
    // The default is worked out before the call, even when the setting is given; only an empty
    // setting takes it.
    s.bundleFolder = orDefault(get("SUPPORT", "BUNDLE_FOLDER"), defaultBundleFolder());
    s.supportShareRoot = get("SUPPORT", "SHARE_ROOT");
    s.copyTestFolder = orDefault(get("SUPPORT", "TEST_FOLDER"), defaultCopyTestFolder());
    s.packerCommand = orDefault(get("SUPPORT", "PACKER"), defaultPacker());

    const QString port = get("SMTP", "PORT");
    // An empty PORT counts as valid and leaves the 587 set in the header.
    bool portOk = port.isEmpty();
    if (!portOk)
        s.smtpPort = port.toInt(&portOk);
    // Text such as 587a makes toInt() clear portOk, while 0 and 70000 parse well and are stopped
    // by the range.
    if (!portOk || s.smtpPort < 1 || s.smtpPort > 65535)
        throw Error(ErrorKind::Settings,
                    QStringLiteral("VALOR INVÁLIDO EM [SMTP] PORT NO ARQUIVO \"%1\".").arg(name));

    const QString offset = get("GERENCIAL", "PASSWORD_OFFSET");
    bool ok = offset.isEmpty();
    if (!ok)
        s.passwordOffset = offset.toInt(&ok);
    // Same pattern as the port, but 0 is allowed and is also the value kept when the key is empty;
    // -1 and 256 both throw.
    if (!ok || s.passwordOffset < 0 || s.passwordOffset > 255)
        throw Error(ErrorKind::Settings,
                    QStringLiteral("VALOR INVÁLIDO EM [GERENCIAL] PASSWORD_OFFSET NO "
                                   "ARQUIVO \"%1\".")
                        .arg(name));
    return s;
}

} // namespace platform
