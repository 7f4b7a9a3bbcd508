/*
 * Converts values between QVariant and the raw bytes of a Firebird message, at the offsets that
 * the metadata gives for each field. describeFields comes first, and its Field records steer the
 * rest: writeValue picks a conversion by field type, stores the result and then marks the field
 * not null, while readValue does the reverse for a fetched row. Blob contents do not live in the
 * message, so blobBytes and blobValue convert them apart from it. A value that cannot be converted
 * is refused with an error that names the parameter.
 */
#include "db/fb_message.h"

#include "db/date_range.h"
#include "db/decimal.h"
#include "db/error.h"
#include "db/fb_text.h"

#include <QDateTime>

#include <cstring>
#include <limits>

namespace db::fb {

namespace {

// Firebird counts days from 1858-11-17 (the modified Julian day) and time in 1/10000 s.
constexpr qint64 kJulianDayOfFirebirdEpoch = 2400001;
constexpr unsigned kTimeUnitsPerMs = 10;
constexpr QStringView kParameter = u"PARÂMETRO";

// Copies bytes instead of casting the pointer, because the message is a plain byte buffer and a
// cast would break the aliasing rules and could read a misaligned address. The caller must pick a
// T that matches the field's type.
template <class T> T load(const unsigned char* message, unsigned offset) {
    T value;
    std::memcpy(&value, message + offset, sizeof value);
    return value;
}

template <class T> void store(unsigned char* message, unsigned offset, T value) {
    std::memcpy(message + offset, &value, sizeof value);
}

// SQLSTATEs of a value that does not fit its parameter: the order's data, not the database, is
// at fault, so callers may leave that one order out and go on.
constexpr auto kStringTooLong = "22001";
constexpr auto kInvalidValue = "22018";

[[noreturn]] void refuse(const QString& name, const QString& problem,
                         const char* sqlState = kInvalidValue) {
    throw Error(QStringLiteral("PARÂMETRO %1: %2").arg(name, problem), 0,
                QString::fromLatin1(sqlState));
}

QString shown(const QVariant& value) {
    return value.canConvert<QString>() ? value.toString() : QString::fromLatin1(value.typeName());
}

[[noreturn]] void refuseType(const QVariant& value, const QString& name, const char* kind) {
    refuse(name, QStringLiteral("O VALOR \"%1\" NÃO SERVE PARA UM CAMPO %2.")
                     .arg(shown(value), QLatin1StringView(kind)));
}

// Brings a boolean, number, text or Decimal to the field's scale, since the message holds a scaled
// integer: the integer 5 for a field of scale 2 becomes 500 units. An Error raised by Decimal is
// raised again with the parameter's name, and a break out of the switch leads to the refusal at
// the end.
Decimal toDecimal(const QVariant& value, int scale, const QString& name) {
    try {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return Decimal(value.toLongLong(), 0).rescaled(scale);
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // toLongLong would turn a larger unsigned value into a negative one, so anything above
            // 9223372036854775807 leaves the switch and is refused as not fitting.
            if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
                break;
            }
            return Decimal(value.toLongLong(), 0).rescaled(scale);
        case QMetaType::Float:
        case QMetaType::Double:
            return Decimal::fromDouble(value.toDouble(), scale);
        case QMetaType::QString:
            return Decimal::fromText(value.toString(), scale);
        default:
            if (value.metaType() == QMetaType::fromType<Decimal>()) {
                return value.value<Decimal>().rescaled(scale);
            }
            refuseType(value, name, "NUMÉRICO");
        }
    } catch (const Error& e) {
        refuse(name, e.text());
    }
    refuse(name, QStringLiteral("O VALOR %1 NÃO CABE NO CAMPO.").arg(shown(value)));
}

// T is the field's storage type. The range check looks at the scaled units, not at the value as
// written: in an ISC_SHORT of scale 2, 327.67 is 32767 units and fits, while 327.68 is refused.
// Without it the cast below would silently store another number.
template <class T>
void storeInteger(const Field& field, unsigned char* message, const QVariant& value,
                  const QString& name) {
    const Decimal decimal = toDecimal(value, field.scale, name);
    if (decimal.units() < std::numeric_limits<T>::min() ||
        decimal.units() > std::numeric_limits<T>::max()) {
        refuse(name, QStringLiteral("O VALOR %1 NÃO CABE NO CAMPO.").arg(decimal.toString()));
    }
    store(message, field.offset, static_cast<T>(decimal.units()));
}

