/*
 * Keeps the message both as a QString and as the UTF-8 that what() returns, so either kind of
 * catch can read it.
 */
#include "platform/error.h"

namespace platform {

Error::Error(ErrorKind kind, const QString& text)
    : std::runtime_error(text.toStdString()), kind_(kind), text_(text) {}

QString errorText(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Error*>(&error))
        return ours->text();
    return QString::fromUtf8(error.what());
}

} // namespace platform
