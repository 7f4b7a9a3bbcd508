// "Importar" of 1,000 listed real-estate orders end to end (the simulated central over HTTPS, the
// local and RGI databases on the Firebird server over TCP), beside the round trips that each order
// cannot avoid: one marcarStatus call alone, and the same SQL statements alone (prepared once,
// executed per order in the same transactions); and the import with the central left out.
#include "central/client.h"
#include "certificates.h"
#include "db/local_schema.h"
#include "db/schema_toolkit.h"
#include "demo/standins.h"
#include "platform/marker_files.h"
#include "platform/scripted_interaction.h"
#include "registers/import_dispatch.h"
#include "simulated_central.h"
#include "testkit/firebird.h"
#include "testkit/recording_central.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace Qt::StringLiterals;

constexpr int kOrders = 1000;
const QString kUser = u"12345678901"_s;
const QString kPassword = u"bench"_s;
const QString kTipo = u"CERTIDÃO DE ÔNUS REAIS"_s;

QString cerp(int i) {
    return u"3f0c2a51-7d4e-4b8a-9c1e-%1"_s.arg(i, 12, 10, QChar(u'0'));
}

struct World {
    testkit::TempDir dir;
    std::unique_ptr<central_sim::SimulatedCentral> central;
    central::CentralSettings settings;
    central::CentralAccount account{kUser, kPassword};
    db::Connection local;
    db::Connection gerencial;
    registers::RegisterSystems systems;
    db::Dataset gServentia{{u"CIDADE"_s}};
    db::Dataset listed; // the listing of kOrders orders, columns of PEDIDOS

    explicit World(const testkit::ServerAccount& server) {
        platform::setMarkerFolder(dir.path());
        central_sim::makeTestCertificates(dir.path());
        QJsonArray orders;
        for (int i = 0; i < kOrders; ++i)
            orders.append(QJsonObject{{u"id_cerp"_s, cerp(i)}});
        central = std::make_unique<central_sim::SimulatedCentral>(
            QJsonObject{
                {u"account"_s, QJsonObject{{u"username"_s, kUser}, {u"password"_s, kPassword}}},
                {u"orders"_s, orders}},
            dir.filePath(u"server.pem"_s), dir.filePath(u"server.key"_s));
        central->start();
        settings = {central->host(), central->host(), central->host(), dir.filePath(u"ca.pem"_s)};

        const auto localParams = testkit::serverParams(server, dir.filePath(u"local.fdb"_s));
        db::createLocalDatabase(localParams);
        local.setParams(localParams);
        local.connect();
        const auto rgiParams = testkit::serverParams(server, dir.filePath(u"rgi.fdb"_s));
        standins::createRgi(rgiParams, standins::RgiLayout::Newer, standins::Rows::None);
        systems.FDRGI.setParams(rgiParams);
        systems.FDRGI.connect();
        local.execute(u"INSERT INTO TABELA_CUSTAS (ID_TABELA_CUSTAS, ID_TIPO_PEDIDO, DESCRICAO, "
                      "EMOLUMENTOS, FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL) VALUES "
                      "(1, 1, :D, 80.25, 16.05, 6.82, 6.82, 4.81, 1.60, 4.01, 120.16)"_s,
                      {{u"D"_s, kTipo}});
        gServentia.append({u"Niterói"_s});

        db::Transaction read(local);
        db::Statement columns(read, u"SELECT * FROM PEDIDOS"_s);
        columns.execute();
        listed = db::Dataset::fromStatement(columns);
        read.commit();
        for (int i = 0; i < kOrders; ++i) {
            listed.append();
            const QVariantMap values{{u"ID_PEDIDO"_s, i},
                                     {u"ID_CERP"_s, cerp(i)},
                                     {u"DS_PD_TIPO_ATO_EXT"_s, u"IMÓVEIS"_s},
                                     {u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, kTipo},
                                     {u"DS_PD_STATUS_PEDIDO_EXT"_s, u"PAGAMENTO REALIZADO"_s},
                                     {u"DS_REQUERENTE"_s, u"Maria da Conceição Araújo"_s},
                                     {u"NU_RGI"_s, u"48.207"_s},
                                     {u"NM_LIVRO"_s, u"2-B"_s},
                                     {u"TP_LOGRADOURO"_s, u"Rua"_s},
                                     {u"DS_LOGRADOURO"_s, u"São João Batista"_s},
                                     {u"NU_LOGRADOURO"_s, u"120"_s},
                                     {u"DS_BAIRRO"_s, u"Icaraí"_s},
                                     {u"DT_PEDIDO"_s, QDate(2026, 12, 1)},
                                     {u"DT_REPASSE"_s, QDate(2026, 12, 3)},
                                     {u"NU_VALOR_TOTAL"_s, 120.16},
                                     {u"ATO_GRATUITO"_s, u"N"_s}};
            for (auto it = values.begin(); it != values.end(); ++it)
                listed.setField(it.key(), it.value());
        }
    }