// A Decimal converts through its own method. Other values go through QVariant, whose ok flag tells
// a real zero from text that is no number, such as "abc", which would otherwise be stored as 0.
double toDouble(const QVariant& value, const QString& name) {
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        return value.value<Decimal>().toDouble();
    }
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok) {
        refuseType(value, name, "DE PONTO FLUTUANTE");
    }
    return result;
}

// An invalid QDate has no usable Julian day, so it must be refused before encodeDate does
// arithmetic on it. A value with date and time loses its time here.
QDate toDate(const QVariant& value, const QString& name) {
    const QDate date = value.toDate();
    if (!date.isValid() || !storableDate(date)) {
        refuseType(value, name, "DATA");
    }
    return date;
}

QTime toTime(const QVariant& value, const QString& name) {
    const QTime time = value.toTime();
    if (!time.isValid()) {
        refuseType(value, name, "HORA");
    }
    return time;
}

QDateTime toDateTime(const QVariant& value, const QString& name) {
    // A plain date becomes midnight of that day, so a date parameter can fill a timestamp field.
    const QDateTime moment = value.typeId() == QMetaType::QDate
                                 ? QDateTime(value.toDate(), QTime(0, 0))
                                 : value.toDateTime();
    if (!moment.isValid() || !storableDate(moment.date())) {
        refuseType(value, name, "DATA E HORA");
    }
    return moment;
}

// Shifts the Julian day to Firebird's day zero: 1858-11-17 gives 0 and 2000-01-01, Julian day
// 2451545, gives 51544. Earlier dates give negative numbers.
ISC_DATE encodeDate(QDate date) {
    return static_cast<ISC_DATE>(date.toJulianDay() - kJulianDayOfFirebirdEpoch);
}

// Noon is 43200000 ms and so 432000000 units, which still fits the 32-bit ISC_TIME, as does the
// last millisecond of a day.
ISC_TIME encodeTime(QTime time) {
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * kTimeUnitsPerMs;
}

QDate decodeDate(ISC_DATE date) {
    return QDate::fromJulianDay(date + kJulianDayOfFirebirdEpoch);
}

// The integer division drops what is finer than a millisecond: 15 units read back as 1 ms.
QTime decodeTime(ISC_TIME time) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(time / kTimeUnitsPerMs));
}

// The text as the connection's bytes; QByteArray passes as it is (OCTETS columns).
QByteArray textBytes(const QVariant& value, const QString& charset, const QString& name) {
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QString:
        return encodeLatin1(value.toString(), charset, kParameter, name);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    default:
        if (value.metaType() == QMetaType::fromType<Decimal>()) {
            return value.value<Decimal>().toString().toLatin1();
        }
        if (!value.canConvert<QString>()) {
            refuseType(value, name, "DE TEXTO");
        }
        return encodeLatin1(value.toString(), charset, kParameter, name);
    }
}

