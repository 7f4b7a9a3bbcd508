/*
 * Reads the Firebird system tables and turns each row into one line of text, so that comparing two
 * schemas becomes comparing two string lists. Both fingerprints go through lines(), which prints
 * the column aliases of the query along with the values. Renaming an alias or reordering a select
 * list therefore changes the text, and both sides must be taken with the same code.
 */
#include "testkit/schema_fingerprint.h"

namespace testkit {

namespace {

using namespace Qt::StringLiterals;

// Runs the query in a transaction of its own and gives one line per row, its NAME=value fields in
// select order, such as "TIPO=37 TAMANHO=60 PRECISAO=-".
QStringList lines(db::Connection& connection, const QString& sql) {
    db::Transaction transaction(connection);
    db::Statement statement(transaction, sql);
    statement.execute();
    QStringList result;
    while (statement.next()) {
        QStringList fields;
        for (int c = 0; c < static_cast<int>(statement.columns().size()); ++c) {
            const QVariant value = statement.value(c);
            // A null prints as "-" and an empty text as nothing after the equals sign, so the two
            // stay distinguishable. Trimming drops blanks and line breaks around the value.
            fields << statement.columns().at(static_cast<size_t>(c)).name + u'=' +
                          (value.isNull() ? u"-"_s : value.toString().trimmed());
        }
        result << fields.join(u' ');
    }
    return result;
}

} // namespace

// A column's own null flag, default and collation win over those of its domain: a null flag unset
// on the column but 1 in the domain gives NOT_NULL=1, and unset in both gives 0. Only the system
// flag filters the relations, so columns of user views are listed too.
QStringList columnFingerprint(db::Connection& connection) {
    // Width in characters; precision only where it means something (exact numerics), and
    // character set and collation only for text (an integer turned into text carries over
    // its old, meaningless values otherwise).
    return lines(
        connection,
        u"SELECT TRIM(R.RDB$RELATION_NAME) AS TABELA, RF.RDB$FIELD_POSITION AS POSICAO, "
        u"TRIM(RF.RDB$FIELD_NAME) AS CAMPO, F.RDB$FIELD_TYPE AS TIPO, "
        u"F.RDB$FIELD_SUB_TYPE AS SUBTIPO, "
        u"IIF(F.RDB$FIELD_TYPE IN (14, 37), F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) AS "
        u"TAMANHO, F.RDB$FIELD_SCALE AS ESCALA, "
        u"IIF(F.RDB$FIELD_SCALE < 0, F.RDB$FIELD_PRECISION, NULL) AS PRECISAO, "
        u"IIF(F.RDB$FIELD_TYPE IN (14, 37) OR (F.RDB$FIELD_TYPE = 261 AND "
        u"F.RDB$FIELD_SUB_TYPE = 1), F.RDB$CHARACTER_SET_ID, NULL) AS CHARSET, "
        u"IIF(F.RDB$FIELD_TYPE IN (14, 37), COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0), "
        u"NULL) AS COLACAO, "
        u"COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NOT_NULL, "
        u"CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(200)) AS PADRAO "
        u"FROM RDB$RELATIONS R "
        u"JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
        u"JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        u"WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
        u"ORDER BY R.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"_s);
}

// NOT NULL constraints are skipped because columnFingerprint() already reports nullability.
// Constraint and index names are part of the lines, so the same key under another name counts as a
// difference.
QStringList keyFingerprint(db::Connection& connection) {
    QStringList result = lines(
        connection,
        u"SELECT TRIM(C.RDB$RELATION_NAME) AS TABELA, TRIM(C.RDB$CONSTRAINT_TYPE) AS RESTRICAO, "
        u"TRIM(C.RDB$CONSTRAINT_NAME) AS NOME, TRIM(C.RDB$INDEX_NAME) AS INDICE "
        u"FROM RDB$RELATION_CONSTRAINTS C "
        u"JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = C.RDB$RELATION_NAME "
        u"WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND C.RDB$CONSTRAINT_TYPE <> 'NOT NULL'"_s);
    // An index has one segment row per column; grouping folds them into one line with the names
    // joined by commas. A constraint's columns are found here, through the INDICE value both lines
    // share.
    result << lines(connection,
                    u"SELECT TRIM(I.RDB$RELATION_NAME) AS TABELA, TRIM(I.RDB$INDEX_NAME) AS "
                    u"INDICE, COALESCE(I.RDB$UNIQUE_FLAG, 0) AS UNICO, "
                    u"COALESCE(I.RDB$INDEX_INACTIVE, 0) AS INATIVO, "
                    u"CAST(LIST(TRIM(S.RDB$FIELD_NAME), ',') AS VARCHAR(500)) AS CAMPOS "
                    u"FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S "
                    u"ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                    u"WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
                    u"GROUP BY I.RDB$RELATION_NAME, I.RDB$INDEX_NAME, I.RDB$UNIQUE_FLAG, "
                    u"I.RDB$INDEX_INACTIVE"_s);
    result << lines(connection, u"SELECT TRIM(RDB$GENERATOR_NAME) AS GENERATOR FROM "
                                u"RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    // None of the three queries has an ORDER BY, so the server may return rows in any order;
    // sorting makes equal schemas give equal lists.
    result.sort();
    return result;
}

} // namespace testkit
