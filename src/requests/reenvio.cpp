#include "requests/reenvio.h"

#include "platform/dialogs.h"
#include "registers/cut_report.h"
#include "registers/import_claim.h"
#include "requests/consultation.h"

#include <QStringList>

namespace requests {

using namespace Qt::StringLiterals;

namespace {

QStringList colunasReenvio(const registers::ImportKind& kind) {
    const QString system = QString::fromUtf8(kind.system);
    // Each list ends with the dates the act's date falls back on when the transfer date is empty.
    if (system == u"RGI"_s)
        return {u"DT_PAGAMENTO"_s,     u"NU_RGI"_s,        u"DS_PD_DS_TIPO_PEDIDO_EXT"_s,
                u"DS_OBS_ATO"_s,       u"NM_LIVRO"_s,      u"NU_FOLHA"_s,
                u"DS_REQUERENTE"_s,    u"TP_LOGRADOURO"_s, u"DS_LOGRADOURO"_s,
                u"DS_COMPLEMENTO_A"_s, u"NU_NUMERO_A"_s,   u"DS_COMPLEMENTO_B"_s,
                u"NU_NUMERO_B"_s,      u"DS_BAIRRO"_s,     u"NU_LOGRADOURO"_s,
                u"ID_PEDIDO"_s,        u"ID_CERP"_s,       u"DT_REPASSE"_s,
                u"ATO_GRATUITO"_s,     u"DT_PEDIDO"_s};
    if (system == u"NOTAS"_s)
        return {u"ID_PEDIDO"_s,   u"DT_PEDIDO"_s,         u"DS_PD_DS_TIPO_PEDIDO_EXT"_s,
                u"ID_CERP"_s,     u"NU_FOLHA"_s,          u"NU_ATO"_s,
                u"NM_BUSCA"_s,    u"DS_REQUERENTE"_s,     u"NM_PAI"_s,
                u"NM_MAE"_s,      u"NU_CPF_CNPJ_BUSCA"_s, u"DS_OBS_ATO"_s,
                u"DT_REPASSE"_s,  u"NM_LIVRO"_s,          u"ATO_GRATUITO"_s,
                u"DT_PAGAMENTO"_s};
    if (system == u"PROTESTO"_s)
        return {u"DT_PAGAMENTO"_s,  u"DS_PD_DS_TIPO_PEDIDO_EXT"_s,
                u"NM_BUSCA"_s,      u"NU_CPF_CNPJ_BUSCA"_s,
                u"DS_REQUERENTE"_s, u"NU_CPF_CNPJ"_s,
                u"DS_OBS_ATO"_s,    u"ID_PEDIDO"_s,
                u"ID_CERP"_s,       u"DT_REPASSE"_s,
                u"ATO_GRATUITO"_s,  u"DT_PEDIDO"_s};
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
            u"DT_REPASSE"_s,
            u"DT_PEDIDO"_s};
}

// Each marked order in a local transaction of its own that holds its claim while its act is
// written, so that it is never written at two workstations at once.
void reenviarMarcados(registers::ImportContext& context, db::Dataset& eConsulta,
                      const QString& vMaquina, QStringList& reservados,
                      std::vector<registers::CorteDeTexto>& cortes) {
    TGeral::Processando(true, u"Aguarde..."_s);
    for (int row = 0; row < eConsulta.rowCount(); ++row) {
        if (!eConsulta.value(row, u"Check"_s).toBool())
            continue;
        const registers::ImportKind* kind =
            registers::findImportKind(eConsulta.value(row, u"DS_PD_TIPO_ATO_EXT"_s).toString());
        if (!kind)
            continue;
        db::Transaction pedido(context.local);
        db::Statement query(pedido, comandoReenvio(*kind));
        query.bind(u"ID_PEDIDO"_s, eConsulta.value(row, u"ID_PEDIDO"_s)).execute();
        db::Dataset cFree = db::Dataset::fromStatement(query);
        if (!cFree.first())
            continue;
        const QString idCerp = cFree.field(u"ID_CERP"_s).toString();
        if (!registers::ReservarPedido(pedido, idCerp, vMaquina)) {
            reservados << registers::avisoPedidoReservado(idCerp);
            continue;
        }
        context.cuts.clear();
        kind->import(context, cFree, true);
        pedido.commit();
        registers::juntarCortes(idCerp, context.cuts, cortes);
    }
}

} // namespace

QString comandoReenvio(const registers::ImportKind& kind) {
    return u"SELECT "_s + colunasReenvio(kind).join(u", "_s) +
           u" FROM PEDIDOS WHERE ID_PEDIDO = :ID_PEDIDO"_s;
}

bool Reenviar(registers::ImportContext& context, db::Dataset& eConsulta, const QString& vMaquina,
              const std::function<void(const QString&)>& registrarLog) {
    QStringList reservados;
    std::vector<registers::CorteDeTexto> cortes;
    auto avisos = [&] {
        for (const QString& aviso : reservados)
            TGeral::Aviso(aviso);
        registers::AvisarCortes(cortes, registrarLog);
    };
    try {
        reenviarMarcados(context, eConsulta, vMaquina, reservados, cortes);
    } catch (const std::exception& e) {
        TGeral::Processando(false);
        avisos();
        TGeral::Aviso(u"ERRO: "_s + QString::fromUtf8(e.what()));
        return false;
    }
    Marcar(eConsulta, false);
    TGeral::Processando(false);
    avisos();
    return true;
}

} // namespace requests
