/*
 * Defines the column layout of the in-memory order list and converts a record of the central into
 * one row of it. kColumns fixes both names and positions: newOrderList takes its columns from it,
 * and RowBuilder finds each cell through indexOf, so rows and list agree. orderRow fills the cells
 * and then runs mPedidosBeforePost to empty placeholder values. filterPaidOrFree works on the list
 * itself and hides rows by their status without removing them.
 */
#include "requests/order_list.h"

#include "central/order_status.h"
#include "db/date_range.h"
#include "db/error.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace requests {

using namespace Qt::StringLiterals;

namespace {

// The order of the entries is the order of the cells in a row; moving one moves its column in
// every list built here and in the import that copies by position.
constexpr OrderColumn kColumns[] = {
    {"ID_PEDIDO"_L1, 0},
    {"ID_ATO"_L1, 0},
    {"CD_ORIGEM"_L1, 10},
    {"DS_BAIRRO"_L1, 40},
    {"DS_COMPLEMENTO_A"_L1, 20},
    {"DS_COMPLEMENTO_B"_L1, 20},
    {"DS_LOGRADOURO"_L1, 80},
    {"DS_OBS_ATO"_L1, 100},
    {"DS_PD_DS_TIPO_DOC_EXT"_L1, 30},
    {"DS_PD_DS_TIPO_PEDIDO_EXT"_L1, 60},
    {"DS_PD_FINALIDADE_EXT"_L1, 60},
    {"DS_PD_STATUS_PEDIDO_EXT"_L1, 30},
    {"DS_PD_TIPO_ATO_EXT"_L1, 20},
    {"DS_REQUERENTE"_L1, 100},
    {"DT_ATO"_L1, 0},
    {"HR_ATO"_L1, 0},
    {"DT_PEDIDO"_L1, 0},
    {"HR_PEDIDO"_L1, 0},
    {"DT_SLA"_L1, 0},
    {"HR_SLA"_L1, 0},
    {"DT_STATUS"_L1, 0},
    {"HR_STATUS"_L1, 0},
    {"DT_SINCRONIA"_L1, 0},
    {"HR_SINCRONIA"_L1, 0},
    {"ID_CERP"_L1, 36},
    {"ID_CERP_ORIGINAL"_L1, 36},
    {"ID_PD_TIPO_ATO"_L1, 0},
    {"ID_REQUISICAO"_L1, 0},
    {"ID_SERVICO"_L1, 0},
    {"NM_BUSCA"_L1, 100},
    {"NM_LIVRO"_L1, 10},
    {"NM_MAE"_L1, 100},
    {"NM_NATUREZA_ATO"_L1, 100},
    {"NM_PAI"_L1, 100},
    {"NU_ATO_ORIGEM"_L1, 0},
    {"NU_RGI"_L1, 50},
    {"NU_ALEATORIO_ORIGINAL"_L1, 3},
    {"NU_ATO"_L1, 10},
    {"NU_CPF_CNPJ"_L1, 18},
    {"NU_CPF_CNPJ_BUSCA"_L1, 18},
    {"NU_FOLHA"_L1, 10},
    {"NU_LOGRADOURO"_L1, 80},
    {"NU_NUMERO_A"_L1, 5},
    {"NU_NUMERO_B"_L1, 5},
    {"NU_REQUISICAO"_L1, 20},
    {"NU_PEDIDO"_L1, 20},
    {"NU_SELO_ORIGINAL"_L1, 20},
    {"NU_VALOR_TOTAL"_L1, 0},
    {"TP_LOGRADOURO"_L1, 10},
    {"EXIGENCIA"_L1, 1},
    {"DT_PAGAMENTO"_L1, 0},
    {"HR_PAGAMENTO"_L1, 0},
    {"DT_REPASSE"_L1, 0},
    {"HR_REPASSE"_L1, 0},
    {"DS_COMPLEMENTO_C"_L1, 20},
    {"DS_COMPLEMENTO_D"_L1, 20},
    {"DS_COMPLEMENTO_E"_L1, 20},
    {"DS_COMPLEMENTO_F"_L1, 20},
    {"NU_NUMERO_C"_L1, 5},
    {"NU_NUMERO_D"_L1, 5},
    {"NU_NUMERO_E"_L1, 5},
    {"NU_NUMERO_F"_L1, 5},
    {"ATO_GRATUITO"_L1, 1},
};

// Gives the cell position of a column, from a map built once on the first call. An unknown name
// gives -1, which is no valid cell, so the names callers pass must stand in kColumns.
int indexOf(QLatin1StringView name) {
    static const QHash<QLatin1StringView, int> positions = [] {
        QHash<QLatin1StringView, int> map;
        for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
            map.insert(kColumns[i].name, i);
        return map;
    }();
    return positions.value(name, -1);
}

// The pairs that mPedidosBeforePost looks at, in its order.
constexpr QLatin1StringView kMoments[][2] = {
    {"DT_ATO"_L1, "HR_ATO"_L1},         {"DT_PEDIDO"_L1, "HR_PEDIDO"_L1},
    {"DT_SLA"_L1, "HR_SLA"_L1},         {"DT_PAGAMENTO"_L1, "HR_PAGAMENTO"_L1},
    {"DT_REPASSE"_L1, "HR_REPASSE"_L1}, {"DT_STATUS"_L1, "HR_STATUS"_L1},
};

// The list keeps every text whole, whatever its column's width: an over-long value never stops
// the listing, and the import cuts it to its column with a warning.
class RowBuilder {
public:
    // The row starts with one empty cell per column, so a column never set stays empty. The record
    // is kept by reference and must outlive the builder.
    explicit RowBuilder(const central::Pedido& pedido)
        : pedido_(pedido), row_(static_cast<qsizetype>(std::size(kColumns))) {}

