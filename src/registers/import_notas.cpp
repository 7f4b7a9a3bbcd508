/*
 * Writes the certificate and its possible fee line in one unit on the notary connection, so either
 * both are kept or neither is. An act found for the order ends the import early; otherwise date,
 * type and fees are worked out first, then the identifiers are drawn and the rows inserted. On the
 * "Importar" path the act's number goes back through the ID_ATO field of pDataSet, from which
 * importOrder stores it in PEDIDOS.
 */
#include "registers/import_notas.h"

#include "db/schema_toolkit.h"
#include "platform/text.h"
#include "registers/act_rows.h"
#include "registers/fee_table.h"

namespace registers {

// An unknown type is not refused: "Certidão de escritura", with a small e, gives "RT" and not
// "RE".
QString TipoAtoNotas(const QString& tipoPedido) {
    if (tipoPedido == QStringLiteral("Certidão de Escritura") ||
        tipoPedido == QStringLiteral("Visto - Certidão de Escritura"))
        return QStringLiteral("RE");
    if (tipoPedido == QStringLiteral("Certidão de Procuração") ||
        tipoPedido == QStringLiteral("Visto - Certidão de Procuração"))
        return QStringLiteral("RP");
    return QStringLiteral("RT");
}

void ImportarNotas(ImportContext& context, db::Dataset& pDataSet, bool pReenvio) {
    auto& notas = context.systems.FDNotas;
    db::RunTransaction::Unit unit(context.atos.de(notas));
    db::PreparedStatements& ato = unit.statements();
    // A run stopped after the act was committed but before PEDIDOS was lands here when repeated:
    // the order is linked to the existing act. A re-send leaves pDataSet unchanged.
    if (const auto existing = existingAct(ato, "CERTIDAO", "ID_ATO", pDataSet)) {
        unit.commit();
        if (!pReenvio)
            pDataSet.setField(QStringLiteral("ID_ATO"), *existing);
        return;
    }

    // This date, not the order's own DT_PEDIDO field, is what goes into the certificate's
    // DT_PEDIDO.
    const QDate dtPedido = dataDoRepasse(pDataSet);
    const QString tipoPedido = text(pDataSet, "DS_PD_DS_TIPO_PEDIDO_EXT");
    // Only an exact "N" is charged; "S", an empty value or anything else makes the certificate
    // free.
    const bool charged = text(pDataSet, "ATO_GRATUITO") == QStringLiteral("N");
    const QString livro =
        QString::number(platform::TGeral::ExtrairInteiro(text(pDataSet, "NM_LIVRO"), 0));
    // Read from the local database before an identifier is drawn, so a failure here leaves no row
    // to undo.
    const Custas custas = context.custas.ler(context.local, tipoPedido);

    const int idAto = db::TGeral::ProximoId(QStringLiteral("ID_ATO"), ato);
    Values certidao;
    set(certidao, "ID_ATO", idAto);
    set(certidao, "ID_PEDIDO", value(pDataSet, "ID_PEDIDO"));
    set(certidao, "DT_PEDIDO", dtPedido);
    set(certidao, "TP_ATO", TipoAtoNotas(tipoPedido));
    // A free certificate gets 0.0 in each fee column rather than leaving it unset.
    for (const char* component : kComponentesCustas)
        set(certidao, component, charged ? custas.valor(QString::fromLatin1(component)) : 0.0);
    set(certidao, "ID_CERP", value(pDataSet, "ID_CERP"));
    set(certidao, "LIVRO", livro);
    set(certidao, "FL_INI", value(pDataSet, "NU_FOLHA"));
    set(certidao, "FL_FIM", value(pDataSet, "NU_FOLHA"));
    set(certidao, "NUM_ATO", value(pDataSet, "NU_ATO"));
    set(certidao, "NOME_BUSCA", value(pDataSet, "NM_BUSCA"));
    set(certidao, "REQUERENTE", value(pDataSet, "DS_REQUERENTE"));
    set(certidao, "PAI", value(pDataSet, "NM_PAI"));
    set(certidao, "MAE", value(pDataSet, "NM_MAE"));
    set(certidao, "CPF_CGC", value(pDataSet, "NU_CPF_CNPJ_BUSCA"));
    set(certidao, "OBS_ATO", value(pDataSet, "DS_OBS_ATO"));
    set(certidao, "ELETRONICA", QStringLiteral("S"));
    // Texts cut to fit are added to context.cuts, which importOrder clears before the import and
    // reports after it.
    insert(ato, "CERTIDAO", certidao, context.cuts);

    // A free certificate has no fee line.
    if (charged && !exists(ato, QStringLiteral("SELECT ID_CUSTA FROM CUSTAS WHERE ID_ATO=:ID_ATO"),
                           QStringLiteral("ID_ATO"), idAto)) {
        // The line carries the emoluments alone; the other components stay in CERTIDAO. As the
        // quantity is 1, VALOR and TOTAL are equal: emoluments of 50.00 give 50.00 in both.
        const double emolumentos = custas.valor(QStringLiteral("EMOLUMENTOS"));
        Values line;
        set(line, "ID_CUSTA", db::TGeral::ProximoId(QStringLiteral("ID_CUSTA"), ato));
        set(line, "ID_ATO", idAto);
        set(line, "TABELA", QStringLiteral("16"));
        set(line, "ITEM", QStringLiteral("2"));
        set(line, "SUBITEM", QStringLiteral("*"));
        set(line, "QUANTIDADE", QStringLiteral("1"));
        set(line, "VALOR", emolumentos);
        set(line, "DESCRICAO", QStringLiteral("CERTIDÃO ELETRÔNICA"));
        set(line, "TOTAL", emolumentos);
        insert(ato, "CUSTAS", line, context.cuts);
    }
    unit.commit();

    // Set only after the commit, so pDataSet never names an act that was undone.
    if (!pReenvio)
        pDataSet.setField(QStringLiteral("ID_ATO"), idAto);
}

} // namespace registers
