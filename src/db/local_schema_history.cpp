/*
 * Rebuilds an older local schema by replaying its history: the version 1 script first, then the
 * change section of each later version in ascending order. A section is cut out of the one
 * embedded history text by its heading line and split into statements. Domain placeholders in a
 * statement are resolved against the database being built, just before it runs.
 */
#include "db/local_schema_history.h"

#include "db/schema_toolkit.h"
#include "db/sql_script.h"

#include <QRegularExpression>

namespace db {

extern const char* const kLocalSchemaV1Sql;      // generated from sql/local_schema_v1.sql
extern const char* const kLocalSchemaHistorySql; // generated from sql/local_schema_history.sql

namespace {

// The statements of the section that brings a database to the version.
QStringList changesTo(int version) {
    const QString history = QString::fromUtf8(kLocalSchemaHistorySql);
    static const QRegularExpression heading(QStringLiteral("^-- version (\\d+)$"),
                                            QRegularExpression::MultilineOption);
    auto match = heading.globalMatch(history);
    while (match.hasNext()) {
        const auto found = match.next();
        if (found.captured(1).toInt() != version)
            continue;
        // The section runs from the end of its heading to the start of the next one, or to the end
        // of the text for the last.
        const qsizetype start = found.capturedEnd();
        const auto next = heading.match(history, start);
        const qsizetype end = next.hasMatch() ? next.capturedStart() : history.size();
        return splitSqlScript(history.sliced(start, end - start));
    }
    throw Error(QStringLiteral("NÃO HÁ ALTERAÇÕES REGISTRADAS PARA A VERSÃO %1 DO BANCO LOCAL.")
                    .arg(version));
}

// "{TABLE.COLUMN}" becomes the generated name of that column's domain.
QString withDomains(QString statement, Connection& connection) {
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\.(\\w+)\\}"));
    // Each replacement shifts the text, so the search starts afresh instead of reusing old
    // offsets.
    for (auto found = placeholder.match(statement); found.hasMatch();
         found = placeholder.match(statement)) {
        const QString domain =
            db::TGeral::DominioDoCampo(found.captured(1), found.captured(2), connection);
        if (domain.isEmpty())
            throw Error(QStringLiteral("CAMPO INEXISTENTE: ") + found.captured(0));
        statement.replace(found.capturedStart(), found.capturedLength(), domain);
    }
    return statement;
}

} // namespace

void buildOlderLocalSchema(Connection& connection, int version) {
    for (const QString& statement : splitSqlScript(QString::fromUtf8(kLocalSchemaV1Sql)))
        connection.execute(statement);
    // Version 3 runs sections 2 and 3; version 1 runs none. Placeholders wait until the earlier
    // statements have run, because they can name a column that one of those created.
    for (int reached = 2; reached <= version; ++reached)
        for (const QString& statement : changesTo(reached))
            connection.execute(withDomains(statement, connection));
}

} // namespace db
