// The one guard of the support code, against a local database: the waits that wrong codes earn,
// kept in the activity log, so that neither a restart nor another workstation starts them again.
#include "db/local_schema.h"
#include "platform/clock.h"
#include "platform/support_code.h"
#include "support/support_code_guard.h"
#include "testkit/firebird.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QByteArray kSecret("segredo-de-teste");
const QDateTime kMoment(QDate(2026, 12, 15), QTime(10, 0, 30), QTimeZone(-3 * 3600));

// A clock that stands still until the guard waits; the wait moves it on.
class SupportCodeGuardTest : public testing::Test {
protected:
    void SetUp() override {
        platform::setClock([this] { return moment_; });
        platform::setLocalZone(QTimeZone(-3 * 3600));
        platform::setPause([this](std::chrono::milliseconds wait) {
            waits_.push_back(static_cast<int>(wait.count() / 1000));
            moment_ = moment_.addMSecs(wait.count());
        });
        db::createLocalDatabase(testkit::embeddedParams(dir_.filePath(u"SONDRELIA.FDB"_s)));
        restart();
    }
    void TearDown() override {
        guard_.reset();
        local_.reset();
        platform::setClock({});
        platform::setLocalZone({});
        platform::setPause({});
    }

    // The program ends and starts again: a new connection, a new guard.
    void restart(const QString& maquina = u"ESTACAO-01"_s) {
        guard_.reset();
        local_.emplace(testkit::embeddedParams(dir_.filePath(u"SONDRELIA.FDB"_s)));
        local_->connect();
        guard_.emplace(*local_, kSecret, u"ANA"_s, maquina);
    }

    // The seconds waited before the answer to one code.
    int answer(bool right) {
        const QString typed = right ? platform::supportCode(kSecret, moment_) : wrong();
        const std::size_t before = waits_.size();
        EXPECT_EQ(guard_->accepted(u"LIMPAR BANCO DE DADOS"_s, typed), right)
            << typed.toStdString();
        return waits_.size() == before ? 0 : waits_.back();
    }
    QString wrong() const {
        const QString right = platform::supportCode(kSecret, moment_);
        const QString previous = platform::supportCode(kSecret, moment_.addSecs(-300));
        for (int n = 0;; ++n) {
            const QString guess = u"%1"_s.arg(n, 4, 10, QLatin1Char('0'));
            if (guess != right && guess != previous)
                return guess;
        }
    }
    int logLines(const char* descricao) {
        db::Transaction read(*local_);
        return db::scalar(read, u"SELECT COUNT(*) FROM LOG WHERE DESCRICAO = :D"_s,
                          {{u"D"_s, QString::fromUtf8(descricao)}})
            ->toInt();
    }

    testkit::TempDir dir_;
    QDateTime moment_ = kMoment;
    std::vector<int> waits_;
    std::optional<db::Connection> local_;
    std::optional<support::SupportCodeGuard> guard_;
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
        EXPECT_EQ(answer(step.right), step.secondsWaited) << "step " << n;
        ++n;
    }
    // Each answer is a line of the log, under the screen, the clerk and the workstation.
    EXPECT_EQ(logLines(support::kWrongSupportCode), 12);
    EXPECT_EQ(logLines(support::kRightSupportCode), 2);
    db::Transaction read(*local_);
    EXPECT_EQ(db::scalar(read, u"SELECT COUNT(*) FROM LOG WHERE TELA = 'LIMPAR BANCO DE DADOS' "
                               u"AND USUARIO = 'ANA' AND MAQUINA = 'ESTACAO-01' AND "
                               u"DATA = '2026-12-15'"_s)
                  ->toInt(),
              14);
}

// Twenty wrong codes wait alike whether the program runs once, restarts half-way, or the second
// half is typed on another workstation.
TEST_F(SupportCodeGuardTest, TwentyWrongCodesAcrossARestartWaitAsOneRunWould) {
    std::vector<int> oneRun;
    for (int i = 0; i < 20; ++i)
        oneRun.push_back(answer(false));
    ASSERT_EQ(oneRun.back(), 60);

    struct Case {
        const char* what;
        QString secondHalfOn;
    } cases[] = {{"restart", u"ESTACAO-01"_s}, {"another workstation", u"ESTACAO-02"_s}};
    for (const auto& c : cases) {
        // A fresh database for each, an hour later so that no earlier code is still valid.
        guard_.reset();
        local_.reset();
        QFile::remove(dir_.filePath(u"SONDRELIA.FDB"_s));
        db::createLocalDatabase(testkit::embeddedParams(dir_.filePath(u"SONDRELIA.FDB"_s)));
        moment_ = moment_.addSecs(3600);
        restart();
        std::vector<int> split;
        for (int i = 0; i < 20; ++i) {
            if (i == 10)
                restart(c.secondHalfOn);
            split.push_back(answer(false));
        }
        EXPECT_EQ(split, oneRun) << c.what;
    }
}

// The wait runs from the latest wrong code: time spent away counts, an empty prompt costs nothing.
TEST_F(SupportCodeGuardTest, TimeAwayCountsAndAnEmptyPromptIsNoGuess) {
    for (int i = 0; i < 5; ++i)
        answer(false);
    moment_ = moment_.addSecs(3);
    EXPECT_EQ(answer(false), 1); // 4 s earned, 3 s already gone
    moment_ = moment_.addSecs(600);
    EXPECT_FALSE(guard_->accepted(u"FLOGIN"_s, QString()));
    EXPECT_EQ(answer(true), 0);
    EXPECT_EQ(logLines(support::kWrongSupportCode), 6);
}

} // namespace
