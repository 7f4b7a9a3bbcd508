#include "registers/act_rows.h"

#include <QStringList>
#include <QVariantMap>

namespace registers {

void set(Values& values, const char* column, QVariant value) {
    values.emplace_back(QString::fromLatin1(column), std::move(value));
}

QVariant value(const db::Dataset& order, const char* column) {
    return order.field(QString::fromLatin1(column));
}

QString text(const db::Dataset& order, const char* column) {
    return value(order, column).toString();
}

void insert(db::Connection& connection, const char* table, const Values& values) {
    QStringList columns;
    QVariantMap params;
    for (const auto& [column, columnValue] : values) {
        columns << column;
        params.insert(column, columnValue);
    }
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                           .arg(QString::fromLatin1(table), columns.join(QStringLiteral(", ")),
                                columns.join(QStringLiteral(", :"))),
                       params);
}

bool exists(db::Connection& connection, const QString& sql, const QString& param,
            const QVariant& parameterValue) {
    db::Transaction read(connection);
    const bool found = db::scalar(read, sql, {{param, parameterValue}}).has_value();
    read.commit();
    return found;
}

} // namespace registers
