#pragma once
// Where the secrets of a command come from: the clerk's password and the certificate's password or
// PIN. Each from a file only its owner can read (--password-file, --pin-file), the environment
// (SONDRELIA_PASSWORD, SONDRELIA_CERT_PIN), or the terminal with the echo off; never the command
// line.

#include "platform/error.h"

#include <QString>

namespace cli {

inline constexpr auto kPasswordVariable = "SONDRELIA_PASSWORD";
inline constexpr auto kPinVariable = "SONDRELIA_CERT_PIN";

// A secret source that cannot be used; the text says why. The command ends with exit code 1.
class PasswordError : public platform::Error {
public:
    explicit PasswordError(const QString& text)
        : platform::Error(platform::ErrorKind::Input, text) {}
};

// The clerk's password from the first source given: the file when a path is given, else the
// environment variable, else the terminal. Throws PasswordError when the file is readable by
// others or unreadable, or when no source is available (no terminal to ask).
QString readPassword(const QString& passwordFile);
// The certificate's password (A1 file) or PIN (token), from the same kinds of sources.
QString readCertificatePin(const QString& pinFile);

} // namespace cli
