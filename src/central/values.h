#pragma once
// The value kinds of the central's records, the C++ type that holds each, and the conversions
// from the text of a member element.

#include "db/decimal.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <QUtf8StringView>

#include <array>
#include <cstdint>
#include <optional>

namespace central {

enum class Kind { Text, Integer, Long, Boolean, Guid, DateTime, Decimal };

template <Kind K> struct ValueType;
template <> struct ValueType<Kind::Text> { using type = QString; };
template <> struct ValueType<Kind::Guid> { using type = QString; };
template <> struct ValueType<Kind::Integer> { using type = std::int32_t; };
template <> struct ValueType<Kind::Long> { using type = std::int64_t; };
template <> struct ValueType<Kind::Boolean> { using type = bool; };
// Empty when the member was absent or nil.
template <> struct ValueType<Kind::DateTime> { using type = std::optional<QDateTime>; };
template <> struct ValueType<Kind::Decimal> { using type = std::optional<db::Decimal>; };

template <Kind K> using FieldType = typename ValueType<K>::type;

// Each throws platform::Error (an unreadable answer) naming the member when the text is not of the
// member's form.
std::int32_t readInteger(QStringView text, QLatin1StringView member);
std::int64_t readLong(QStringView text, QLatin1StringView member);
bool readBoolean(QStringView text, QLatin1StringView member);
db::Decimal readDecimal(QStringView text, QLatin1StringView member);
// An XML Schema dateTime (or date) turned into the local date and time of `zone` (the
// workstation's, read once per answer since looking it up costs more than the conversion).
// The central writes "no date" as 1900-01-01 at midnight UTC; read in any time zone, it is the
// same instant.
bool isEmptyMoment(const QDateTime& moment);
QDateTime readDateTime(QStringView text, QLatin1StringView member, const QTimeZone& zone);

// A member's text as UTF-16, without a heap allocation when it is short (numbers, dates).
class ShortText {
public:
    explicit ShortText(QUtf8StringView utf8);
    ShortText(const ShortText&) = delete;
    ShortText& operator=(const ShortText&) = delete;

    QStringView view() const { return long_.isNull() ? QStringView(buffer_.data(), size_) : long_; }

private:
    std::array<char16_t, 64> buffer_;
    qsizetype size_ = 0;
    QString long_; // used when the text is long or not plain ASCII
};

// The member's value from its text as it arrived (UTF-8).
template <Kind K>
FieldType<K> readValue(QUtf8StringView text, QLatin1StringView member, const QTimeZone& zone) {
    if constexpr (K == Kind::Text || K == Kind::Guid) {
        return QString::fromUtf8(text.data(), text.size());
    } else {
        const ShortText t(text);
        if constexpr (K == Kind::Integer) {
            return readInteger(t.view(), member);
        } else if constexpr (K == Kind::Long) {
            return readLong(t.view(), member);
        } else if constexpr (K == Kind::Boolean) {
            return readBoolean(t.view(), member);
        } else if constexpr (K == Kind::DateTime) {
            return readDateTime(t.view(), member, zone);
        } else {
            return readDecimal(t.view(), member);
        }
    }
}

} // namespace central
