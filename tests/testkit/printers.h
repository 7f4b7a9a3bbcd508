#pragma once
// Readable GoogleTest output for Qt values: failed EXPECT_EQ on QString or QVariant shows the
// text, not bytes. Include it in tests that compare such values.

#include "db/decimal.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << "QByteArray(" << bytes.size() << " bytes: " << bytes.left(32).toHex().toStdString()
         << (bytes.size() > 32 ? "...)" : ")");
}

inline void PrintTo(const QVariant& value, std::ostream* out) {
    if (!value.isValid() || value.isNull()) {
        *out << "QVariant(null)";
    } else if (value.metaType() == QMetaType::fromType<db::Decimal>()) {
        *out << "Decimal(" << value.value<db::Decimal>().toString().toStdString() << ')';
    } else if (value.typeId() == QMetaType::QByteArray) {
        PrintTo(value.toByteArray(), out);
    } else {
        const QString text = value.toString();
        *out << value.typeName() << '(' << text.left(60).toStdString()
             << (text.size() > 60 ? "...)" : ")");
    }
}
