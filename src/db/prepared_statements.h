#pragma once
// The statements of a transaction that a run starts and commits again for each of its rows (an
// order, an act), each prepared on its first use and kept for the run. A prepare is a round trip
// to the server and a compilation there: a run of a thousand orders then pays it once, not a
// thousand times. A statement taken again comes as if new: no bindings, no texts cut.

#include "db/firebird.h"

#include <QString>
#include <QVariantMap>

#include <map>
#include <optional>

namespace db {

class PreparedStatements {
public:
    explicit PreparedStatements(Transaction& transaction);

    Transaction& transaction() const;
    // The statement of this SQL, prepared now when the run has not used it yet.
    Statement& operator()(const QString& sql);

private:
    Transaction& transaction_;
    std::map<QString, Statement> statements_;
};

// A transaction that a run starts again for each unit of its work, and the run's statements on it.
class RunTransaction {
public:
    explicit RunTransaction(Connection& connection);
    RunTransaction(const RunTransaction&) = delete;
    RunTransaction& operator=(const RunTransaction&) = delete;

    // One unit of the run's work: starts the transaction; rolls it back unless committed, so a
    // failure leaves nothing of the unit behind.
    class Unit {
    public:
        explicit Unit(RunTransaction& run);
        ~Unit();
        Unit(const Unit&) = delete;
        Unit& operator=(const Unit&) = delete;

        Transaction& transaction() const;
        PreparedStatements& statements() const;
        void commit();

    private:
        RunTransaction& run_;
    };

private:
    Transaction transaction_;
    PreparedStatements statements_{transaction_};
};

// db::scalar with the run's statement.
std::optional<QVariant> scalar(PreparedStatements& statements, const QString& sql,
                               const QVariantMap& params = {});

} // namespace db
