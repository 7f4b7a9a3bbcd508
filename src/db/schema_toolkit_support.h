#pragma once
// What the schema toolkit's operations share: queries run on their own, and its error texts.

#include "db/error.h"
#include "db/firebird.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace db::toolkit {

// The first row's first column, or nullopt without rows; in a transaction of its own.
std::optional<QVariant> firstValue(Connection& connection, const QString& sql,
                                   const QVariantMap& params = {});
// The first column of every row, trimmed; in a transaction of its own.
QStringList textColumn(Connection& connection, const QString& sql, const QVariantMap& params = {});

// The error to raise: the operation's text, keeping the cause's ISC code and SQLSTATE.
Error failure(const QString& text, const Error& cause);
// "<heading><name>\rMétodo: GR.<method>\rMensagem: <cause>".
Error methodFailure(const QString& heading, const QString& name, const QString& method,
                    const Error& cause);

} // namespace db::toolkit
