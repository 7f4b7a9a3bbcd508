#include "platform/code_page.h"

#include <array>

namespace platform {

namespace {

constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar fromWindows1252(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9f ? QChar(kWindows1252High[byte - 0x80u])
                                        : QChar(char16_t{byte});
}

QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = fromWindows1252(static_cast<unsigned char>(bytes[i]));
    return text;
}

int toWindows1252(QChar c) {
    const char16_t code = c.unicode();
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == code)
            return static_cast<int>(0x80 + i);
    if (code > 0xff || (code >= 0x80 && code <= 0x9f))
        return -1;
    return code;
}

} // namespace platform
