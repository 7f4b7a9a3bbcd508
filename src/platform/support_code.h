#pragma once
// The support password: four digits that support staff and this program compute alike at the
// same moment, from the installation's secret and the current time step. It is never stored.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace platform {

// Length of one time step; a code is accepted during its own step and the next one.
inline constexpr qint64 kSupportCodeStepSeconds = 300;

// The code of the step that holds the moment (HMAC-SHA-256 of the step number under the secret,
// truncated to four decimal digits). Empty when there is no secret.
QString supportCode(const QByteArray& secret, const QDateTime& moment);
// True when the typed text is the code of the moment's step or of the step before it. Always
// false without a secret.
bool supportCodeAccepted(const QByteArray& secret, const QString& typed, const QDateTime& moment);

} // namespace platform
