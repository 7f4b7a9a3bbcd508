#include "support/support_code_guard.h"

#include "platform/clock.h"
#include "platform/support_code.h"
#include "requests/activity_log.h"

#include <algorithm>

namespace support {

namespace {

using namespace Qt::StringLiterals;

struct WrongCodes {
    int inARow = 0;
    QDateTime last; // the moment of the latest one
};

// Only the latest lines matter: past the free tries and six doublings the wait stays a minute.
WrongCodes wrongCodes(db::Connection& local) {
    constexpr int kCounted = SupportCodeGuard::kFreeTries + 7;
    db::Transaction read(local);
    db::Statement lines(read, u"SELECT FIRST %1 DESCRICAO, DATA, HORA FROM LOG WHERE DESCRICAO "
                              u"IN (:ERRADO, :CERTO) ORDER BY ID_LOG DESC"_s.arg(kCounted));
    lines.bindAll({{u"ERRADO"_s, QString::fromUtf8(kWrongSupportCode)},
                   {u"CERTO"_s, QString::fromUtf8(kRightSupportCode)}});
    lines.execute();
    WrongCodes wrong;
    while (lines.next() && lines.value(0).toString() == QString::fromUtf8(kWrongSupportCode)) {
        if (wrong.inARow++ == 0)
            wrong.last =
                QDateTime(lines.value(1).toDate(), lines.value(2).toTime(), platform::localZone());
    }
    lines.close();
    read.commit();
    return wrong;
}

std::chrono::milliseconds waitAfter(int wrongInARow) {
    if (wrongInARow < SupportCodeGuard::kFreeTries)
        return {};
    const int doublings = std::min(wrongInARow - SupportCodeGuard::kFreeTries, 6);
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(1) * (1 << doublings),
                                               SupportCodeGuard::kLongestWait);
}

} // namespace

SupportCodeGuard::SupportCodeGuard(db::Connection& local, QByteArray secret, QString usuario,
                                   QString maquina)
    : local_(local), secret_(std::move(secret)), usuario_(std::move(usuario)),
      maquina_(std::move(maquina)) {}

bool SupportCodeGuard::accepted(const QString& tela, const QString& typed) const {
    // A prompt cancelled or left empty guesses nothing.
    if (typed.isEmpty())
        return false;
    const WrongCodes wrong = wrongCodes(local_);
    const auto wait = waitAfter(wrong.inARow);
    if (wait.count() > 0) {
        // The wait runs from the latest wrong code, however long ago and wherever it was typed;
        // a clock set back never makes it longer than the wait itself.
        const auto since = std::chrono::milliseconds(wrong.last.msecsTo(platform::now()));
        platform::pause(std::clamp(wait - since, std::chrono::milliseconds(0), wait));
    }
    const QDateTime moment = platform::now();
    const bool right = platform::supportCodeAccepted(secret_, typed, moment);
    const QDateTime local = moment.toTimeZone(platform::localZone());
    requests::GerarLog(local_, tela, local.date(), local.time(),
                       QString::fromUtf8(right ? kRightSupportCode : kWrongSupportCode), usuario_,
                       maquina_);
    return right;
}

} // namespace support
