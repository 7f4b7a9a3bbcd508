#include "platform/support_code.h"

#include "platform/clock.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

const QByteArray kSecret("segredo-de-teste");
const QDateTime kMoment(QDate(2026, 12, 15), QTime(10, 0, 30), Qt::UTC);

TEST(SupportCode, FourDigitsStableWithinAStep) {
    const QString code = platform::supportCode(kSecret, kMoment);
    ASSERT_EQ(code.size(), 4);
    for (QChar c : code)
        EXPECT_TRUE(c.isDigit());
    EXPECT_EQ(platform::supportCode(kSecret, kMoment.addSecs(200)), code);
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
    EXPECT_FALSE(platform::supportCodeAccepted({}, QString(), kMoment));
    EXPECT_FALSE(platform::supportCodeAccepted({}, QStringLiteral("0000"), kMoment));
    const QString code = platform::supportCode(kSecret, kMoment);
    EXPECT_FALSE(platform::supportCodeAccepted(kSecret, code + u'0', kMoment));
    EXPECT_FALSE(platform::supportCodeAccepted(kSecret, QString(), kMoment));
}

// A clock that stands still until the guard waits; the wait moves it on.
class SupportCodeGuardTest : public testing::Test {
protected:
    void SetUp() override {
        platform::setClock([this] { return moment_; });
        platform::setPause([this](std::chrono::milliseconds wait) {
            waits_.push_back(static_cast<int>(wait.count() / 1000));
            moment_ = moment_.addMSecs(wait.count());
        });
    }
    void TearDown() override {
        platform::setClock({});
        platform::setPause({});
    }
    // The seconds waited before the answer to one code.
    int answer(const QString& typed, bool expected) {
        const std::size_t before = waits_.size();
        EXPECT_EQ(guard_.accepted(kSecret, typed), expected) << typed.toStdString();
        return waits_.size() == before ? 0 : waits_.back();
    }
    QString wrong() const {
        const QString right = platform::supportCode(kSecret, moment_);
        const QString previous = platform::supportCode(kSecret, moment_.addSecs(-300));
        for (int n = 0;; ++n) {
            const QString guess = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
            if (guess != right && guess != previous)
                return guess;
        }
    }

    QDateTime moment_ = kMoment;
    std::vector<int> waits_;
    platform::SupportCodeGuard guard_;
};

TEST_F(SupportCodeGuardTest, AfterThreeWrongCodesEachAnswerWaitsLongerUntilARightOne) {
    struct Step {
        bool right;
        int secondsWaited;
    } steps[] = {
        {false, 0},  {false, 0},  {false, 0},               // three free tries
        {false, 1},  {false, 2},  {false, 4},  {false, 8},  // then the wait doubles
        {false, 16}, {false, 32}, {false, 60}, {false, 60}, // up to a minute
        {true, 60},                                         // the right code waits too, then clears
        {false, 0},  {true, 0},                             // and the count starts again
    };
    int n = 0;
    for (const auto& step : steps) {
        const QString typed = step.right ? platform::supportCode(kSecret, moment_) : wrong();
        EXPECT_EQ(answer(typed, step.right), step.secondsWaited) << "step " << n;
        ++n;
    }
}

} // namespace
