#pragma once
// Reads a database's shape back from the system tables, in the words of its DDL.

#include "db/firebird.h"

#include <QString>
#include <QStringList>

namespace standins_test {

// "NAME TYPE" of every column of the table in its order, with the type written as in DDL:
// "VARCHAR(100)", "CHAR(1)", "INTEGER", "NUMERIC(18,2)", "DOUBLE PRECISION", "DATE",
// "BLOB SUB_TYPE TEXT". Empty when the table does not exist.
QStringList columns(db::Connection& connection, const QString& table);
// Text columns of the table whose character set is not ISO8859_1.
QStringList columnsNotInLatin1(db::Connection& connection, const QString& table);
// User tables and generators, sorted.
QStringList tables(db::Connection& connection);
QStringList generators(db::Connection& connection);
// Current value of a generator.
qint64 generatorValue(db::Connection& connection, const QString& generator);
// The first column of every row of the query, as text.
QStringList column(db::Connection& connection, const QString& sql);

} // namespace standins_test