// Writes text into a CHAR or VARCHAR field. The length is settled, by refusal or by cutting,
// before the first byte is written, because a longer text would run over the fields that follow in
// the message. QString values keep to the string variable and other types to bytes, so just one of
// the two is filled.
void storeText(const Field& field, unsigned char* message, const QVariant& value,
               const QString& charset, const QString& name, std::vector<TextCut>* cuts) {
    const bool plainString = value.typeId() == QMetaType::QString;
    QString string = plainString ? value.toString() : QString();
    // The text is measured after this step, so the length compared with the field is that of the
    // text really written.
    if (plainString && !isLatin1(string)) {
        string = latin1Text(string, charset, kParameter, name);
    }
    QByteArray bytes = plainString ? QByteArray() : textBytes(value, charset, name);
    qsizetype size = plainString ? string.size() : bytes.size();
    if (size > static_cast<qsizetype>(field.length)) {
        // Binary data is refused even when cutting is on. For text, the record keeps the whole
        // value and the width it was cut to, so the caller can report the loss.
        if (cuts == nullptr || field.isBinary()) {
            refuse(name,
                   QStringLiteral("O TEXTO \"%1\" TEM %2 CARACTERES; O CAMPO ADMITE %3.")
                       .arg(shown(value))
                       .arg(size)
                       .arg(field.length),
                   kStringTooLong);
        }
        cuts->push_back({name, shown(value), static_cast<int>(field.length)});
        size = field.length;
    }
    const unsigned used = static_cast<unsigned>(size);
    char* data = reinterpret_cast<char*>(message + field.offset);
    // A VARCHAR starts with a two-byte length and its characters follow: "AB" stores 2 and then
    // the two bytes, and what lies beyond them is left alone. A CHAR has no length, so "AB" in a
    // field of 5 needs three blanks, which also overwrite what an earlier row left there.
    if (field.type == SQL_VARYING) {
        store(message, field.offset, static_cast<ISC_USHORT>(used));
        data += sizeof(ISC_USHORT);
    } else {
        // CHAR is blank-padded (OCTETS with zero bytes).
        std::memset(data + used, field.isBinary() ? 0 : ' ', field.length - used);
    }
    if (plainString) {
        // The common case converts straight into the message, with no copy in between.
        writeLatin1(QStringView(string).left(size), data);
    } else {
        std::memcpy(data, bytes.constData(), used);
    }
}

} // namespace

// Reads the layout once, so that later reads and writes need no further metadata calls. The result
// keeps the order of the metadata, and callers use a field's position as its index.
std::vector<Field> describeFields(Firebird::ThrowStatusWrapper* status,
                                  Firebird::IMessageMetadata* metadata) {
    std::vector<Field> fields(metadata->getCount(status));
    for (unsigned i = 0; i < fields.size(); ++i) {
        Field& field = fields[i];
        // The lowest bit only says that the field may be null. Clearing it lets the switches
        // compare with the plain constants: 449 becomes 448, which is SQL_VARYING.
        field.type = metadata->getType(status, i) & ~1u;
        field.subType = metadata->getSubType(status, i);
        // Firebird gives the scale as a negative power of ten, so a NUMERIC(15,2) reports -2 and
        // is kept here as 2.
        field.scale = -metadata->getScale(status, i);
        field.length = metadata->getLength(status, i);
        field.charset = metadata->getCharSet(status, i);
        field.offset = metadata->getOffset(status, i);
        field.nullOffset = metadata->getNullOffset(status, i);
    }
    return fields;
}

bool isNull(const Field& field, const unsigned char* message) {
    return load<ISC_SHORT>(message, field.nullOffset) != 0;
}

// Only the indicator changes. The field's old bytes stay in the message, so they must not be read
// while the indicator says null.
void setNull(const Field& field, unsigned char* message, bool null) {
    store<ISC_SHORT>(message, field.nullOffset, null ? -1 : 0);
}

// The caller deals with null values first, through setNull, and with blobs through blobBytes: a
// blob type has no case here and ends in the default refusal.
void writeValue(const Field& field, unsigned char* message, const QVariant& value,
                const QString& charset, const QString& name, std::vector<TextCut>* cuts) {
    switch (field.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        storeText(field, message, value, charset, name, cuts);
        break;
    case SQL_SHORT:
        storeInteger<ISC_SHORT>(field, message, value, name);
        break;
    case SQL_LONG:
        storeInteger<ISC_LONG>(field, message, value, name);
        break;
    case SQL_INT64:
        storeInteger<ISC_INT64>(field, message, value, name);
        break;
    case SQL_FLOAT:
        store(message, field.offset, static_cast<float>(toDouble(value, name)));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        store(message, field.offset, toDouble(value, name));
        break;
    case SQL_TYPE_DATE:
        store(message, field.offset, encodeDate(toDate(value, name)));
        break;
    case SQL_TYPE_TIME:
        store(message, field.offset, encodeTime(toTime(value, name)));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime moment = toDateTime(value, name);
        store(message, field.offset,
              ISC_TIMESTAMP{encodeDate(moment.date()), encodeTime(moment.time())});
        break;
    }
    case SQL_BOOLEAN:
        store(message, field.offset, static_cast<FB_BOOLEAN>(value.toBool() ? 1 : 0));
        break;
    case SQL_NULL: // "? IS NULL": only the indicator travels
        break;
    default:
        refuse(name, QStringLiteral("TIPO DE CAMPO %1 NÃO SUPORTADO.").arg(field.type), "");
    }
    // Reached only when the conversion did not throw, so a refused value leaves the indicator as
    // it was. It also clears the null that a previous row may have set in the same buffer.
    setNull(field, message, false);
}

