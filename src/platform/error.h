#pragma once
// The one failure type of the program: a kind the code can tell apart and a text meant for the
// user. Every failure the program raises is one of these (db::Error adds Firebird's codes).

#include <QString>

#include <exception>
#include <stdexcept>

namespace platform {

enum class ErrorKind {
    Database,          // a Firebird database: the local, the management or a register system's one
    CentralTransport,  // the exchange with the central failed (refused, timed out, TLS, cut short)
    CentralHttpStatus, // the central answered with an HTTP status that carries no SOAP answer
    CentralFault,      // the central refused the call with a SOAP fault
    UnreadableAnswer,  // an answer or service description of the central that cannot be read
    Settings,          // the installation's settings file
    Input,             // a text or value given to the program that it cannot take
    Signing,           // certificates, tokens and the digital signature of files
    Files,             // a local file or folder that cannot be read or written
    SupportServer,     // the update server or the support's mail server
    Cancelled,         // the user cancelled a wait
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString& text);

    ErrorKind kind() const { return kind_; }
    const QString& text() const { return text_; }

private:
    ErrorKind kind_;
    QString text_;
};

// The text meant for the user of any exception: ours carry it, the others only their what().
QString errorText(const std::exception& error);

} // namespace platform
