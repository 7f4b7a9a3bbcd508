/*
 * Builds what the import tests run on: the databases, the fee rows and the order rows. SetUp
 * creates and connects the local database, a derived fixture then calls the use methods for the
 * register systems it needs, and context hands those connections to one import call. An order from
 * order() exists only as a dataset row; resendRow is the step that inserts it into PEDIDOS and
 * reads it back. Fee amounts come from one formula, so a test can compute what it expects.
 */
#include "import_fixture.h"

#include "db/local_schema.h"
#include "demo/standins.h"
#include "registers/fee_table.h"
#include "testkit/firebird.h"

namespace import_test {

db::ConnectionParams ImportTest::params(const char* file) const {
    return testkit::embeddedParams(dir.filePath(QString::fromLatin1(file)));
}

void ImportTest::SetUp() {
    // The file has to exist before local can attach to it, and both steps must name the same path.
    db::createLocalDatabase(params("local.fdb"));
    local.setParams(params("local.fdb"));
    local.connect();
}

void ImportTest::useGerencial() {
    standins::createManagement(params("gerencial.fdb"), standins::Rows::None);
    gerencial.setParams(params("gerencial.fdb"));
    gerencial.connect();
}

void ImportTest::useNotas() {
    standins::createNotas(params("notas.fdb"), standins::Rows::None);
    auto notas = params("notas.fdb");
    notas.charset = QString::fromLatin1(db::kCharsetNone); // as the connection check sets it
    systems.FDNotas.setParams(notas);
    systems.FDNotas.connect();
}

void ImportTest::useProtesto() {
    standins::createProtestoCentral(params("central.fdb"), standins::Rows::None);
    standins::createProtesto(params("protesto.fdb"), standins::Rows::None);
    systems.FDProtestoCentral.setParams(params("central.fdb"));
    systems.FDProtestoCentral.connect();
    systems.FDProtesto.setParams(params("protesto.fdb"));
    systems.FDProtesto.connect();
}

registers::ImportContext ImportTest::context() {
    // gerencial is passed even when useGerencial was not called; it is then a connection that was
    // never opened.
    return {local, gerencial, systems, officeCity, vAliquotaISS, false, {}};
}

double ImportTest::feeAmount(const char* component, double emolumentos, double valorSelo) {
    const QLatin1StringView name(component);
    if (name == QLatin1StringView("EMOLUMENTOS"))
        return emolumentos;
    if (name == QLatin1StringView("VALOR_SELO"))
        return valorSelo;
    // The amount follows the position in the list: index 0 gives 0.11, index 2 gives 0.33.
    for (std::size_t i = 0; i < registers::kComponentesCustas.size(); ++i)
        if (name == QLatin1StringView(registers::kComponentesCustas.at(i)))
            return 0.11 * static_cast<double>(i + 1);
    // An unknown name gives 0, so a misspelt component is compared with zero.
    return 0;
}

void ImportTest::addFee(const QString& descricao, double emolumentos, double valorSelo) {
    QStringList columns{QStringLiteral("ID_TABELA_CUSTAS"), QStringLiteral("ID_TIPO_PEDIDO"),
                        QStringLiteral("DESCRICAO")};
    // Row count plus one gives 1 on an empty table, and stays unique as long as no row is deleted.
    const int id = count(local, QStringLiteral("SELECT COUNT(*) FROM TABELA_CUSTAS")) + 1;
    QVariantMap values{{columns.at(0), id}, {columns.at(1), id}, {columns.at(2), descricao}};
    for (const char* component : registers::kComponentesCustas) {
        columns << QString::fromLatin1(component);
        values.insert(columns.last(), feeAmount(component, emolumentos, valorSelo));
    }
    // The template supplies the first colon and the separator the others: columns A and B give
    // "(A, B) VALUES (:A, :B)".
    local.execute(QStringLiteral("INSERT INTO TABELA_CUSTAS (%1) VALUES (:%2)")
                      .arg(columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :"))),
                  values);
}

db::Dataset ImportTest::order(const QVariantMap& values) {
    auto row = query(local, QStringLiteral("SELECT * FROM PEDIDOS"));
    row.append();
    row.setField(QStringLiteral("ID_PEDIDO"), ++nextPedido_);
    row.setField(
        QStringLiteral("ID_CERP"),
        QStringLiteral("00000000-0000-4000-8000-%1").arg(nextPedido_, 12, 10, QChar(u'0')));
    // Every order has at least its own date, which acts fall back on.
    row.setField(QStringLiteral("DT_PEDIDO"), QDate(2026, 3, 2));
    // Given values go in last, so they replace the defaults above, the date included.
    for (auto it = values.begin(); it != values.end(); ++it)
        row.setField(it.key(), it.value());
    return row;
}

// Inserts the full order, nulls included, then selects just the given columns, so the import sees
// no more than a re-send would.
db::Dataset ImportTest::resendRow(const db::Dataset& order, const QStringList& columns) {
    QStringList names;
    QVariantMap values;
    for (const QString& column : order.columns()) {
        names << column;
        values.insert(column, order.field(column));
    }
    local.execute(QStringLiteral("INSERT INTO PEDIDOS (%1) VALUES (:%2)")
                      .arg(names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :"))),
                  values);
    auto row = query(local,
                     QStringLiteral("SELECT %1 FROM PEDIDOS WHERE ID_PEDIDO = :ID")
                         .arg(columns.join(QStringLiteral(", "))),
                     {{QStringLiteral("ID"), order.field(QStringLiteral("ID_PEDIDO"))}});
    row.first();
    return row;
}

int ImportTest::count(db::Connection& connection, const QString& sql, const QVariantMap& params) {
    // Firebird names an unaliased COUNT(*) column COUNT, so the statement must not give it an
    // alias.
    return query(connection, sql, params).field(QStringLiteral("COUNT")).toInt();
}

} // namespace import_test
