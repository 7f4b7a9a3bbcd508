#include "platform/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

// Qt's converter for the code page reads the five undefined codes as the control characters of
// the same number, as Windows does.
constexpr auto kCodePage = "windows-1252";

} // namespace

QChar fromWindows1252(unsigned char byte) {
    const char code = static_cast<char>(byte);
    return fromWindows1252(QByteArrayView(&code, 1)).at(0);
}

QString fromWindows1252(QByteArrayView bytes) {
    QStringDecoder decoder(kCodePage, QStringDecoder::Flag::Stateless);
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
}

int toWindows1252(QChar c) {
    QStringEncoder encoder(kCodePage, QStringEncoder::Flag::Stateless);
    Q_ASSERT(encoder.isValid());
    const QByteArray bytes = encoder.encode(QStringView(&c, 1));
    return encoder.hasError() || bytes.size() != 1 ? -1 : static_cast<unsigned char>(bytes[0]);
}

} // namespace platform
