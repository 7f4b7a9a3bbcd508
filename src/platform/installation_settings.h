#pragma once
// The installation settings: every account, password, host and secret that the office's
// installation supplies. They live in one file of the installation's folder (beside Config.ini)
// that only its owner may read, and nothing here is ever logged or shown.

#include <QByteArray>
#include <QString>

namespace platform {

inline constexpr auto kInstallationSettingsFile = "sondrelia-settings.ini";

struct Account {
    QString user;
    QString password;
};

// The maker's update server: an FTP account spoken to over TLS only, and the key that signs every
// release.
struct UpdateServer {
    QString host; // name or address, optionally followed by a colon and the port
    Account account;
    QString folder;    // folder of the executable on the server
    QString caFile;    // trusted certificate authorities; empty means the system's store
    QString publicKey; // the maker's Ed25519 public key (base64, or a PEM block)
};

struct InstallationSettings {
    // Databases: the administrator account with its default and hardened passwords, and the
    // accounts of the register-system connections.
    QString adminUser;
    QString defaultPassword;
    QString hardenedPassword;
    Account protesto;
    Account notas;
    Account rgi;

    // The central: our account, the two environments' hosts, and the CA file trusted for them
    // (empty: the system's store).
    Account central;
    QString centralProductionHost;
    QString centralHomologationHost;
    QString centralProductionEndpointHost; // used when no service description is read
    QString caFile;

    UpdateServer update;

    QString internetCheckUrl;
    QString websiteProduction;
    QString websiteHomologation;

    // Certificate-file signing: where the transmission module's share is mounted (outside
    // Windows), and the PKCS#11 module of the office's token or smart card (empty: none).
    QString masMountFolder;
    QString pkcs11Module;

    QString supportPhone;
    QString supportEmail;
    QString supportWeb;

    // The upload of the database to support: the mail server (STARTTLS always required) with its
    // account, CA file (empty: the system's store), sender and the support mailbox; and the folder
    // where the bundle is written.
    QString smtpHost;
    int smtpPort = 587;
    Account smtp;
    QString smtpCaFile;
    QString smtpFrom;
    QString smtpTo;
    QString bundleFolder;
    // The copy tool: the support share's root, the local test folder and the packer's command
    // (a program with its arguments; the copied file is added as the last argument).
    QString supportShareRoot;
    QString copyTestFolder;
    QString packerCommand;

    // Offset of the stored password form shared with the management system.
    int passwordOffset = 0;
    // Secret behind the support code; without it no support code is accepted.
    QByteArray supportSecret;

    // Reads the file; throws platform::Error (kind Settings) when it is missing, unreadable,
    // readable by others, or holds an invalid value.
    static InstallationSettings load(const QString& path);
    // The file in the installation's folder, beside Config.ini.
    static QString defaultPath();
};

// True when someone other than the file's owner may read or change it.
bool openToOthers(const QString& path);

} // namespace platform
