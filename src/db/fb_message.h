#pragma once
// The fields of a Firebird message buffer and the conversions between them and QVariant.

#include "db/fb_api.h"
#include "db/firebird.h"

#include <QVariant>

#include <vector>

namespace db::fb {

inline constexpr unsigned kCharsetOctets = 1;

struct Field {
    unsigned type = 0; // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0; // digits after the decimal point
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;

    bool isBlob() const { return type == SQL_BLOB; }
    bool isBinary() const {
        return isBlob() ? subType != isc_blob_text : charset == kCharsetOctets;
    }
};

std::vector<Field> describeFields(Firebird::ThrowStatusWrapper* status,
                                  Firebird::IMessageMetadata* metadata);

// Null indicators of the message.
bool isNull(const Field& field, const unsigned char* message);
void setNull(const Field& field, unsigned char* message, bool null);

// Converts value to the field's type and writes it (not null). Blobs go through blobBytes.
// name (the parameter's) and charset only serve the error texts. A text longer than the field is
// refused, or, when cuts is given, cut to the field's width and recorded there.
void writeValue(const Field& field, unsigned char* message, const QVariant& value,
                const QString& charset, const QString& name, std::vector<TextCut>* cuts = nullptr);
// The bytes to store in a blob parameter: text in the connection's charset, QByteArray as is.
QByteArray blobBytes(const Field& field, const QVariant& value, const QString& charset,
                     const QString& name);

// The field's value (the field is not null, and not a blob).
QVariant readValue(const Field& field, const unsigned char* message);
QVariant blobValue(const Field& field, const QByteArray& bytes);

} // namespace db::fb
