#pragma once
// Named parameters: ":NAME" in our statements, "?" for Firebird.

#include <QString>
#include <QStringList>

#include <vector>

namespace db::fb {

struct NamedSql {
    QString sql;             // the statement with each :NAME replaced by ?
    QStringList names;       // each name once, as first written (names match case-insensitively)
    std::vector<int> marker; // for each ?, in order, the index of its name
};

// Colons inside string literals, quoted identifiers and comments are text. DDL (CREATE, ALTER,
// RECREATE) takes no parameters, and in PSQL bodies ":X" is a local variable, so those statements
// pass unchanged; an EXECUTE BLOCK takes parameters only in its header, before AS.
NamedSql parseNamedParameters(const QString& sql);

} // namespace db::fb