// Text given for a binary blob takes QVariant's own conversion to bytes, and only a text blob goes
// through the connection's charset. The result has no length limit here, since it is not stored in
// the message.
QByteArray blobBytes(const Field& field, const QVariant& value, const QString& charset,
                     const QString& name) {
    if (value.typeId() == QMetaType::QByteArray || field.isBinary()) {
        return value.toByteArray();
    }
    return textBytes(value, charset, name);
}

// Picks the C type from the field's type and copies the value out, so the result stays valid when
// the next fetch overwrites the buffer. The caller must have checked the null indicator, because a
// null field's bytes mean nothing.
QVariant readValue(const Field& field, const unsigned char* message) {
    const char* data = reinterpret_cast<const char*>(message + field.offset);
    switch (field.type) {
    case SQL_TEXT: {
        // Binary columns keep their full width, since a trailing byte equal to a blank may be
        // data.
        if (field.isBinary()) {
            return QByteArray(data, field.length);
        }
        // CHAR values come back without their trailing blanks, as FireDAC gives them: the
        // program compares flags such as "S" and codes padded by the column's width.
        qsizetype size = field.length;
        // "S" in a CHAR(5) comes back as one character, and a field of nothing but blanks as an
        // empty string, which is still not null.
        while (size > 0 && data[size - 1] == ' ') {
            --size;
        }
        return decodeLatin1(data, size);
    }
    case SQL_VARYING: {
        // The length prefix says how many bytes count. Trailing blanks of a VARCHAR were stored on
        // purpose and are kept.
        const auto size = load<ISC_USHORT>(message, field.offset);
        data += sizeof(ISC_USHORT);
        return field.isBinary() ? QVariant(QByteArray(data, size))
                                : QVariant(decodeLatin1(data, size));
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 units = field.type == SQL_SHORT  ? load<ISC_SHORT>(message, field.offset)
                             : field.type == SQL_LONG ? load<ISC_LONG>(message, field.offset)
                                                      : load<ISC_INT64>(message, field.offset);
        // A scaled column stays exact as a Decimal: 1250 units with scale 2 are 12.50. Scale 0
        // gives an int for the two smaller types and a qint64 for SQL_INT64, so the QVariant's
        // type depends on the column.
        if (field.scale > 0) {
            return QVariant::fromValue(Decimal(units, field.scale));
        }
        return field.type == SQL_INT64 ? QVariant(units) : QVariant(static_cast<int>(units));
    }
    case SQL_FLOAT:
        return static_cast<double>(load<float>(message, field.offset));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(message, field.offset);
    case SQL_TYPE_DATE:
        return decodeDate(load<ISC_DATE>(message, field.offset));
    case SQL_TYPE_TIME:
        return decodeTime(load<ISC_TIME>(message, field.offset));
    case SQL_TIMESTAMP: {
        const auto moment = load<ISC_TIMESTAMP>(message, field.offset);
        return QDateTime(decodeDate(moment.timestamp_date), decodeTime(moment.timestamp_time));
    }
    case SQL_BOOLEAN:
        return load<FB_BOOLEAN>(message, field.offset) != 0;
    case SQL_NULL:
        return {};
    default:
        throw Error(QStringLiteral("TIPO DE CAMPO %1 NÃO SUPORTADO.").arg(field.type));
    }
}

// The counterpart of blobBytes for bytes already fetched: a binary blob stays a QByteArray and a
// text blob becomes a string.
QVariant blobValue(const Field& field, const QByteArray& bytes) {
    if (field.isBinary()) {
        return bytes;
    }
    return decodeLatin1(bytes.constData(), bytes.size());
}

} // namespace db::fb
