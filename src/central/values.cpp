/*
 * Converts the text of answer members into whole numbers, booleans, exact decimals and date-times,
 * and stores texts compactly. Each reader ignores surrounding blanks, checks the rest of the text
 * to its end and either returns a value or calls refuse, which throws; none falls back to a
 * default. The two integer readers differ only in the limits they pass to a common routine. The
 * date reader moves one position through the text with small helpers that report a mismatch
 * instead of throwing, which lets it probe for optional parts.
 */
#include "central/values.h"

#include "db/error.h"
#include "platform/error.h"

#include <QTimeZone>

#include <limits>
#include <optional>

namespace central {

namespace {

using namespace Qt::StringLiterals;

[[noreturn]] void refuse(QStringView text, QLatin1StringView member) {
    // One arg call fills both places, so a "%2" inside the refused text stays as it came. The
    // callers pass the text untrimmed, which keeps its blanks visible in the message.
    throw platform::Error(platform::ErrorKind::UnreadableAnswer,
                          u"Valor inválido no campo %1 da resposta da central: \"%2\""_s.arg(
                              QString(member), text.toString()));
}

// ASCII digits only: QChar::isDigit also accepts digits of other scripts, for which subtracting
// u'0' would give a wrong value.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Decimal digits with an optional sign (XML Schema integer forms, surrounding blanks collapsed).
std::int64_t readWhole(QStringView text, QLatin1StringView member, std::int64_t min,
                       std::int64_t max) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negative = t[0] == u'-';
        i = 1;
    }
    // Reached by an empty or blank text and by a sign with nothing after it.
    if (i == t.size()) {
        refuse(text, member);
    }
    // Accumulate as a negative number so that the most negative value fits.
    std::int64_t value = 0;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i])) {
            refuse(text, member);
        }
        const int digit = t[i].unicode() - u'0';
        // Tested before multiplying, because signed overflow is undefined. With value at
        // -922337203685477580 a next digit 8 passes and gives exactly the minimum, while a 9 makes
        // the limit -922337203685477579 and is refused.
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) {
            refuse(text, member);
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart: 9223372036854775808 without a minus arrives
        // here and cannot be negated.
        if (value == std::numeric_limits<std::int64_t>::min()) {
            refuse(text, member);
        }
        value = -value;
    }
    if (value < min || value > max) {
        refuse(text, member);
    }
    return value;
}

// Reads exactly `count` digits at `pos`, moving past them.
bool digits(QStringView t, qsizetype& pos, qsizetype count, int& out) {
    // Checked before any character is read, so the loop cannot run past the end. On failure pos
    // stays where it was, though out may already have been overwritten.
    if (pos + count > t.size()) {
        return false;
    }
    out = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QChar c = t[pos + i];
        if (!isDigit(c)) {
            return false;
        }
        out = out * 10 + (c.unicode() - u'0');
    }
    pos += count;
    return true;
}

