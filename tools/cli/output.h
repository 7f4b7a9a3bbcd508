#pragma once
// What a command prints on standard output: a plain table for people, or one JSON document for
// scripts (objects keyed by column names; dates "yyyy-MM-dd", times "HH:mm:ss", amounts as numbers,
// empty values null).

#include "db/dataset.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace cli {

struct Column {
    QString name;   // the dataset's column
    QString header; // its title in the table
};

// A value for people: dates "dd/MM/yyyy", times "HH:mm:ss", amounts "1.234,50".
QString displayText(const QVariant& value);
QJsonValue jsonValue(const QVariant& value);

// The given rows of a dataset (positions in its view), in a dataset of the same columns.
db::Dataset rowsAt(const db::Dataset& rows, const QList<int>& positions);

// The rows the dataset shows, every column but those left out, as JSON objects.
QJsonArray jsonRows(const db::Dataset& rows, const QStringList& leftOut = {});
// The rows the dataset shows as a table of the given columns, one line per row.
QString table(const db::Dataset& rows, const QList<Column>& columns);
// The order columns `names` with the titles the order windows give them.
QList<Column> orderColumns(const QStringList& names);
// Label and value pairs, one per line, labels aligned.
QString pairs(const QList<std::pair<QString, QString>>& lines);

// Text in UTF-8 on the stream, flushed at once so that messages and data keep their order.
void writeText(std::FILE* stream, const QString& text);
void printOut(const QString& text);
// A message of the command line itself, on standard error like the windows' messages.
void printMessage(const QString& text);
void printJson(const QJsonValue& document);

} // namespace cli
