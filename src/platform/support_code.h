#pragma once
// The support password: four digits that support staff and this program compute alike at the
// same moment, from the installation's secret and the current time step. It is never stored.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>

namespace platform {

// Length of one time step; a code is accepted during its own step and the next one.
inline constexpr qint64 kSupportCodeStepSeconds = 300;

// The code of the step that holds the moment (HMAC-SHA-256 of the step number under the secret,
// truncated to four decimal digits). Empty when there is no secret.
QString supportCode(const QByteArray& secret, const QDateTime& moment);
// True when the typed text is the code of the moment's step or of the step before it. Always
// false without a secret.
bool supportCodeAccepted(const QByteArray& secret, const QString& typed, const QDateTime& moment);

// The code has four digits and two are right at any moment, so guesses must cost time: after
// three wrong codes in a row every further answer comes only after a wait that doubles each time
// (1 s, 2 s, 4 s, ... up to a minute), until a right code. The wait is on the clock seam.
class SupportCodeGuard {
public:
    bool accepted(const QByteArray& secret, const QString& typed);

    static constexpr int kFreeTries = 3;
    static constexpr std::chrono::seconds kLongestWait{60};

private:
    int wrongInARow_ = 0;
};

} // namespace platform
