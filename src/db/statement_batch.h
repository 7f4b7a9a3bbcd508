#pragma once
// Statements with parameters gathered and sent together as one EXECUTE BLOCK: one round trip for
// a run of rows instead of one per row. A block is sent when its parameters would pass what one
// message may carry, and by flush(); each distinct block is prepared once for the transaction.

#include "db/prepared_statements.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace db {

class StatementBatch {
public:
    struct Parameter {
        QString type; // as declared in the block: INTEGER, VARCHAR(100), DATE…
        QVariant value;
    };

    explicit StatementBatch(PreparedStatements& statements) : statements_(statements) {}
    StatementBatch(const StatementBatch&) = delete;
    StatementBatch& operator=(const StatementBatch&) = delete;

    // `sql` names its parameters %1, %2… in the order of `parameters`.
    void add(const QString& sql, const std::vector<Parameter>& parameters);
    // Sends what was gathered.
    void flush();

private:
    PreparedStatements& statements_;
    QStringList header_;
    QStringList body_;
    QVariantMap values_;
    qsizetype bytes_ = 0;
};

} // namespace db