    void clear() {
        local.execute(u"DELETE FROM PEDIDOS"_s);
        local.execute(u"DELETE FROM IMPORTACOES"_s);
        systems.FDRGI.execute(u"DELETE FROM ATO_CUSTAS"_s);
        systems.FDRGI.execute(u"DELETE FROM ATO"_s);
    }

    std::unique_ptr<central::CentralClient> client() {
        return central::GetCentralService(true, central::homologationWsdlAddress(settings), nullptr,
                                          settings);
    }
};

World* world(benchmark::State& state) {
    static const auto server = testkit::serverAccount();
    if (!server) {
        state.SkipWithError(testkit::kNoServerReason);
        return nullptr;
    }
    static World built(*server);
    return &built;
}

void perOrder(benchmark::State& state) {
    state.counters["orders_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kOrders, benchmark::Counter::kIsRate);
    state.counters["time_per_order"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kOrders,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole import of the listing; `conectarCentral` gives how each order's status is told.
void importAll(benchmark::State& state, World& w, const central::ServiceSource& conectarCentral) {
    for (auto _ : state) {
        state.PauseTiming();
        w.clear();
        db::Dataset mPedidos = w.listed;
        state.ResumeTiming();
        registers::ImportContext context{w.local, w.gerencial, w.systems, w.gServentia,
                                         0.05,    true,        {}};
        const registers::DispatchInput input{
            w.local,   context, {u"srv:/rgi.fdb"_s, {}, {}, u"N"_s}, u"BENCH"_s, conectarCentral,
            w.account, {}};
        platform::ScriptedInteraction ui;
        const platform::ScopedInteraction seam(ui);
        if (!registers::ImportarPedidos(mPedidos, input)) {
            // What the clerk would have read says why.
            static std::string why;
            why = ui.messageTexts().join(u" / "_s).toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
    }
    perOrder(state);
}

void ImportRun(benchmark::State& state) {
    auto* w = world(state);
    if (w == nullptr)
        return;
    importAll(state, *w, [w]() -> std::shared_ptr<central::IService> { return w->client(); });
}

// The same import with the central's answer taken as given: what each order costs on this side
// of the network.
void ImportRunWithoutCentral(benchmark::State& state) {
    auto* w = world(state);
    if (w == nullptr)
        return;
    testkit::RecordingCentral central;
    importAll(state, *w, central.source());
}

void MarcarStatusAlone(benchmark::State& state) {
    auto* w = world(state);
    if (w == nullptr)
        return;
    for (auto _ : state) {
        const auto client = w->client();
        for (int i = 0; i < kOrders; ++i) {
            w->account.SetSecurityHeader(*client);
            client->marcarStatus(cerp(i), u"EM EXECUÇÃO CARTÓRIO"_s);
        }
    }
    perOrder(state);
}

// The statements of one order's import, prepared once: in the order's own local transaction the
// order claimed, its row found, numbered, stored and marked, then committed; the act looked up
// (by ID_PEDIDO or ID_CERP), numbered and written with its fee line in one registry transaction.
void StatementsAlone(benchmark::State& state) {
    auto* w = world(state);
    if (w == nullptr)
        return;
    const QStringList columns = w->listed.columns();
    const QString insertPedido = u"INSERT INTO PEDIDOS (%1) VALUES (:%2)"_s.arg(
        columns.join(u", "_s), columns.join(u", :"_s));
    const QString insertAto =
        u"INSERT INTO ATO (ID_ATO, DATA_PROTOCOLO, CODIGO_ADICIONAL, MATRICULA, OBS, "
        "DESC_NATUREZA, CONCLUIDO, ENVIADO, LIVRO, LETRA_LIVRO, NOME_APRESENTANTE, "
        "ENDERECO_IMOVEL, TIPO_COBRANCA, SISTEMA_ENTRADA, STATUS, CAMPO1, TEXTO1, CAMPO2, TEXTO2, "
        "CAMPO3, TEXTO3, CIDADE, BAIRRO, NUMERO, EMOLUMENTOS, FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, "
        "PMCMV, FUNPGALERJ, FUNPGT, FUNDAC_PGUERJ, ISS, VALOR_SELO, TOTAL, TIPO_CERTIDAO, "
        "ID_PEDIDO, ID_CERP) VALUES (:ID_ATO, :D, 5213, 48207, '', :N, 'N', 'N', 2, '', :R, "
        ":E, 'CC', 'E', 'E', 'Rua', :L, '', '', '', '', 'Niterói', 'Icaraí', '120', 80.25, "
        "16.05, 6.82, 6.82, 4.81, 1.6, 0, 0, 0, 4.01, 0, 120.16, 5, :P, :C)"_s;
    for (auto _ : state) {
        state.PauseTiming();
        w->clear();
        state.ResumeTiming();
        db::Transaction run(w->local);
        db::Statement claim(run, u"UPDATE OR INSERT INTO IMPORTACOES (ID_CERP, MAQUINA, "
                                 "DT_IMPORTACAO, HR_IMPORTACAO) VALUES (:ID_CERP, 'BENCH', "
                                 "CURRENT_DATE, CURRENT_TIME) MATCHING (ID_CERP)"_s);
        db::Statement findPedido(run, u"SELECT * FROM PEDIDOS WHERE ID_CERP=:ID_CERP"_s);
        db::Statement nextPedido(run, u"SELECT GEN_ID(ID_PEDIDO, 1) FROM RDB$DATABASE"_s);
        db::Statement storePedido(run, insertPedido);
        db::Statement markPedido(run, u"UPDATE PEDIDOS SET ID_ATO=:ID_ATO, "
                                      "DS_PD_STATUS_PEDIDO_EXT=:S WHERE ID_PEDIDO=:ID_PEDIDO"_s);
        // Prepared in started transactions; each use below restarts its own.
        db::Transaction fees(w->local);
        db::Statement fee(fees, u"SELECT * FROM TABELA_CUSTAS WHERE DESCRICAO = :DESCRICAO"_s);
        db::Transaction rgi(w->systems.FDRGI);
        db::Statement findAto(rgi, u"SELECT FIRST 1 ID_ATO FROM ATO WHERE ID_PEDIDO = :ID_PEDIDO "
                                   "OR ID_CERP = :ID_CERP"_s);
        db::Statement nextAto(rgi, u"SELECT GEN_ID(ID_ATO, 1) FROM RDB$DATABASE"_s);
        db::Statement writeAto(rgi, insertAto);
        db::Statement findLine(rgi, u"SELECT ID_CUSTA FROM ATO_CUSTAS WHERE ID_ATO=:ID_ATO"_s);
        db::Statement nextLine(rgi, u"SELECT GEN_ID(ID_CUSTA, 1) FROM RDB$DATABASE"_s);
        db::Statement writeLine(
            rgi, u"INSERT INTO ATO_CUSTAS (ID_CUSTA, ID_ATO, TABELA, ITEM, SUBITEM, QTD, VALOR, "
                 "TEXTO) VALUES (:ID, :ID_ATO, '20.4', '6', '*', 1, 80.25, 'CERTIDÃO "
                 "ELETRÔNICA')"_s);
        fees.commit();
        rgi.commit();
        run.commit();
        auto scalarOf = [](db::Statement& s) {
            s.execute();
            const QVariant v = s.next() ? s.value(0) : QVariant();
            s.close();
            return v;
        };
        for (int i = 0; i < kOrders; ++i) {
            w->listed.setCurrent(i);
            run.start();
            claim.bind(u"ID_CERP"_s, cerp(i)).execute();
            findPedido.bind(u"ID_CERP"_s, cerp(i)).execute();
            findPedido.next();
            findPedido.close();
            nextPedido.execute();
            nextPedido.next();
            const int idPedido = nextPedido.value(0).toInt();
            nextPedido.close();
            for (const QString& column : columns)
                storePedido.bind(column, column == u"ID_PEDIDO"_s ? QVariant(idPedido)
                                                                  : w->listed.field(column));
            storePedido.execute();
            rgi.start();
            findAto.bind(u"ID_PEDIDO"_s, idPedido).bind(u"ID_CERP"_s, cerp(i));
            scalarOf(findAto);
            const int idAto = scalarOf(nextAto).toInt();
            fees.start();
            fee.bind(u"DESCRICAO"_s, kTipo);
            scalarOf(fee);
            fees.commit();
            writeAto.bind(u"ID_ATO"_s, idAto)
                .bind(u"D"_s, QDate(2026, 12, 3))
                .bind(u"N"_s, kTipo)
                .bind(u"R"_s, u"MARIA DA CONCEIÇÃO ARAÚJO"_s)
                .bind(u"E"_s, u"RUA SÃO JOÃO BATISTA , Nº 120"_s)
                .bind(u"L"_s, u"São João Batista"_s)
                .bind(u"P"_s, idPedido)
                .bind(u"C"_s, cerp(i));
            writeAto.execute();
            findLine.bind(u"ID_ATO"_s, idAto);
            scalarOf(findLine);
            writeLine.bind(u"ID"_s, scalarOf(nextLine)).bind(u"ID_ATO"_s, idAto);
            writeLine.execute();
            rgi.commit();
            markPedido.bind(u"ID_ATO"_s, idAto)
                .bind(u"S"_s, u"EM EXECUÇÃO CARTÓRIO"_s)
                .bind(u"ID_PEDIDO"_s, idPedido)
                .execute();
            run.commit();
        }
    }
    perOrder(state);
}

void timing(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

BENCHMARK(ImportRun)->Apply(timing);
BENCHMARK(ImportRunWithoutCentral)->Apply(timing);
BENCHMARK(MarcarStatusAlone)->Apply(timing);
BENCHMARK(StatementsAlone)->Apply(timing);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
