#pragma once
// The value kinds of the central's records, the C++ type that holds each, and the conversions
// from the text of a member element.

#include "db/decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <QUtf8StringView>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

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

// Where a text member lies in its record's texts.
struct TextSlot {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The texts of one record, kept together in the UTF-8 they arrived in: one block per record
// instead of one per member, half the bytes of UTF-16 for the central's mostly ASCII texts, and
// no conversion until a window or a database asks for the text.
class RecordTexts {
public:
    TextSlot add(QUtf8StringView utf8);
    QString text(TextSlot slot) const {
        return QString::fromUtf8(bytes_.constData() + slot.offset, slot.size);
    }
    // Room for the texts to come, and the room left over given back once they are all there.
    void reserve(qsizetype size) { bytes_.reserve(size); }
    void squeeze() { bytes_.squeeze(); }
    qsizetype size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

// How a record stores a field of each kind: texts as their place in the record's texts.
template <Kind K> struct StoredType { using type = FieldType<K>; };
template <> struct StoredType<Kind::Text> { using type = TextSlot; };
template <> struct StoredType<Kind::Guid> { using type = TextSlot; };
template <Kind K> using Stored = typename StoredType<K>::type;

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

// A field's value: a text is made a QString when it is read.
template <class T> const T& fieldValue(const T& stored, const RecordTexts&) {
    return stored;
}
inline QString fieldValue(TextSlot stored, const RecordTexts& texts) {
    return texts.text(stored);
}

template <class T> void storeField(T& stored, RecordTexts&, T value) {
    stored = std::move(value);
}
inline void storeField(TextSlot& stored, RecordTexts& texts, const QString& value) {
    stored = texts.add(QUtf8StringView(value.toUtf8()));
}

// Stores the member's value from its text as it arrived (UTF-8); a text is kept as it came.
template <Kind K>
void readField(Stored<K>& stored, RecordTexts& texts, QUtf8StringView text,
               QLatin1StringView member, const QTimeZone& zone) {
    if constexpr (K == Kind::Text || K == Kind::Guid) {
        stored = texts.add(text);
    } else {
        const ShortText t(text);
        if constexpr (K == Kind::Integer) {
            stored = readInteger(t.view(), member);
        } else if constexpr (K == Kind::Long) {
            stored = readLong(t.view(), member);
        } else if constexpr (K == Kind::Boolean) {
            stored = readBoolean(t.view(), member);
        } else if constexpr (K == Kind::DateTime) {
            stored = readDateTime(t.view(), member, zone);
        } else {
            stored = readDecimal(t.view(), member);
        }
    }
}

} // namespace central
