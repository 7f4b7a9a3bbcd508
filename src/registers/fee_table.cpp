/*
 * Reads, calculates and stores the fee rows of TABELA_CUSTAS. Imports take a copy of the amounts
 * through CustasLidas, which calls LerCustas once per description and keeps the result. Editing
 * works on a dataset's current row instead: CalcularCustas or SomarCustas changes its fields, and
 * GravarTabelaCustas writes them to the table. kComponentesCustas drives the copy, the update and
 * the insert, so these agree on the columns.
 */
#include "registers/fee_table.h"

#include "db/decimal.h"
#include "db/error.h"
#include "db/schema_toolkit.h"
#include "platform/text.h"
#include "registers/fee_rates.h"

#include <QStringList>

namespace registers {

namespace {

QString column(const char* name) {
    return QString::fromLatin1(name);
}

double amount(const db::Dataset& row, const char* name) {
    return valorCusta(row.field(column(name)));
}

void setAmount(db::Dataset& row, const char* name, double value) {
    row.setField(column(name), value);
}

const QString kSelectByDescricao =
    QStringLiteral("SELECT * FROM TABELA_CUSTAS WHERE DESCRICAO = :DESCRICAO");

// The sum of the eleven amounts that make up TOTAL, in the order the office adds them.
double soma(const db::Dataset& row) {
    // The names are written out rather than taken from kComponentesCustas, so a component added
    // there must be added here too or TOTAL will miss it. Empty fields count as 0.
    return amount(row, "FETJ") + amount(row, "EMOLUMENTOS") + amount(row, "FUNDPERJ") +
           amount(row, "FUNPERJ") + amount(row, "FUNARPEN") + amount(row, "PMCMV") +
           amount(row, "FUNPGALERJ") + amount(row, "FUNPGT") + amount(row, "FUNDAC_PGUERJ") +
           amount(row, "ISS") + amount(row, "VALOR_SELO");
}

} // namespace

double valorCusta(const QVariant& value) {
    if (value.isNull())
        return 0;
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>().toDouble();
    return value.toDouble();
}

// A name's position in kComponentesCustas is also the position of its amount in valores_. The
// match is exact, and an unknown name raises instead of reading as 0.
double Custas::valor(const QString& componente) const {
    for (std::size_t i = 0; i < kComponentesCustas.size(); ++i)
        if (componente == QLatin1StringView(kComponentesCustas.at(i)))
            return valores_.at(i);
    throw db::Error(QStringLiteral("COMPONENTE DE CUSTAS DESCONHECIDO: %1").arg(componente));
}

Custas LerCustas(db::Connection& local, const QString& descricao) {
    const auto rows = AbrirTabelaCustas(local, descricao);
    Custas custas;
    custas.encontrada = !rows.eof();
    // Without a row valores_ keeps its initial zeros; encontrada is what tells this from a row
    // whose amounts are all 0.
    if (custas.encontrada)
        for (std::size_t i = 0; i < kComponentesCustas.size(); ++i)
            custas.valores_.at(i) = amount(rows, kComponentesCustas.at(i));
    return custas;
}

// A missing row is cached as well, and later changes to a row already read are not seen. The
// returned reference stays valid while other descriptions are added, because std::map does not
// move its elements.
const Custas& CustasLidas::ler(db::Connection& local, const QString& descricao) {
    auto found = lidas_.find(descricao);
    if (found == lidas_.end())
        found = lidas_.emplace(descricao, LerCustas(local, descricao)).first;
    return found->second;
}

db::Dataset AbrirTabelaCustas(db::Connection& local, const QString& descricao) {
    return db::query(local, kSelectByDescricao, {{QStringLiteral("DESCRICAO"), descricao}});
}

void CalcularCustas(db::Dataset& row, const QDate& data, double aliquotaIss) {
    const double e = amount(row, "EMOLUMENTOS");
    setAmount(row, "FETJ", registers::TGeral::CalcularFetj(e));
    setAmount(row, "FUNDPERJ", registers::TGeral::CalcularFundperj(data, e));
    setAmount(row, "FUNPERJ", registers::TGeral::CalcularFunperj(data, e));
    setAmount(row, "FUNARPEN", registers::TGeral::CalcularFunarpen(data, e));
    setAmount(row, "PMCMV", registers::TGeral::CalcularPmcmv(e));
    setAmount(row, "FUNPGALERJ", registers::TGeral::CalcularFunpgalerj(data, e));
    setAmount(row, "FUNPGT", registers::TGeral::CalcularFunpgt(data, e));
    setAmount(row, "FUNDAC_PGUERJ", registers::TGeral::CalcularFundacPguerj(data, e));
    // The rate counts in whole percent: 2.5 % is charged as 2 %.
    const double taxa = platform::TGeral::Truncar(2, aliquotaIss / 100);
    // With aliquotaIss 2.5 and emoluments of 150.55, taxa is 0.02 and ISS is 3.011 cut to 3.01.
    setAmount(row, "ISS", platform::TGeral::Truncar(2, e * taxa));
    // Comes last because soma reads the new surcharges back from the row.
    setAmount(row, "TOTAL", soma(row));
}

void SomarCustas(db::Dataset& row) {
    setAmount(row, "TOTAL", soma(row));
}

// The columns not named here may stay null; soma reads them as 0 all the same.
void eTabCustasBeforePost(db::Dataset& row) {
    for (const char* name :
         {"EMOLUMENTOS", "FETJ", "FUNDPERJ", "FUNPERJ", "FUNARPEN", "PMCMV", "ISS", "TOTAL"})
        if (row.field(column(name)).isNull())
            setAmount(row, name, 0);
}

void GravarTabelaCustas(db::Connection& local, db::Dataset& row) {
    // Runs before the parameters are collected, so the zeros it fills in reach the table too.
    eTabCustasBeforePost(row);
    QStringList assignments;
    QVariantMap params;
    for (const char* name : kComponentesCustas) {
        // Both marks take the same name, giving for instance ISS=:ISS.
        assignments << QStringLiteral("%1=:%1").arg(column(name));
        params.insert(column(name), row.field(column(name)));
    }
    for (const char* name : {"ID_TABELA_CUSTAS", "ID_TIPO_PEDIDO", "DESCRICAO"})
        params.insert(column(name), row.field(column(name)));
    local.execute(QStringLiteral("UPDATE TABELA_CUSTAS SET ID_TIPO_PEDIDO=:ID_TIPO_PEDIDO, "
                                 "DESCRICAO=:DESCRICAO, %1 WHERE "
                                 "ID_TABELA_CUSTAS=:ID_TABELA_CUSTAS")
                      .arg(assignments.join(QStringLiteral(", "))),
                  params);
}

db::Dataset CriarTabelaCustas(db::Connection& local, int idTipoPedido, const QString& descricao) {
    const int id = db::TGeral::ProximoId(QStringLiteral("ID_TABELA_CUSTAS"), local);
    QStringList names{QStringLiteral("ID_TABELA_CUSTAS"), QStringLiteral("ID_TIPO_PEDIDO"),
                      QStringLiteral("DESCRICAO")};
    QVariantMap params{{names.at(0), id}, {names.at(1), idTipoPedido}, {names.at(2), descricao}};
    for (const char* name : kComponentesCustas) {
        names << column(name);
        params.insert(column(name), 0.0);
    }
    // Joining with a comma and colon after the leading colon turns the same list into parameters,
    // in column order: (A, B) VALUES (:A, :B).
    local.execute(QStringLiteral("INSERT INTO TABELA_CUSTAS (%1) VALUES (:%2)")
                      .arg(names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :"))),
                  params);
    return db::query(local,
                     QStringLiteral("SELECT * FROM TABELA_CUSTAS WHERE ID_TABELA_CUSTAS = :ID"),
                     {{QStringLiteral("ID"), id}});
}

void ReCalcularTabelas(db::Connection& local, double aliquotaIss, const QDate& pData) {
    auto rows = db::query(
        local, QStringLiteral("SELECT * FROM TABELA_CUSTAS ORDER BY ID_TABELA_CUSTAS"), {});
    for (bool more = rows.first(); more; more = rows.next()) {
        // Each row is committed before the next is calculated, so a failure part-way leaves
        // earlier rows with new amounts and later ones with the old. EMOLUMENTOS is never changed
        // here, so a repeat with the same date and rate gives the same amounts.
        CalcularCustas(rows, pData, aliquotaIss);
        GravarTabelaCustas(local, rows);
    }
}

} // namespace registers
