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

#include <functional>
#include <optional>
#include <vector>

namespace workstation_test {

using namespace Qt::StringLiterals;

// Where a workstation attaches to one of the databases of the folder; the notary register's
// speaks no character set, as the connection check sets it.
inline db::ConnectionParams officeParams(const testkit::ServerAccount& server, const QDir& folder,
                                         const QString& file) {
    auto params = testkit::serverParams(server, folder.filePath(file));
    if (file == u"notas.fdb"_s)
        params.charset = QString::fromLatin1(db::kCharsetNone);
    return params;
}

inline db::Connection attach(const testkit::ServerAccount& server, const QDir& folder,
                             const QString& file) {
    db::Connection connection(officeParams(server, folder, file));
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

    // One run of "Importar" over the orders listed together, in their order, `central` standing
    // for the central.
    struct Listed {
        QString kind;
        QString idCerp;
        QDateTime listedAt = {}; // when the central's answer was read; none when invalid
        QString status = u"PAGAMENTO REALIZADO"_s;
    };
    // What the central shows of an order asked by its CERP, for the completion of interrupted
    // runs; none when it does not know the order.
    using NaCentral = std::function<std::optional<Listed>(const QString& idCerp)>;
    struct Run {
        bool imported = false; // every listed order went in
        QStringList messages;  // all the run showed
    };
    Run importarLista(const std::vector<Listed>& orders, testkit::RecordingCentral& central,
                      const std::function<void(int listed)>& orderHandled = {},
                      const NaCentral& naCentral = {}) {
        platform::ScriptedInteraction ui;
        platform::ScopedInteraction seam(ui);
        auto mPedidos = listing(orders);
        registers::ImportContext context{local_, gerencial_, systems_, {}, 0.05, true, {}};
        const registers::DispatchInput input{
            local_,
            context,
            {u"s:/rgi"_s, u"s:/notas"_s, u"s:/protesto"_s, u"S"_s},
            maquina_,
            central.source(),
            account_,
            {},
            orderHandled,
            [this, naCentral](central::IService&, const QString& idCerp) {
                const auto shown = naCentral ? naCentral(idCerp) : std::nullopt;
                return listing(shown ? std::vector<Listed>{*shown} : std::vector<Listed>{});
            }};
        const bool imported = registers::ImportarPedidos(mPedidos, input);
        return {imported, ui.messageTexts()};
    }

    // Imports the order listed alone; "imported", "left" (another workstation holds it) or
    // "failed " and the messages shown.
    QString importar(const QString& kind, const QString& idCerp,
                     testkit::RecordingCentral& central) {
        const Run run = importarLista({{kind, idCerp}}, central);
        if (run.imported && run.messages.contains(registers::avisoPedidoReservado(idCerp)))
            return u"left"_s;
        if (run.imported)
            return u"imported"_s;
        return u"failed "_s + run.messages.join(u" / "_s);
    }

private:
    db::Dataset listing(const std::vector<Listed>& orders) {
        db::Transaction read(local_);
        db::Statement columns(read, u"SELECT * FROM PEDIDOS WHERE 1 = 0"_s);
        columns.execute();
        auto list = db::Dataset::fromStatement(columns);
        read.commit();
        for (const Listed& order : orders) {
            list.append();
            const QVariantMap values{
                {u"ID_PEDIDO"_s, 0},
                {u"ID_CERP"_s, order.idCerp},
                {u"DS_PD_TIPO_ATO_EXT"_s, order.kind},
                {u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, u"CERTIDÃO DE ÔNUS REAIS"_s},
                {u"DS_PD_STATUS_PEDIDO_EXT"_s, order.status},
                {u"DS_REQUERENTE"_s, u"Maria da Conceição"_s},
                {u"NM_BUSCA"_s, u"João da Silva"_s},
                {u"NU_CPF_CNPJ_BUSCA"_s, u"12345678901"_s},
                {u"DT_PEDIDO"_s, QDate(2026, 3, 2)},
                {u"DT_REPASSE"_s, QDate(2026, 3, 9)},
                {u"ATO_GRATUITO"_s, order.status == u"ATO GRATUITO"_s ? u"S"_s : u"N"_s}};
            for (auto it = values.begin(); it != values.end(); ++it)
                list.setField(it.key(), it.value());
            if (order.listedAt.isValid()) {
                list.setField(u"DT_SINCRONIA"_s, order.listedAt.date());
                list.setField(u"HR_SINCRONIA"_s, order.listedAt.time());
            }
        }
        return list;
    }

    QString maquina_;
    db::Connection local_;
    db::Connection gerencial_;
    registers::RegisterSystems systems_;
    const central::CentralAccount account_{u"CARTORIO"_s, u"senha"_s};
};

} // namespace workstation_test
