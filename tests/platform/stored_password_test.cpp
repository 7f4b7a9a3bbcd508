/*
 * Checks the reversible shifting of stored passwords: shiftPassword turns each character into its
 * Windows-1252 byte and adds the offset and the position, modulo 256, and unshiftPassword takes
 * them off again. The same offset must be used both ways. One test goes there and back, the others
 * compare with shifted values worked out by hand.
 */
#include "platform/error.h"
#include "platform/stored_password.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(StoredPassword, ShiftsEachByteByOffsetPlusPosition) {
    // 'a' (97) + 7 + 0, 'b' (98) + 7 + 1, 'c' (99) + 7 + 2.
    EXPECT_EQ(platform::shiftPassword(QStringLiteral("abc"), 7), QStringLiteral("hjl"));
    // Wraps around 256.
    EXPECT_EQ(platform::shiftPassword(QString(QChar(0xff)), 1), QString(QChar(0)));
}

// With offset 200 the sum passes 256: ç is byte 231, and 231 + 200 + 0 = 431 is stored as 175. The
// characters € œ ‰ Ÿ have bytes from 0x80 to 0x9F but are not dropped as controls.
TEST(StoredPassword, ReadsBackAndDropsBlanksAndControls) {
    struct Case {
        QString plain;
        int offset;
        QString readBack;
    } cases[] = {
        {QStringLiteral("senha123"), 7, QStringLiteral("senha123")},
        {QStringLiteral("çãé"), 200, QStringLiteral("çãé")},
        {QStringLiteral("€œ‰Ÿ"), 7, QStringLiteral("€œ‰Ÿ")},
        {QStringLiteral("a b"), 7, QStringLiteral("ab")}, // the blank never comes back
        {QStringLiteral("x\ty"), 0, QStringLiteral("xy")},
        {QString(), 7, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::unshiftPassword(platform::shiftPassword(c.plain, c.offset), c.offset),
                  c.readBack)
            << c.plain.toStdString();
}

TEST(StoredPassword, BytesAreWindows1252AsTheManagementSystemWritesThem) {
    // The stored bytes arrive through the database as Latin-1 characters.
    struct Case {
        QString plain;
        QList<int> storedBytes; // offset 7: byte + 7 + position
    } cases[] = {
        {QStringLiteral("€"), {0x80 + 7}},
        {QStringLiteral("a€b"), {0x61 + 7, 0x80 + 8, 0x62 + 9}},
        {QStringLiteral("Š–ž"), {0x8a + 7, 0x96 + 8, 0x9e + 9}},
        {QStringLiteral("é"), {0xe9 + 7}},
    };
    for (const auto& c : cases) {
        QString stored;
        // For "a€b" the stored characters are 104, 136 and 107.
        for (const int byte : c.storedBytes)
            stored.append(QChar(byte % 256));
        // Both directions are compared with the hand-made value, so two errors that cancel out in
        // a round trip would still show.
        EXPECT_EQ(platform::unshiftPassword(stored, 7), c.plain) << c.plain.toStdString();
        EXPECT_EQ(platform::shiftPassword(c.plain, 7), stored) << c.plain.toStdString();
    }
    // A character Windows-1252 lacks cannot be a stored password.
    EXPECT_THROW(platform::shiftPassword(QStringLiteral("Ω"), 7), platform::Error);
}

} // namespace
