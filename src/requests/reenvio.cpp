#include "requests/reenvio.h"

#include "platform/dialogs.h"
#include "requests/consultation.h"

#include <QStringList>

namespace requests {

using namespace Qt::StringLiterals;

namespace {

QStringList colunasReenvio(const registers::ImportKind& kind) {
    const QString system = QString::fromUtf8(kind.system);
    if (system == u"RGI"_s)
        return {u"DT_PAGAMENTO"_s,     u"NU_RGI"_s,        u"DS_PD_DS_TIPO_PEDIDO_EXT"_s,
                u"DS_OBS_ATO"_s,       u"NM_LIVRO"_s,      u"NU_FOLHA"_s,
                u"DS_REQUERENTE"_s,    u"TP_LOGRADOURO"_s, u"DS_LOGRADOURO"_s,
                u"DS_COMPLEMENTO_A"_s, u"NU_NUMERO_A"_s,   u"DS_COMPLEMENTO_B"_s,
                u"NU_NUMERO_B"_s,      u"DS_BAIRRO"_s,     u"NU_LOGRADOURO"_s,
                u"ID_PEDIDO"_s,        u"ID_CERP"_s,       u"DT_REPASSE"_s,
                u"ATO_GRATUITO"_s};
    if (system == u"NOTAS"_s)
        return {u"ID_PEDIDO"_s,  u"DT_PEDIDO"_s,         u"DS_PD_DS_TIPO_PEDIDO_EXT"_s,
                u"ID_CERP"_s,    u"NU_FOLHA"_s,          u"NU_ATO"_s,
                u"NM_BUSCA"_s,   u"DS_REQUERENTE"_s,     u"NM_PAI"_s,
                u"NM_MAE"_s,     u"NU_CPF_CNPJ_BUSCA"_s, u"DS_OBS_ATO"_s,
                u"DT_REPASSE"_s, u"NM_LIVRO"_s,          u"ATO_GRATUITO"_s};
    if (system == u"PROTESTO"_s)
        return {u"DT_PAGAMENTO"_s,  u"DS_PD_DS_TIPO_PEDIDO_EXT"_s,
                u"NM_BUSCA"_s,      u"NU_CPF_CNPJ_BUSCA"_s,
                u"DS_REQUERENTE"_s, u"NU_CPF_CNPJ"_s,
                u"DS_OBS_ATO"_s,    u"ID_PEDIDO"_s,
                u"ID_CERP"_s,       u"DT_REPASSE"_s,
                u"ATO_GRATUITO"_s};
    // The titles-and-documents and legal-entity registers share one statement.
    return {u"ID_PEDIDO"_s,
            u"DS_PD_DS_TIPO_PEDIDO_EXT"_s,
            u"ID_CERP"_s,
            u"DT_ATO"_s,
            u"NM_LIVRO"_s,
            u"NU_FOLHA"_s,
            u"NU_ATO"_s,
            u"NU_ATO_ORIGEM"_s,
            u"DT_PAGAMENTO"_s,
            u"DS_REQUERENTE"_s,
            u"NU_CPF_CNPJ_BUSCA"_s,
            u"DS_OBS_ATO"_s,
            u"DT_REPASSE"_s};
}

void reenviarMarcados(registers::ImportContext& context, db::Dataset& eConsulta) {
    db::Transaction transaction(context.local);
    TGeral::Processando(true, u"Aguarde..."_s);
    for (int row = 0; row < eConsulta.rowCount(); ++row) {
        if (!eConsulta.value(row, u"Check"_s).toBool())
            continue;
        const registers::ImportKind* kind =
            registers::findImportKind(eConsulta.value(row, u"DS_PD_TIPO_ATO_EXT"_s).toString());
        if (!kind)
            continue;
        db::Statement query(transaction, comandoReenvio(*kind));
        query.bind(u"ID_PEDIDO"_s, eConsulta.value(row, u"ID_PEDIDO"_s)).execute();
        db::Dataset cFree = db::Dataset::fromStatement(query);
        if (!cFree.first())
            continue;
        kind->import(context, cFree, true);
    }
    transaction.commit();
}

} // namespace

QString comandoReenvio(const registers::ImportKind& kind) {
    return u"SELECT "_s + colunasReenvio(kind).join(u", "_s) +
           u" FROM PEDIDOS WHERE ID_PEDIDO = :ID_PEDIDO"_s;
}

bool Reenviar(registers::ImportContext& context, db::Dataset& eConsulta) {
    try {
        reenviarMarcados(context, eConsulta);
    } catch (const std::exception& e) {
        TGeral::Processando(false);
        TGeral::Aviso(u"ERRO: "_s + QString::fromUtf8(e.what()));
        return false;
    }
    Marcar(eConsulta, false);
    TGeral::Processando(false);
    return true;
}

} // namespace requests
