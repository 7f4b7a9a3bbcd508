#pragma once
// The command line as typed: the command, its options and their values, read and checked before
// anything is opened, so that bad usage changes nothing.

#include "platform/error.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace cli {

// Bad usage: the text says what is wrong; the command ends with exit code 2.
class UsageError : public platform::Error {
public:
    explicit UsageError(const QString& text) : platform::Error(platform::ErrorKind::Input, text) {}
};

struct Invocation {
    QString command;   // "check", "list", ... or "tables refresh"; empty for the general help
    bool help = false; // --help
    bool json = false; // --json
    QMap<QString, QStringList> options; // option name without "--" -> its values, in order
    QStringList switches;               // the other options without values given, without "--"

    bool has(const QString& option) const { return options.contains(option); }
    // The one value of an option; empty text when absent.
    QString value(const QString& option) const;
};

// Reads the arguments (without the program's name). Throws UsageError.
Invocation parseArguments(const QStringList& arguments);

// A date as the office writes it (DD/MM/YYYY), in ISO form (YYYY-MM-DD), or "hoje", "ontem" or
// "hoje-N" (N days before today) for scheduled runs. Throws UsageError naming the option.
QDate parseDate(const QString& option, const QString& text, const QDate& today);

// True for a CERP written as the central writes it: 36 characters, hexadecimal digits in groups of
// 8, 4, 4, 4 and 12 separated by hyphens.
bool validCerp(const QString& cerp);

} // namespace cli
