#pragma once
// What kind of failure a call raises, for tests where the kind, not the text, is the point.

#include "platform/error.h"

#include <optional>
#include <ostream>

namespace platform {

inline const char* kindName(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::Database:
        return "Database";
    case ErrorKind::CentralTransport:
        return "CentralTransport";
    case ErrorKind::CentralHttpStatus:
        return "CentralHttpStatus";
    case ErrorKind::CentralFault:
        return "CentralFault";
    case ErrorKind::UnreadableAnswer:
        return "UnreadableAnswer";
    case ErrorKind::Settings:
        return "Settings";
    case ErrorKind::Input:
        return "Input";
    case ErrorKind::Signing:
        return "Signing";
    case ErrorKind::Files:
        return "Files";
    case ErrorKind::SupportServer:
        return "SupportServer";
    case ErrorKind::Cancelled:
        return "Cancelled";
    }
    return "?";
}

// Readable GoogleTest output for a kind.
inline void PrintTo(ErrorKind kind, std::ostream* out) {
    *out << "ErrorKind::" << kindName(kind);
}

} // namespace platform

namespace testkit {

// The kind of the platform::Error the call raises; nothing when it raises none.
template <class Call> std::optional<platform::ErrorKind> raisedKind(Call&& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

} // namespace testkit
