/*
 * Both public imports pass their two codes to one shared routine, which writes a single CERTIDAO
 * row through a transaction unit on the management database. The routine first looks for a row
 * with the order's ID_PEDIDO and stops there if it finds one. Otherwise it copies the order's
 * columns, adds the fee amounts for the order's type and commits after the insert.
 */
#include "registers/import_rtd_pj.h"

#include "platform/text.h"
#include "registers/act_rows.h"
#include "registers/fee_table.h"

namespace registers {

namespace {

// The two registers differ only in the act type and the register's code.
void importar(ImportContext& context, const db::Dataset& pDataSet, const char* tpAto,
              const char* tipo) {
    db::RunTransaction::Unit unit(context.atos.de(context.gerencial));
    db::PreparedStatements& ato = unit.statements();
    // Only the presence of a row matters here; its number is not handed back to the order. The
    // unit is committed on this path too, before the early return.
    if (existingAct(ato, "CERTIDAO", "ID_PEDIDO", pDataSet)) {
        unit.commit();
        return;
    }

    const QDate dtPedido = dataDoRepasse(pDataSet);
    const QString tipoPedido = text(pDataSet, "DS_PD_DS_TIPO_PEDIDO_EXT");
    const Custas custas = context.custas.ler(context.local, tipoPedido);
    Values certidao;
    set(certidao, "ID_PEDIDO", value(pDataSet, "ID_PEDIDO"));
    set(certidao, "DT_PEDIDO", dtPedido);
    set(certidao, "TP_ATO", QString::fromLatin1(tpAto));
    set(certidao, "NATUREZA", tipoPedido);
    // Each component name doubles as a CERTIDAO column name, so a component added to
    // kComponentesCustas also needs a column of that name in this table.
    for (const char* component : kComponentesCustas)
        set(certidao, component, custas.valor(QString::fromLatin1(component)));
    set(certidao, "ID_CERP", value(pDataSet, "ID_CERP"));
    set(certidao, "DATA_ATO", value(pDataSet, "DT_ATO"));
    set(certidao, "LIVRO",
        QString::number(platform::TGeral::ExtrairInteiro(text(pDataSet, "NM_LIVRO"), 0)));
    set(certidao, "FL_INI", value(pDataSet, "NU_FOLHA"));
    set(certidao, "FL_FIM", value(pDataSet, "NU_FOLHA"));
    set(certidao, "NUM_ATO", value(pDataSet, "NU_ATO"));
    set(certidao, "REGISTRO", value(pDataSet, "NU_ATO_ORIGEM"));
    set(certidao, "REQUERENTE", value(pDataSet, "DS_REQUERENTE"));
    set(certidao, "CPF_CGC", value(pDataSet, "NU_CPF_CNPJ_BUSCA"));
    set(certidao, "OBS_ATO", value(pDataSet, "DS_OBS_ATO"));
    set(certidao, "NEGATIVA", QStringLiteral("N"));
    set(certidao, "TIPO", QString::fromLatin1(tipo));
    insert(ato, "CERTIDAO", certidao, context.cuts);
    unit.commit();
}

} // namespace

// The order is passed on as const, so it stays unchanged and the re-sending flag has nothing to
// decide.
void ImportarRTD(ImportContext& context, db::Dataset& pDataSet, bool /*pReenvio*/) {
    importar(context, pDataSet, "CTD", "TD");
}

void ImportarPJ(ImportContext& context, db::Dataset& pDataSet, bool /*pReenvio*/) {
    importar(context, pDataSet, "CPJ", "PJ");
}

} // namespace registers
