/*
 * Checks the short support code derived from a secret and a moment, and its acceptance for a
 * limited time afterwards. supportCode makes the code; supportCodeAccepted compares a typed one at
 * a later moment.
 */
#include "platform/support_code.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kSecret("segredo-de-teste");
// Fixed and in UTC, so the results depend on neither the clock nor the time zone.
const QDateTime kMoment(QDate(2026, 12, 15), QTime(10, 0, 30), Qt::UTC);

TEST(SupportCode, FourDigitsStableWithinAStep) {
    const QString code = platform::supportCode(kSecret, kMoment);
    ASSERT_EQ(code.size(), 4);
    for (QChar c : code)
        EXPECT_TRUE(c.isDigit());
    EXPECT_EQ(platform::supportCode(kSecret, kMoment.addSecs(200)), code);
    // Different secrets can share a four-digit code, so changing these values may call for another
    // pair.
    EXPECT_NE(platform::supportCode(QByteArray("outro"), kMoment), code);
}

TEST(SupportCode, AcceptedNowAndOneStepLaterOnly) {
    const QString code = platform::supportCode(kSecret, kMoment);
    struct Case {
        qint64 secondsLater;
        bool accepted;
    } cases[] = {{0, true}, {250, true}, {400, true}, {900, false}, {-300, false}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::supportCodeAccepted(kSecret, code, kMoment.addSecs(c.secondsLater)),
                  c.accepted)
            << c.secondsLater;
}

TEST(SupportCode, NothingIsAcceptedWithoutASecretOrWithAWrongCode) {
    EXPECT_EQ(platform::supportCode({}, kMoment), QString());
    // Without a secret the code is empty, so a plain comparison would accept an empty entry.
    EXPECT_FALSE(platform::supportCodeAccepted({}, QString(), kMoment));
    EXPECT_FALSE(platform::supportCodeAccepted({}, QStringLiteral("0000"), kMoment));
    const QString code = platform::supportCode(kSecret, kMoment);
    EXPECT_FALSE(platform::supportCodeAccepted(kSecret, code + u'0', kMoment));
    EXPECT_FALSE(platform::supportCodeAccepted(kSecret, QString(), kMoment));
}

} // namespace
