#pragma once
// A workstation for the tests about several workstations: its own attachments, through the
// Firebird server, to the local, management and register databases kept in one folder, and the
// import of one listed order as "Importar" does it.

#include "platform/scripted_interaction.h"
#include "registers/import_claim.h"
#include "registers/import_dispatch.h"
#include "testkit/firebird.h"
#include "testkit/recording_central.h"

#include <QDir>

namespace workstation_test {

using namespace Qt::StringLiterals;

inline db::Connection attach(const testkit::ServerAccount& server, const QDir& folder,
                             const QString& file) {
    auto params = testkit::serverParams(server, folder.filePath(file));
    if (file == u"notas.fdb"_s)
        params.charset = QString::fromLatin1(db::kCharsetNone);
    db::Connection connection(params);
    connection.connect();
    return connection;
}

class Station {
public:
    Station(const testkit::ServerAccount& server, const QDir& folder, QString maquina)
        : maquina_(std::move(maquina)), local_(attach(server, folder, u"local.fdb"_s)),
          gerencial_(attach(server, folder, u"gerencial.fdb"_s)) {
        systems_.FDRGI = attach(server, folder, u"rgi.fdb"_s);
        systems_.FDNotas = attach(server, folder, u"notas.fdb"_s);
        systems_.FDProtesto = attach(server, folder, u"protesto.fdb"_s);
        systems_.FDProtestoCentral = attach(server, folder, u"central.fdb"_s);
    }

    // Imports the order listed alone, `central` standing for the central; "imported", "left"
    // (another workstation holds it) or "failed " and the messages shown.
    QString importar(const QString& kind, const QString& idCerp,
                     testkit::RecordingCentral& central) {
        platform::ScriptedInteraction ui;
        platform::ScopedInteraction seam(ui);
        auto mPedidos = listing(kind, idCerp);
        registers::ImportContext context{local_, gerencial_, systems_, gServentia_, 0.05, true, {}};
        const registers::DispatchInput input{
            local_,   context,          {u"s:/rgi"_s, u"s:/notas"_s, u"s:/protesto"_s, u"S"_s},
            maquina_, central.source(), account_,
            {}};
        if (registers::ImportarPedidos(mPedidos, input))
            return u"imported"_s;
        const QStringList messages = ui.messageTexts();
        if (messages == QStringList{registers::avisoPedidoReservado(idCerp)})
            return u"left"_s;
        return u"failed "_s + messages.join(u" / "_s);
    }

private:
    db::Dataset listing(const QString& kind, const QString& idCerp) {
        db::Transaction read(local_);
        db::Statement columns(read, u"SELECT * FROM PEDIDOS WHERE 1 = 0"_s);
        columns.execute();
        auto list = db::Dataset::fromStatement(columns);
        read.commit();
        list.append();
        const QVariantMap values{{u"ID_PEDIDO"_s, 0},
                                 {u"ID_CERP"_s, idCerp},
                                 {u"DS_PD_TIPO_ATO_EXT"_s, kind},
                                 {u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, u"CERTIDÃO DE ÔNUS REAIS"_s},
                                 {u"DS_PD_STATUS_PEDIDO_EXT"_s, u"PAGAMENTO REALIZADO"_s},
                                 {u"DS_REQUERENTE"_s, u"Maria da Conceição"_s},
                                 {u"NM_BUSCA"_s, u"João da Silva"_s},
                                 {u"NU_CPF_CNPJ_BUSCA"_s, u"12345678901"_s},
                                 {u"DT_PEDIDO"_s, QDate(2026, 3, 2)},
                                 {u"DT_REPASSE"_s, QDate(2026, 3, 9)},
                                 {u"ATO_GRATUITO"_s, u"N"_s}};
        for (auto it = values.begin(); it != values.end(); ++it)
            list.setField(it.key(), it.value());
        return list;
    }

    QString maquina_;
    db::Connection local_;
    db::Connection gerencial_;
    registers::RegisterSystems systems_;
    const db::Dataset gServentia_{{u"CIDADE"_s}};
    const central::CentralAccount account_{u"CARTORIO"_s, u"senha"_s};
};

} // namespace workstation_test
