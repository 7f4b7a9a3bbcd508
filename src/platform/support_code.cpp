/*
 * Derives a four-digit code from a secret and the number of the current time step, and checks a
 * typed code against it. Both paths go through the same step and MAC functions, so two machines
 * agree whenever their clocks fall in the same step. Nothing is kept between calls.
 */
#include "platform/support_code.h"

#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace platform {

namespace {

QString codeOfStep(const QByteArray& secret, qint64 step) {
    QByteArray message(8, '\0');
    qToBigEndian(static_cast<quint64>(step), message.data());
    const QByteArray mac =
        QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256);
    // Dynamic truncation as in HOTP, so every byte of the MAC weighs in.
    const int offset = mac.at(mac.size() - 1) & 0x0f;
    // The offset is 0 to 15, so the last byte read is at most number 18 of the MAC's 0 to 31.
    // Masking the top bit leaves a 31-bit number.
    const quint32 binary =
        (static_cast<quint32>(static_cast<quint8>(mac.at(offset)) & 0x7f) << 24) |
        (static_cast<quint32>(static_cast<quint8>(mac.at(offset + 1))) << 16) |
        (static_cast<quint32>(static_cast<quint8>(mac.at(offset + 2))) << 8) |
        static_cast<quint32>(static_cast<quint8>(mac.at(offset + 3)));
    // Padding keeps leading zeros: a remainder of 42 gives "0042", matching the four characters
    // that supportCodeAccepted demands.
    return QStringLiteral("%1").arg(binary % 10000U, 4, 10, QLatin1Char('0'));
}

qint64 stepOf(const QDateTime& moment) {
    // Integer division groups the seconds: 600 to 899 all give step 2.
    return moment.toSecsSinceEpoch() / kSupportCodeStepSeconds;
}

// Compares without stopping at the first difference, so the timing tells nothing.
bool sameText(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    char16_t diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<char16_t>(a.at(i).unicode() ^ b.at(i).unicode());
    return diff == 0;
}

} // namespace

QString supportCode(const QByteArray& secret, const QDateTime& moment) {
    return secret.isEmpty() ? QString() : codeOfStep(secret, stepOf(moment));
}

bool supportCodeAccepted(const QByteArray& secret, const QString& typed, const QDateTime& moment) {
    if (secret.isEmpty() || typed.size() != 4)
        return false;
    const qint64 step = stepOf(moment);
    // Both comparisons run before the results are joined, so the time taken does not show which
    // step matched.
    const bool current = sameText(typed, codeOfStep(secret, step));
    const bool previous = sameText(typed, codeOfStep(secret, step - 1));
    return current || previous;
}

} // namespace platform
