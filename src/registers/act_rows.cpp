/*
 * Reads values from an order's current row and writes act rows through the prepared statements it
 * is handed. A row is gathered column by column with set, and insert turns it into one statement;
 * existingAct finds a row already written for the same order and corrects its link. Nothing here
 * commits, so changes stand or fall with the caller's transaction.
 */
#include "registers/act_rows.h"

#include <QStringList>
#include <QVariantMap>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// SQLSTATE "invalid datetime format": the order's data is at fault.
constexpr auto kNoDate = "22008";

} // namespace

void set(Values& values, const char* column, QVariant value) {
    values.emplace_back(QString::fromLatin1(column), std::move(value));
}

QVariant value(const db::Dataset& order, const char* column) {
    return order.field(QString::fromLatin1(column));
}

QString text(const db::Dataset& order, const char* column) {
    return value(order, column).toString();
}

QDate dataDoRepasse(const db::Dataset& order) {
    // The first valid date wins: with DT_REPASSE null and DT_PAGAMENTO on 5 March, the result is 5
    // March whatever DT_PEDIDO holds.
    for (const char* column : {"DT_REPASSE", "DT_PAGAMENTO", "DT_PEDIDO"}) {
        if (order.columnIndex(QString::fromLatin1(column)) < 0)
            continue; // a re-send reads only the columns of its kind
        const QDate date = value(order, column).toDate();
        if (date.isValid())
            return date;
    }
    throw db::Error(u"O PEDIDO NÃO TEM DATA DE REPASSE, DE PAGAMENTO NEM DO PEDIDO."_s, 0,
                    QString::fromLatin1(kNoDate));
}

void insert(db::PreparedStatements& act, const char* table, const Values& values,
            std::vector<db::TextCut>& cuts) {
    QStringList columns;
    QVariantMap params;
    // A column may be set only once per row: a second entry would repeat its name in the list,
    // while the map keeps a single value.
    for (const auto& [column, columnValue] : values) {
        columns << column;
        params.insert(column, columnValue);
    }
    // Column names double as parameter names: A and B give "(A, B) VALUES (:A, :B)", the first
    // colon coming from the pattern and the others from the join. Names enter the SQL as plain
    // text, so they must be the program's own.
    db::Statement& statement = act(u"INSERT INTO %1 (%2) VALUES (:%3)"_s.arg(
        QString::fromLatin1(table), columns.join(u", "_s), columns.join(u", :"_s)));
    statement.cutLongTexts(true);
    statement.bindAll(params);
    statement.execute();
    for (auto& cut : statement.takeTextCuts()) {
        // The table's name in front keeps cuts from several inserts apart in the one list.
        cut.parameter = QString::fromLatin1(table) + u'.' + cut.parameter;
        cuts.push_back(std::move(cut));
    }
}

std::optional<QVariant> existingAct(db::PreparedStatements& act, const char* table,
                                    const char* idColumn, const db::Dataset& order) {
    const QString tableName = QString::fromLatin1(table);
    const QVariant idCerp = value(order, "ID_CERP");
    db::Statement& select =
        act(u"SELECT FIRST 1 %1, ID_PEDIDO FROM %2 WHERE ID_CERP = :ID_CERP"_s.arg(
            QString::fromLatin1(idColumn), tableName));
    // A null ID_CERP finds nothing, since equality with null is not true in SQL.
    select.bind(u"ID_CERP"_s, idCerp);
    select.execute();
    if (!select.next()) {
        select.close();
        return std::nullopt;
    }
    // Both values are taken out before the select is closed and the update may run.
    const QVariant found = select.value(0);
    const QVariant idPedido = select.value(1);
    select.close();
    const QVariant ownIdPedido = value(order, "ID_PEDIDO");
    // Null is tested by itself because toLongLong would turn it into 0.
    if (idPedido.isNull() || idPedido.toLongLong() != ownIdPedido.toLongLong()) {
        // The update goes by ID_CERP, so it reaches every row with that value, though only the
        // first was read.
        db::Statement& relink =
            act(u"UPDATE %1 SET ID_PEDIDO = :ID_PEDIDO WHERE ID_CERP = :ID_CERP"_s.arg(tableName));
        relink.bindAll({{u"ID_PEDIDO"_s, ownIdPedido}, {u"ID_CERP"_s, idCerp}});
        relink.execute();
    }
    return found;
}

bool exists(db::PreparedStatements& transaction, const QString& sql, const QString& param,
            const QVariant& parameterValue) {
    return db::scalar(transaction, sql, {{param, parameterValue}}).has_value();
}

} // namespace registers