    void set(QLatin1StringView column, const QVariant& value) { row_[indexOf(column)] = value; }
    void text(QLatin1StringView column, const QString& value) { set(column, value); }
    void moment(QLatin1StringView date, QLatin1StringView time,
                const std::optional<QDateTime>& value) {
        // An absent moment leaves both cells empty, with no error.
        if (value) {
            // Checked before either cell is set. The exception ends the whole listing, and names
            // the column, order number and CERP so the order can be found.
            if (!db::storableDate(value->date())) {
                throw db::Error(u"O CAMPO %1 DO PEDIDO Nº %2 (CERP %3) TRAZ A DATA %4, QUE O BANCO "
                                u"DE DADOS NÃO "
                                u"GUARDA."_s.arg(date, QString::number(pedido_.nu_requisicao()),
                                                 pedido_.id_cerp(), value->toString(Qt::ISODate)));
            }
            set(date, value->date());
            set(time, value->time());
        }
    }
    // Moves the row out, so the builder is not to be used afterwards.
    db::Dataset::Row take() { return std::move(row_); }

private:
    const central::Pedido& pedido_;
    db::Dataset::Row row_;
};

} // namespace

std::span<const OrderColumn> orderColumns() {
    return kColumns;
}

db::Dataset newOrderList() {
    QStringList names;
    for (const auto& column : kColumns)
        names << QString(column.name);
    return db::Dataset(names);
}

