#include "db/prepared_statements.h"

namespace db {

PreparedStatements::PreparedStatements(Transaction& transaction) : transaction_(transaction) {}

Transaction& PreparedStatements::transaction() const {
    return transaction_;
}

Statement& PreparedStatements::operator()(const QString& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end())
        return statements_.emplace(sql, Statement(transaction_, sql)).first->second;
    // As if new: a parameter left unbound is an error, not the last row's value, and the texts
    // cut for a row that failed are not reported with this one.
    found->second.clearBindings();
    found->second.takeTextCuts();
    return found->second;
}

RunTransaction::RunTransaction(Connection& connection) : transaction_(connection, false) {}

RunTransaction::Unit::Unit(RunTransaction& run) : run_(run) {
    run_.transaction_.start();
}

RunTransaction::Unit::~Unit() {
    try {
        run_.transaction_.rollback(); // does nothing once committed
    } catch (const Error&) {
        // The connection is gone: so is the transaction, and the failure that ended the unit
        // is already on its way.
    }
}

Transaction& RunTransaction::Unit::transaction() const {
    return run_.transaction_;
}

PreparedStatements& RunTransaction::Unit::statements() const {
    return run_.statements_;
}

void RunTransaction::Unit::commit() {
    run_.transaction_.commit();
}

std::optional<QVariant> scalar(PreparedStatements& statements, const QString& sql,
                               const QVariantMap& params) {
    return scalar(statements(sql), params);
}

} // namespace db
