#include "db/fb_status.h"

#include <QStringDecoder>

#include <array>

namespace db::fb {

namespace {

// The server writes file names in the system's encoding (UTF-8) and data in the connection's
// (Latin-1); take UTF-8 when the bytes are valid UTF-8.
QString decodeMessage(const char* text, qsizetype size) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text, size));
    if (utf8.hasError()) {
        decoded = QString::fromLatin1(text, size);
    }
    return decoded.trimmed();
}

} // namespace

Error errorFromStatus(Firebird::IStatus* status) {
    std::array<char, 4096> text{};
    util()->formatStatus(text.data(), text.size() - 1, status);
    const intptr_t* vector = status->getErrors();
    const long code = vector[0] == isc_arg_gds ? static_cast<long>(vector[1]) : 0;
    std::array<char, 6> sqlState{};
    fb_sqlstate(sqlState.data(), vector);
    return Error(
        decodeMessage(text.data(), static_cast<qsizetype>(qstrnlen(text.data(), text.size()))),
        code, QString::fromLatin1(sqlState.data()));
}

} // namespace db::fb
