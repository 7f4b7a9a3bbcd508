/*
 * Queries Firebird's RDB$ system tables and returns what it finds as lists of text that tests can
 * compare directly. The two column functions share one query, and typeText turns its numeric codes
 * into DDL words; the table, generator and generator value functions all go through column().
 * Every call opens its own transaction on a connection that must already be open, so changes
 * another connection has not committed stay invisible.
 */
#include "schema_probe.h"

namespace standins_test {

namespace {

constexpr int kIso8859_1 = 21;

// NUMERIC is stored in an integer type with a nonzero subtype and a negative scale: type 16,
// subtype 1, precision 18, scale -2 gives "NUMERIC(18,2)", while subtype 0 gives "BIGINT".
QString typeText(int type, int subType, int precision, int scale, int length) {
    const auto numeric = [&] {
        return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(-scale);
    };
    switch (type) {
    case 7:
        return subType == 0 ? QStringLiteral("SMALLINT") : numeric();
    case 8:
        return subType == 0 ? QStringLiteral("INTEGER") : numeric();
    case 16:
        return subType == 0 ? QStringLiteral("BIGINT") : numeric();
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 14:
        return QStringLiteral("CHAR(%1)").arg(length);
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(length);
    case 261:
        return subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB");
    // An unlisted code stays visible in the result, so a comparison fails with the code in its
    // message.
    default:
        return QStringLiteral("TYPE %1").arg(type);
    }
}

// The column's name and position come from RF, its type from the field definition it points to in
// F.
const QString kColumnsSql = QStringLiteral(
    "SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_PRECISION, "
    "F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID "
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "WHERE RF.RDB$RELATION_NAME = :TABELA ORDER BY RF.RDB$FIELD_POSITION");

} // namespace

QStringList columns(db::Connection& connection, const QString& table) {
    db::Transaction transaction(connection);
    db::Statement statement(transaction, kColumnsSql);
    statement.bind(QStringLiteral("TABELA"), table).execute();
    QStringList result;
    while (statement.next())
        result << statement.value(0).toString().trimmed() + u' ' +
                      typeText(statement.value(1).toInt(), statement.value(2).toInt(),
                               statement.value(3).toInt(), statement.value(4).toInt(),
                               statement.value(5).toInt());
    return result;
}

QStringList columnsNotInLatin1(db::Connection& connection, const QString& table) {
    db::Transaction transaction(connection);
    db::Statement statement(transaction, kColumnsSql);
    statement.bind(QStringLiteral("TABELA"), table).execute();
    QStringList result;
    while (statement.next()) {
        const int type = statement.value(1).toInt();
        // CHAR, VARCHAR and text BLOBs are checked; numbers, dates and binary BLOBs are passed
        // over.
        const bool text =
            type == 14 || type == 37 || (type == 261 && statement.value(2).toInt() == 1);
        if (text && statement.value(6).toInt() != kIso8859_1)
            result << statement.value(0).toString().trimmed();
    }
    return result;
}

// Trimming removes the blank padding of system names, but also strips blanks at either end of
// ordinary data.
QStringList column(db::Connection& connection, const QString& sql) {
    db::Transaction transaction(connection);
    db::Statement statement(transaction, sql);
    statement.execute();
    QStringList result;
    while (statement.next())
        result << statement.value(0).toString().trimmed();
    return result;
}

// A null system flag counts as a user table; views are left out by their stored definition.
QStringList tables(db::Connection& connection) {
    return column(connection,
                  QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                 "ORDER BY 1"));
}

QStringList generators(db::Connection& connection) {
    return column(connection, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
}

// A step of 0 reads the generator without advancing it. An identifier cannot be a bound parameter,
// so the name becomes part of the SQL.
qint64 generatorValue(db::Connection& connection, const QString& generator) {
    // The name comes from the test's own table of expectations.
    return column(connection,
                  QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator))
        .front()
        .toLongLong();
}

} // namespace standins_test
