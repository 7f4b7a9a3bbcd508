// Windows-1252 as the office's Windows reads and writes it, byte by byte.

#include "platform/code_page.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <array>

namespace {

// 0x80 to 0x9F as Windows maps them; the five it leaves undefined read as the control character of
// the same number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t expected(int byte) {
    return byte >= 0x80 && byte <= 0x9f ? kHigh[static_cast<std::size_t>(byte - 0x80)]
                                        : static_cast<char16_t>(byte);
}

TEST(CodePage, EveryByteReadsAsWindowsReadsItAndWritesBackTheSame) {
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte) {
        all.append(static_cast<char>(byte));
        const QChar read = platform::fromWindows1252(static_cast<unsigned char>(byte));
        EXPECT_EQ(read.unicode(), expected(byte)) << "byte " << byte;
        EXPECT_EQ(platform::toWindows1252(read), byte) << "byte " << byte;
    }
    const QString text = platform::fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(text.at(byte).unicode(), expected(byte)) << "byte " << byte;
}

TEST(CodePage, ACharacterOutsideTheCodePageHasNoByte) {
    // The C1 controls whose places hold typographic characters, and characters beyond Latin-1
    // that the code page lacks.
    for (const char16_t missing :
         {u'\u0080', u'\u0093', u'\u009f', u'\u0100', u'\u2015', u'\u20AD', u'\u4E2D', u'\uFFFD'})
        EXPECT_EQ(platform::toWindows1252(QChar(missing)), -1) << int(missing);
}

} // namespace
