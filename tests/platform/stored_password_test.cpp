#include "platform/stored_password.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredPassword, ShiftsEachByteByOffsetPlusPosition) {
    // 'a' (97) + 7 + 0, 'b' (98) + 7 + 1, 'c' (99) + 7 + 2.
    EXPECT_EQ(platform::shiftPassword(QStringLiteral("abc"), 7), QStringLiteral("hjl"));
    // Wraps around 256.
    EXPECT_EQ(platform::shiftPassword(QString(QChar(0xff)), 1), QString(QChar(0)));
}

TEST(StoredPassword, ReadsBackAndDropsBlanksAndControls) {
    struct Case {
        QString plain;
        int offset;
        QString readBack;
    } cases[] = {
        {QStringLiteral("senha123"), 7, QStringLiteral("senha123")},
        {QStringLiteral("çãé"), 200, QStringLiteral("çãé")},
        {QStringLiteral("a b"), 7, QStringLiteral("ab")}, // the blank never comes back
        {QStringLiteral("x\ty"), 0, QStringLiteral("xy")},
        {QString(), 7, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::unshiftPassword(platform::shiftPassword(c.plain, c.offset), c.offset),
                  c.readBack)
            << c.plain.toStdString();
}

} // namespace
