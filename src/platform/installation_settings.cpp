#include "platform/installation_settings.h"

#include "platform/ini_file.h"
#include "platform/system_info.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool openToOthers(const QString& path) {
#ifdef Q_OS_UNIX
    // Whoever may change the file may point the program at another central and collect its
    // password, so writing is refused like reading.
    const auto permissions = QFile::permissions(path);
    return permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteGroup | QFileDevice::WriteOther);
#else
    // On Windows the file sits in the program's folder, whose access list the installer sets.
    Q_UNUSED(path);
    return false;
#endif
}

QString InstallationSettings::defaultPath() {
    return TGeral::DiretorioExe() + QString::fromLatin1(kInstallationSettingsFile);
}

InstallationSettings InstallationSettings::load(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo::exists(path))
        throw SettingsError(QStringLiteral("O ARQUIVO DE CONFIGURAÇÃO DA INSTALAÇÃO \"%1\" NÃO FOI "
                                           "ENCONTRADO.")
                                .arg(name));
    if (openToOthers(path))
        throw SettingsError(
            QStringLiteral("O ARQUIVO DE CONFIGURAÇÃO DA INSTALAÇÃO \"%1\" PODE "
                           "SER LIDO OU ALTERADO POR OUTROS USUÁRIOS.\r\rRESTRINJA O ACESSO "
                           "AO DONO DO ARQUIVO (chmod 600).")
                .arg(name));
    const IniFile ini = IniFile::load(path);
    if (!ini.exists())
        throw SettingsError(
            QStringLiteral("NÃO FOI POSSÍVEL LER O ARQUIVO DE CONFIGURAÇÃO DA INSTALAÇÃO \"%1\".")
                .arg(name));

    auto get = [&ini](const char* section, const char* key) {
        return ini.value(QString::fromLatin1(section), QString::fromLatin1(key));
    };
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
    s.internetCheckUrl = get("WEB", "INTERNET_CHECK_URL");
    s.websiteProduction = get("WEB", "SITE_PRODUCTION");
    s.websiteHomologation = get("WEB", "SITE_HOMOLOGATION");
    s.supportPhone = get("SUPPORT", "PHONE");
    s.supportEmail = get("SUPPORT", "EMAIL");
    s.supportWeb = get("SUPPORT", "WEB");
    s.supportSecret = get("SUPPORT", "CODE_SECRET").toUtf8();

    const QString offset = get("GERENCIAL", "PASSWORD_OFFSET");
    bool ok = offset.isEmpty();
    if (!ok)
        s.passwordOffset = offset.toInt(&ok);
    if (!ok || s.passwordOffset < 0 || s.passwordOffset > 255)
        throw SettingsError(QStringLiteral("VALOR INVÁLIDO EM [GERENCIAL] PASSWORD_OFFSET NO "
                                           "ARQUIVO \"%1\".")
                                .arg(name));
    return s;
}

} // namespace platform
