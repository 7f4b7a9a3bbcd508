/*
 * Turns dataset values into text for people or JSON for scripts and writes the result to a
 * standard stream. Both converters test for null first, then for the decimal type, then for the
 * built-in types, and the table and JSON builders call them cell by cell. Output is built whole in
 * memory before one writer encodes and flushes it, data to standard output and messages to
 * standard error.
 */
#include "output.h"

#include "db/decimal.h"
#include "platform/locale.h"
#include "requests/order_columns.h"

#include <QDate>
#include <QJsonDocument>
#include <QTime>

#include <algorithm>
#include <cstdio>

namespace cli {

using namespace Qt::StringLiterals;

QString displayText(const QVariant& value) {
    if (value.isNull())
        return {};
    // Decimal is a custom type with no constant to switch on, so its metatype is compared before
    // the switch.
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return platform::formatAmount(value.value<db::Decimal>().toDouble());
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(u"dd/MM/yyyy"_s);
    case QMetaType::QTime:
        return value.toTime().toString(u"HH:mm:ss"_s);
    case QMetaType::Double:
        return platform::formatAmount(value.toDouble());
    default:
        return value.toString();
    }
}

QJsonValue jsonValue(const QVariant& value) {
    if (value.isNull())
        return QJsonValue::Null;
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>().toDouble();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(u"HH:mm:ss"_s);
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    default: {
        // An empty text is no value, as the windows show it: null, as the README promises.
        const QString text = value.toString();
        return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
    }
    }
}

// Rows are copied in the order of `positions`, so a repeated position gives a repeated row.
db::Dataset rowsAt(const db::Dataset& rows, const QList<int>& positions) {
    db::Dataset chosen(rows.columns());
    for (int row : positions) {
        db::Dataset::Row values;
        for (int column = 0; column < rows.columns().size(); ++column)
            values << rows.value(row, column);
        chosen.append(values);
    }
    return chosen;
}

QJsonArray jsonRows(const db::Dataset& rows, const QStringList& leftOut) {
    QJsonArray array;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QJsonObject object;
        // QJsonObject keeps its keys sorted, so the column order does not reach the output.
        for (int column = 0; column < rows.columns().size(); ++column) {
            const QString& name = rows.columns().at(column);
            if (!leftOut.contains(name))
                object.insert(name, jsonValue(rows.value(row, column)));
        }
        array.append(object);
    }
    return array;
}

namespace {

// Pads every cell but the last, so no line ends in padding. With a first width of 5, "ab" and "x"
// give "ab", three blanks, the two of the separator, then "x".
QString line(const QStringList& cells, const QList<qsizetype>& widths) {
    QStringList padded;
    for (qsizetype i = 0; i < cells.size(); ++i)
        padded << (i + 1 < cells.size() ? cells[i].leftJustified(widths[i]) : cells[i]);
    return padded.join(u"  "_s) + u"\n"_s;
}

} // namespace

QList<Column> orderColumns(const QStringList& names) {
    QList<Column> columns;
    for (const QString& name : names)
        columns.append({name, requests::columnTitle(name)});
    return columns;
}

// Works in two passes: the header line is printed first but needs the widest text of each column,
// so all cells are converted before any line is built.
QString table(const db::Dataset& rows, const QList<Column>& columns) {
    QList<QStringList> cells;
    QStringList headers;
    QList<qsizetype> widths;
    for (const Column& column : columns) {
        headers << column.header;
        widths << column.header.size();
    }
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList texts;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            texts << displayText(rows.value(row, columns[i].name));
            widths[i] = std::max(widths[i], texts.last().size());
        }
        cells << texts;
    }
    QString text = line(headers, widths);
    for (const QStringList& texts : cells)
        text += line(texts, widths);
    return text;
}

QString pairs(const QList<std::pair<QString, QString>>& lines) {
    qsizetype width = 0;
    for (const auto& [label, value] : lines)
        width = std::max(width, label.size());
    QString text;
    // The 2 makes room for the colon and one blank: with labels of 8 and 5 characters, both values
    // start after 10.
    for (const auto& [label, value] : lines)
        text += (label + u":"_s).leftJustified(width + 2) + value + u"\n"_s;
    return text;
}

void writeText(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The length is that of the encoded bytes, not of the text: "não" has 3 characters but 4
    // bytes.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void printOut(const QString& text) {
    writeText(stdout, text);
}

void printMessage(const QString& text) {
    writeText(stderr, text + u"\n"_s);
}

void printJson(const QJsonValue& document) {
    // A document's top level is an array or an object; toObject() turns any other value, such as a
    // number, into an empty object.
    const QJsonDocument json =
        document.isArray() ? QJsonDocument(document.toArray()) : QJsonDocument(document.toObject());
    writeText(stdout, QString::fromUtf8(json.toJson(QJsonDocument::Indented)));
}

} // namespace cli
