#pragma once
// Reading an order's columns and writing an act's rows into a register-system database. An act
// (its row, its fee lines and its amounts) is written whole in one transaction of its register
// database and committed by its import, so no failure ever leaves half an act behind.

#include "db/dataset.h"
#include "db/firebird.h"
#include "db/prepared_statements.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace registers {

// An act's row: its columns in the order they are set, with their values.
using Values = std::vector<std::pair<QString, QVariant>>;

void set(Values& values, const char* column, QVariant value);

// The order's column on its current row.
QVariant value(const db::Dataset& order, const char* column);
QString text(const db::Dataset& order, const char* column);

// The date an act, its fees and its delivery are reckoned from: the order's transfer date, or,
// when the central left it empty, its payment date, else the order's own date. Raises a
// db::Error (a fault of the order's data) when the order has none of them.
QDate dataDoRepasse(const db::Dataset& order);

// Inserts the row into the table (our own name) in the act's transaction. A text longer than its
// column goes in cut to the column and is recorded in cuts.
void insert(db::PreparedStatements& act, const char* table, const Values& values,
            std::vector<db::TextCut>& cuts);

// The act the register table already holds for the order: the identifier (idColumn) of a row
// carrying the order's ID_CERP. ID_PEDIDO never identifies an act: the local numbering starts
// again after a database reset or a restored backup, so another order's act may carry the same
// number, and a row without a CERP is no order's act. A found act whose ID_PEDIDO is not the
// order's (its order stored again under a new number after a failure) is pointed at the order's
// row in the act's transaction; the caller commits it.
std::optional<QVariant> existingAct(db::PreparedStatements& act, const char* table,
                                    const char* idColumn, const db::Dataset& order);

// Whether the query (our own SQL with one parameter) returns a row.
bool exists(db::PreparedStatements& transaction, const QString& sql, const QString& param,
            const QVariant& parameterValue);

} // namespace registers
