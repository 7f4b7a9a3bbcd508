#include "platform/stored_password.h"

#include "platform/error.h"

#include <array>

namespace platform {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it leaves undefined
// stand for themselves, as Windows reads them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar fromWindows1252(int byte) {
    return byte >= 0x80 && byte <= 0x9f
               ? QChar(kWindows1252High[static_cast<std::size_t>(byte - 0x80)])
               : QChar(byte);
}

int toWindows1252(QChar c) {
    const char16_t code = c.unicode();
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == code)
            return static_cast<int>(0x80 + i);
    if (code > 0xff || (code >= 0x80 && code <= 0x9f))
        throw Error(ErrorKind::Input,
                    QStringLiteral("O CARACTERE \"%1\" NÃO CABE EM UMA SENHA.").arg(c));
    return code;
}

int shiftedByte(int byte, int offset, qsizetype position, int direction) {
    const int shift = direction * (offset + static_cast<int>(position));
    return (byte + shift % 256 + 256) % 256;
}

} // namespace

QString shiftPassword(const QString& plain, int offset) {
    QString stored;
    stored.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i)
        stored.append(QChar(shiftedByte(toWindows1252(plain.at(i)), offset, i, 1)));
    return stored;
}

QString unshiftPassword(const QString& stored, int offset) {
    QString plain;
    plain.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const int byte = shiftedByte(stored.at(i).unicode() & 0xff, offset, i, -1);
        if (byte > 32)
            plain.append(fromWindows1252(byte));
    }
    return plain;
}

} // namespace platform
