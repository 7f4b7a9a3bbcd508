/*
 * Tells whether a column, table, generator, index or primary key exists by querying the system
 * tables. Each check passes its SQL and names to anyRow, which runs them through firstValue in a
 * transaction of its own and asks only whether a row came back. A name in the wrong case therefore
 * gives false, not an error. The statement that a caller runs on the answer belongs to a later
 * transaction.
 */
#include "db/schema_lookup.h"

#include "db/schema_toolkit_support.h"

namespace db::toolkit {

namespace {

bool anyRow(Connection& connection, const QString& sql, const QVariantMap& params) {
    return firstValue(connection, sql, params).has_value();
}

} // namespace

bool columnExists(Connection& connection, const QString& column, const QString& table) {
    return anyRow(connection,
                  QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS "
                                 "WHERE RDB$FIELD_NAME = :CAMPO AND RDB$RELATION_NAME = :TABELA"),
                  {{QStringLiteral("CAMPO"), column}, {QStringLiteral("TABELA"), table}});
}

// RDB$RELATIONS lists views beside tables, so the name of a view gives true as well.
bool tableExists(Connection& connection, const QString& table) {
    return anyRow(connection,
                  QStringLiteral("SELECT CAST(RDB$RELATION_NAME AS VARCHAR(100)) AS TABELA "
                                 "FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA"),
                  {{QStringLiteral("TABELA"), table}});
}

bool generatorExists(Connection& connection, const QString& generator) {
    return anyRow(connection,
                  QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                 "WHERE RDB$GENERATOR_NAME = :NOME"),
                  {{QStringLiteral("NOME"), generator}});
}

bool indexExists(Connection& connection, const QString& index) {
    return anyRow(
        connection,
        QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOME"),
        {{QStringLiteral("NOME"), index}});
}

// The join gives one row per key column, so a key on two columns yields two rows and still counts
// once. A key under another name gives false, even though the table can have no second one.
bool primaryKeyExists(Connection& connection, const QString& table, const QString& constraint) {
    return anyRow(connection,
                  QStringLiteral("SELECT CAST(S.RDB$FIELD_NAME AS VARCHAR(100)) "
                                 "FROM RDB$RELATION_CONSTRAINTS C, RDB$INDEX_SEGMENTS S "
                                 "WHERE C.RDB$RELATION_NAME = :TABELA "
                                 "AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                 "AND C.RDB$CONSTRAINT_NAME = :NOME "
                                 "AND S.RDB$INDEX_NAME = C.RDB$INDEX_NAME"),
                  {{QStringLiteral("TABELA"), table}, {QStringLiteral("NOME"), constraint}});
}

} // namespace db::toolkit
