#pragma once
// The commands of sondrelia-cli: each checks its arguments before anything is opened and then runs
// the same routine as the window that does the same work.

#include "arguments.h"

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
    QString status;                 // the status text to send (status)
    std::optional<bool> markStatus; // the answer to "MARCAR STATUS?" (import), or to the
                                    // question whether to import what reconcile found
    QString user;                   // empty: no login asked (check only)
    QString passwordFile;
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
int runReconcile(Tdm& dm, const Command& command);

} // namespace cli
