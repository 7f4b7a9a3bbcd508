#pragma once
// Reading an order's columns and writing an act's rows into a register-system database. Each row
// is inserted and committed on its own, as the register systems expect of us.

#include "db/dataset.h"
#include "db/firebird.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace registers {

// An act's row: its columns in the order they are set, with their values.
using Values = std::vector<std::pair<QString, QVariant>>;

void set(Values& values, const char* column, QVariant value);

// The order's column on its current row.
QVariant value(const db::Dataset& order, const char* column);
QString text(const db::Dataset& order, const char* column);

// Inserts the row into the table (our own name) and commits it at once.
void insert(db::Connection& connection, const char* table, const Values& values);

// Whether the query (our own SQL with one parameter) returns a row.
bool exists(db::Connection& connection, const QString& sql, const QString& param,
            const QVariant& parameterValue);

} // namespace registers
