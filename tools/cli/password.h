#pragma once
// Where the clerk's password comes from: a file only its owner can read (--password-file), the
// environment (SONDRELIA_PASSWORD), or the terminal with the echo off; never the command line.

#include "platform/error.h"

#include <QString>

namespace cli {

inline constexpr auto kPasswordVariable = "SONDRELIA_PASSWORD";

// A password source that cannot be used; the text says why. The command ends with exit code 1.
class PasswordError : public platform::Error {
public:
    explicit PasswordError(const QString& text)
        : platform::Error(platform::ErrorKind::Input, text) {}
};

// The password from the first source given: the file when a path is given, else the environment
// variable, else the terminal. Throws PasswordError when the file is readable by others or
// unreadable, or when no source is available (no terminal to ask).
QString readPassword(const QString& passwordFile);

} // namespace cli
