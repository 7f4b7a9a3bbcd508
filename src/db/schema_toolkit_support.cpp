/*
 * Runs reads in a transaction opened and committed within the call, and builds the errors that the
 * schema operations raise. If a query fails, its error leaves before the commit.
 */
#include "db/schema_toolkit_support.h"

namespace db::toolkit {

std::optional<QVariant> firstValue(Connection& connection, const QString& sql,
                                   const QVariantMap& params) {
    Transaction transaction(connection);
    auto value = scalar(transaction, sql, params);
    transaction.commit();
    return value;
}

QStringList textColumn(Connection& connection, const QString& sql, const QVariantMap& params) {
    Transaction transaction(connection);
    // Filled inside the block and returned after it, so the statement is gone before the commit.
    QStringList texts;
    {
        Statement statement(transaction, sql);
        statement.bindAll(params);
        statement.execute();
        while (statement.next())
            texts << statement.value(0).toString().trimmed();
    }
    transaction.commit();
    return texts;
}

Error failure(const QString& text, const Error& cause) {
    return Error(text, cause.iscCode(), cause.sqlState());
}

// The cause's text goes last, so a wrapped error nests: its own heading and method follow the
// outer "Mensagem:".
Error methodFailure(const QString& heading, const QString& name, const QString& method,
                    const Error& cause) {
    return failure(heading + name + QStringLiteral("\rMétodo: GR.") + method +
                       QStringLiteral("\rMensagem: ") + cause.text(),
                   cause);
}

} // namespace db::toolkit