db::Dataset::Row orderRow(const central::Pedido& p, int position, const QDateTime& now) {
    RowBuilder r(p);
    // Here this is the zero-based place in the central's answer: the first order gets 0.
    r.set("ID_PEDIDO"_L1, position);
    r.text("CD_ORIGEM"_L1, p.cd_origem());
    r.text("DS_BAIRRO"_L1, p.ds_bairro());
    r.text("DS_COMPLEMENTO_A"_L1, p.ds_complemento_a());
    r.text("DS_COMPLEMENTO_B"_L1, p.ds_complemento_b());
    r.text("DS_LOGRADOURO"_L1, p.ds_logradouro());
    r.text("DS_OBS_ATO"_L1, p.ds_obs_ato());
    r.text("DS_PD_DS_TIPO_DOC_EXT"_L1, p.ds_pd_ds_tipo_doc_ext());
    r.text("DS_PD_DS_TIPO_PEDIDO_EXT"_L1, p.ds_pd_ds_tipo_pedido_ext());
    r.text("DS_PD_FINALIDADE_EXT"_L1, p.ds_pd_finalidade_ext());
    r.text("DS_PD_STATUS_PEDIDO_EXT"_L1, p.ds_pd_status_pedido_ext());
    r.text("DS_PD_TIPO_ATO_EXT"_L1, p.ds_pd_tipo_ato_ext());
    r.text("DS_REQUERENTE"_L1, p.ds_requerente());
    r.moment("DT_ATO"_L1, "HR_ATO"_L1, p.dt_ato());
    r.moment("DT_PEDIDO"_L1, "HR_PEDIDO"_L1, p.dt_pedido());
    r.moment("DT_SLA"_L1, "HR_SLA"_L1, p.dt_sla());
    r.moment("DT_STATUS"_L1, "HR_STATUS"_L1, p.dt_status());
    // The moment handed in by the caller, not one sent by the central.
    r.moment("DT_SINCRONIA"_L1, "HR_SINCRONIA"_L1, now);
    r.text("ID_CERP"_L1, p.id_cerp());
    r.text("ID_CERP_ORIGINAL"_L1, p.id_cerp_original());
    r.set("ID_PD_TIPO_ATO"_L1, p.id_pd_tipo_ato());
    r.set("ID_REQUISICAO"_L1, p.id_requisicao());
    r.set("ID_SERVICO"_L1, p.id_servico());
    r.text("NM_BUSCA"_L1, p.nm_busca());
    r.text("NM_LIVRO"_L1, p.nm_livro());
    r.text("NM_MAE"_L1, p.nm_mae());
    r.text("NM_NATUREZA_ATO"_L1, p.nm_natureza_ato());
    r.text("NM_PAI"_L1, p.nm_pai());
    r.text("NU_RGI"_L1, p.nu_rgi());
    r.text("NU_ALEATORIO_ORIGINAL"_L1, p.nu_aleatorio_original());
    r.text("NU_ATO"_L1, p.nu_ato());
    r.text("NU_CPF_CNPJ"_L1, p.nu_cpf_cnpj());
    r.text("NU_CPF_CNPJ_BUSCA"_L1, p.nu_cpf_cnpj_busca());
    r.text("NU_FOLHA"_L1, p.nu_folha());
    r.text("NU_LOGRADOURO"_L1, p.nu_logradouro());
    r.text("NU_NUMERO_A"_L1, p.nu_numero_a());
    r.text("NU_NUMERO_B"_L1, p.nu_numero_b());
    // The number goes in as text, as the column has a text width of 20.
    r.text("NU_REQUISICAO"_L1, QString::number(p.nu_requisicao()));
    r.text("NU_PEDIDO"_L1, QString::number(p.nu_pedido()));
    r.text("NU_SELO_ORIGINAL"_L1, p.nu_selo_original());
    // An absent total becomes 0.00, and any other is brought to two decimal places, so the cell is
    // never empty.
    r.set("NU_VALOR_TOTAL"_L1,
          QVariant::fromValue(p.nu_valor_total().value_or(db::Decimal(0, 2)).rescaled(2)));
    r.text("TP_LOGRADOURO"_L1, p.tp_logradouro());
    r.moment("DT_PAGAMENTO"_L1, "HR_PAGAMENTO"_L1, p.dt_pagamento());
    r.moment("DT_REPASSE"_L1, "HR_REPASSE"_L1, p.dt_repasse());
    // PEDIDOS marks a free act with "S"; the imports charge nothing for it.
    r.text("ATO_GRATUITO"_L1,
           p.ds_pd_status_pedido_ext() == central::kStatusAtoGratuito ? u"S"_s : u"N"_s);
    auto row = r.take();
    // Run last, because it looks at the cells filled above.
    mPedidosBeforePost(row);
    return row;
}

void mPedidosBeforePost(db::Dataset::Row& row) {
    static const QDate emptyDate(1899, 12, 31);
    for (const auto& [date, time] : kMoments) {
        auto& day = row[indexOf(date)];
        // An empty cell reads as an invalid date, which differs from emptyDate and is left alone.
        // For 31/12/1899 the time goes too, since it means nothing without its date. The
        // comparison is on the day alone.
        if (day.toDate() == emptyDate) {
            day = QVariant();
            row[indexOf(time)] = QVariant();
        }
    }
    auto& origin = row[indexOf("NU_ATO_ORIGEM"_L1)];
    // toInt also gives 0 for text that is not a number, so such a value is emptied as well.
    if (origin.isNull() || origin.toInt() == 0)
        origin = QVariant();
}

void filterPaidOrFree(db::Dataset& mPedidos) {
    // The position is found once and captured by value, because the filter is kept by the list and
    // runs after this function has returned.
    const int status = mPedidos.columnIndex(u"DS_PD_STATUS_PEDIDO_EXT"_s);
    mPedidos.setFilter([status](const db::Dataset& list, int row) {
        const QString value = list.value(row, status).toString();
        return value == central::kStatusPagamentoRealizado || value == central::kStatusAtoGratuito;
    });
}

} // namespace requests