bool expect(QStringView t, qsizetype& pos, char16_t c) {
    if (pos < t.size() && t[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

TextSlot RecordTexts::add(QUtf8StringView utf8) {
    // The slot holds an offset, not a pointer, so it stays valid when a later append moves the
    // buffer. It must be taken before appending, while the size is still the start of the new
    // text.
    const TextSlot slot{static_cast<std::uint32_t>(bytes_.size()),
                        static_cast<std::uint32_t>(utf8.size())};
    bytes_.append(utf8.data(), utf8.size());
    return slot;
}

// ASCII text that fits the buffer is widened in place, byte by byte, without building a QString. A
// longer text, or one with a byte of 0x80 or above, is decoded whole into long_; size_ is set only
// on the first path, and what was already copied to the buffer does not count.
ShortText::ShortText(QUtf8StringView utf8) {
    const qsizetype size = utf8.size();
    if (size <= static_cast<qsizetype>(buffer_.size())) {
        const char* bytes = utf8.data();
        qsizetype i = 0;
        for (; i < size && static_cast<unsigned char>(bytes[i]) < 0x80; ++i) {
            buffer_[static_cast<std::size_t>(i)] = static_cast<char16_t>(bytes[i]);
        }
        if (i == size) {
            size_ = size;
            return;
        }
    }
    long_ = QString::fromUtf8(utf8.data(), size);
}

std::int32_t readInteger(QStringView text, QLatin1StringView member) {
    // The limits passed here make the narrowing cast lossless: 2147483648 is refused before it.
    return static_cast<std::int32_t>(readWhole(text, member,
                                               std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

std::int64_t readLong(QStringView text, QLatin1StringView member) {
    return readWhole(text, member, std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max());
}

bool readBoolean(QStringView text, QLatin1StringView member) {
    const QStringView t = text.trimmed();
    // The comparison is case-sensitive, so "True" is refused, as is an empty text.
    if (t == u"true" || t == u"1") {
        return true;
    }
    if (t == u"false" || t == u"0") {
        return false;
    }
    refuse(text, member);
}

db::Decimal readDecimal(QStringView text, QLatin1StringView member) {
    QStringView t = text.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    const qsizetype dot = t.indexOf(u'.');
    const QStringView whole = dot < 0 ? t : t.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : t.mid(dot + 1);
    // Digits may be missing on one side of the point but not on both: "5." and ".5" are read, "."
    // and "-" are refused.
    if (whole.isEmpty() && fraction.isEmpty()) {
        refuse(text, member);
    }
    for (const QStringView part : {whole, fraction}) {
        for (const QChar c : part) {
            if (!isDigit(c)) {
                refuse(text, member);
            }
        }
    }
    // Zeros that do not change the value may be dropped: a scale longer than an exact amount
    // holds is read exactly when what lies beyond it is zeros.
    QStringView wholeDigits = whole;
    // One digit is left standing, so "000" becomes "0" and "0012" becomes "12".
    while (wholeDigits.size() > 1 && wholeDigits.front() == u'0') {
        wholeDigits = wholeDigits.mid(1);
    }
    const auto exact = [&](QStringView kept) -> std::optional<db::Decimal> {
        QString normal = negative ? u"-"_s : QString();
        normal += wholeDigits.isEmpty() ? u"0"_s : wholeDigits.toString();
        if (!kept.isEmpty()) {
            normal += u'.';
            normal += kept;
        }
        try {
            return db::Decimal::fromText(normal, static_cast<int>(kept.size()));
        } catch (const db::Error&) {
            return std::nullopt;
        }
    };
    // The scale as sent is tried first, so 12.3400 keeps its four places when they fit. Only if
    // that throws is it retried as 12.34 with scale 2; nonzero digits are never rounded away.
    if (const auto value = exact(fraction)) {
        return *value;
    }
    QStringView significant = fraction;
    while (!significant.isEmpty() && significant.back() == u'0') {
        significant.chop(1);
    }
    if (const auto value = exact(significant); value && significant.size() < fraction.size()) {
        return *value;
    }
    refuse(text, member);
}

QDateTime readDateTime(QStringView text, QLatin1StringView member, const QTimeZone& zone) {
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (!digits(t, pos, 4, year) || !expect(t, pos, u'-') || !digits(t, pos, 2, month) ||
        !expect(t, pos, u'-') || !digits(t, pos, 2, day)) {
        refuse(text, member);
    }
    // The time is optional; a date alone means midnight.
    if (expect(t, pos, u'T')) {
        if (!digits(t, pos, 2, hour) || !expect(t, pos, u':') || !digits(t, pos, 2, minute) ||
            !expect(t, pos, u':') || !digits(t, pos, 2, second)) {
            refuse(text, member);
        }
        if (expect(t, pos, u'.')) {
            // The fraction counts to the millisecond; further digits are dropped.
            const qsizetype start = pos;
            // The weights run 100, 10, 1 and then 0, so ".5" gives 500 and ".1239" gives 123, the
            // fourth digit adding nothing.
            int scale = 100;
            while (pos < t.size() && isDigit(t[pos])) {
                msec += (t[pos].unicode() - u'0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start) {
                refuse(text, member);
            }
        }
    }
    // A text without "Z" or an offset is read as UTC, not as local time in zone.
    int offsetSeconds = 0;
    if (expect(t, pos, u'Z')) {
        offsetSeconds = 0;
    } else if (pos < t.size() && (t[pos] == u'+' || t[pos] == u'-')) {
        const int sign = t[pos] == u'-' ? -1 : 1;
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!digits(t, pos, 2, offsetHours) || !expect(t, pos, u':') ||
            !digits(t, pos, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59) {
            refuse(text, member);
        }
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // Trailing characters are refused here, and so are impossible values that have the right
    // number of digits, such as month 13 or hour 24.
    if (pos != t.size() || !date.isValid() || !time.isValid()) {
        refuse(text, member);
    }
    // Built from the instant: cheaper than converting a UTC date-time for every member.
    constexpr qint64 msecsPerDay = 24LL * 3600 * 1000;
    // Days since 1970-01-01, negative for earlier dates. The offset is subtracted to reach UTC:
    // 10:00 at -03:00 becomes 13:00 UTC. The zone only sets how that instant is presented.
    const qint64 days = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    return QDateTime::fromMSecsSinceEpoch(days * msecsPerDay + time.msecsSinceStartOfDay() -
                                              static_cast<qint64>(offsetSeconds) * 1000,
                                          zone);
}

bool isEmptyMoment(const QDateTime& moment) {
    // Equality compares instants, so the zone of moment does not matter. 1900-01-01T00:00:00
    // without an offset matches, but with -03:00 it is 03:00 UTC and does not.
    static const QDateTime empty(QDate(1900, 1, 1), QTime(0, 0), QTimeZone::utc());
    return moment == empty;
}

} // namespace central
