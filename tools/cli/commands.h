#pragma once
// The commands of sondrelia-cli: each checks its arguments before anything is opened and then runs
// the same routine as the window that does the same work.

#include "arguments.h"

#include "signing/signing_pass.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class Tdm;

namespace cli {

// Exit codes.
enum ExitCode : int {
    kDone = 0,       // done
    kFailed = 1,     // failed, nothing changed
    kBadUsage = 2,   // bad usage, nothing opened
    kPartlyDone = 3, // failed part of the way; what was done has been printed
};

// A command with its arguments checked.
struct Command {
    QString name;
    bool json = false;
    QDate from;
    QDate to;
    QStringList cerps;
    QString status;                  // the status text to send (status)
    std::optional<bool> markStatus;  // the answer to "MARCAR STATUS?" (import)
    std::optional<bool> importFound; // the answer to importing what reconcile found
    QString user;                    // empty: no login asked (check and migrate)
    QString passwordFile;
    bool confirmClosed = false; // the answer to "close the other workstations" (migrate)
    // sign: the certificate from an A1 file, or from the token (the one identified, or its only
    // signing certificate), and where its password or PIN comes from.
    QString pfx;
    bool pkcs11 = false;
    QString certificateId; // hexadecimal, as token tools show it
    QString pinFile;
    signing::EscolhaCertificado escolherCertificado; // set once the token and the PIN are read
};

// Checks the invocation of a command (not a request for help). Throws UsageError.
Command checkUsage(const Invocation& invocation, const QDate& today);

// The help of a command, or the general help for an empty or unknown name.
QString helpText(const QString& command);

// Runs the checked command on the started data module; returns its exit code.
int runCommand(Tdm& dm, const Command& command);

int runCheck(Tdm& dm, const Command& command);
int runList(Tdm& dm, const Command& command);
int runImport(Tdm& dm, const Command& command);
int runSync(Tdm& dm, const Command& command);
int runResend(Tdm& dm, const Command& command);
int runStatus(Tdm& dm, const Command& command);
int runTablesRefresh(Tdm& dm, const Command& command);
int runSign(Tdm& dm, const Command& command);
int runReconcile(Tdm& dm, const Command& command);

// sign, before anything is opened: the token's certificate found and the password or PIN read
// into command.escolherCertificado. An exit code when the command must end here.
std::optional<int> prepareSigning(Command& command, const QString& pkcs11Module);

// migrate, once start-up has ended: what the upgrade reached from `versionFound` (nullopt when
// start-up ended before the upgrade could begin); `started` when start-up went through to its end.
int reportMigration(const Tdm& dm, const Command& command, std::optional<int> versionFound,
                    bool started);

} // namespace cli
