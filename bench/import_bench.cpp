// "Importar" of 1,000 listed real-estate orders end to end (the simulated central over HTTPS, the
// local and RGI databases on the Firebird server over TCP), beside what each order cannot avoid:
// its marcarStatus call alone, and that call with one durable commit in each database (the floor);
// the same SQL statements alone (prepared once, executed per order in the same transactions); the
// import with the central left out; and one against four workstations importing the same day at
// once, each a process of its own. The import and the floor also count the pages each database
// wrote per order (its own MON$IO_STATS): with forced writes every one is a synced write.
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

#include "platform/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr int kOrders = 1000;
const QString kUser = u"12345678901"_s;
const QString kPassword = u"bench"_s;
const QString kTipo = u"CERTIDÃO DE ÔNUS REAIS"_s;
const central::CentralAccount kAccount{kUser, kPassword};

QString cerp(int i) {
    return u"3f0c2a51-7d4e-4b8a-9c1e-%1"_s.arg(i, 12, 10, QChar(u'0'));
}

// The listing of kOrders paid real-estate orders of one day, with the columns of PEDIDOS.
db::Dataset listingOf(db::Connection& local) {
    db::Transaction read(local);
    db::Statement columns(read, u"SELECT * FROM PEDIDOS"_s);
    columns.execute();
    db::Dataset listed = db::Dataset::fromStatement(columns);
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
    return listed;
}

central::CentralSettings centralSettings(const QString& host, const QString& folder) {
    return {host, host, host, QDir(folder).filePath(u"ca.pem"_s)};
}

// One workstation's attachments to the office's local and RGI databases in `folder`.
struct Workstation {
    db::Connection local;
    db::Connection gerencial;
    registers::RegisterSystems systems;

    Workstation(const testkit::ServerAccount& server, const QString& folder) {
        local.setParams(testkit::serverParams(server, QDir(folder).filePath(u"local.fdb"_s)));
        local.connect();
        systems.FDRGI.setParams(testkit::serverParams(server, QDir(folder).filePath(u"rgi.fdb"_s)));
        systems.FDRGI.connect();
    }

    // "Importar" of the listing as the workstation `maquina`; what the clerk would have read
    // when it fails.
    std::optional<QString> importar(db::Dataset mPedidos, const central::ServiceSource& central,
                                    const QString& maquina) {
        registers::ImportContext context{local, gerencial, systems, u"Niterói"_s, 0.05, true, {}};
        const registers::DispatchInput input{
            local, context, {u"srv:/rgi.fdb"_s, {}, {}, u"N"_s}, maquina, central, kAccount, {}};
        platform::ScriptedInteraction ui;
        const platform::ScopedInteraction seam(ui);
        if (registers::ImportarPedidos(mPedidos, input))
            return std::nullopt;
        return ui.messageTexts().join(u" / "_s);
    }
};

std::shared_ptr<central::IService> clientOf(const central::CentralSettings& settings) {
    return central::GetCentralService(true, central::homologationWsdlAddress(settings), nullptr,
                                      settings);
}

struct World {
    testkit::TempDir dir;
    std::unique_ptr<central_sim::SimulatedCentral> central;
    central::CentralSettings settings;
    central::CentralAccount account = kAccount;
    std::optional<Workstation> here;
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
        settings = centralSettings(central->host(), dir.path());

        const auto localParams = testkit::serverParams(server, dir.filePath(u"local.fdb"_s));
        db::createLocalDatabase(localParams);
        standins::createRgi(testkit::serverParams(server, dir.filePath(u"rgi.fdb"_s)),
                            standins::RgiLayout::Newer, standins::Rows::None);
        here.emplace(server, dir.path());
        here->local.execute(
            u"INSERT INTO TABELA_CUSTAS (ID_TABELA_CUSTAS, ID_TIPO_PEDIDO, DESCRICAO, "
            "EMOLUMENTOS, FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL) VALUES "
            "(1, 1, :D, 80.25, 16.05, 6.82, 6.82, 4.81, 1.60, 4.01, 120.16)"_s,
            {{u"D"_s, kTipo}});
        listed = listingOf(here->local);
        for (auto* connection : {&here->local, &here->systems.FDRGI}) {
            connection->execute(u"CREATE TABLE FLOOR_MARK (N INTEGER NOT NULL PRIMARY KEY)"_s);
        }
    }

    // Empties what a run fills and collects the deleted rows at once, so that their garbage is
    // not counted as the next run's writes.
    void clear() {
        for (auto [connection, table] : {std::pair{&here->local, "PEDIDOS"},
                                         {&here->local, "IMPORTACOES"},
                                         {&here->systems.FDRGI, "ATO_CUSTAS"},
                                         {&here->systems.FDRGI, "ATO"}}) {
            connection->execute(u"DELETE FROM %1"_s.arg(QLatin1StringView(table)));
            count(*connection, u"SELECT COUNT(*) FROM %1"_s.arg(QLatin1StringView(table)));
        }
    }

    std::shared_ptr<central::IService> client() { return clientOf(settings); }

    // How many rows the statement counts in the database.
    static int count(db::Connection& connection, const QString& sql) {
        db::Transaction read(connection);
        const int n = db::scalar(read, sql).value_or(0).toInt();
        read.commit();
        return n;
    }

    // Pages written by the database since the server opened it.
    static qint64 pageWrites(db::Connection& connection) {
        db::Transaction read(connection);
        const qint64 n =
            db::scalar(read, u"SELECT MON$PAGE_WRITES FROM MON$IO_STATS WHERE MON$STAT_GROUP = 0"_s)
                .value_or(0)
                .toLongLong();
        read.commit();
        return n;
    }
};

// The pages each database writes during the timed part of a benchmark, per order.
class PageWrites {
public:
    explicit PageWrites(World& w) : w_(w) {}

    void start() {
        local_ = World::pageWrites(w_.here->local);
        register_ = World::pageWrites(w_.here->systems.FDRGI);
    }
    void stop() {
        localTotal_ += World::pageWrites(w_.here->local) - local_;
        registerTotal_ += World::pageWrites(w_.here->systems.FDRGI) - register_;
    }
    void report(benchmark::State& state) const {
        const double orders = static_cast<double>(state.iterations()) * kOrders;
        state.counters["local_writes_per_order"] = static_cast<double>(localTotal_) / orders;
        state.counters["register_writes_per_order"] = static_cast<double>(registerTotal_) / orders;
    }

private:
    World& w_;
    qint64 local_ = 0;
    qint64 register_ = 0;
    qint64 localTotal_ = 0;
    qint64 registerTotal_ = 0;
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

// The whole import of the listing; `serviceSource` gives how each order's status is told.
void importAll(benchmark::State& state, World& w, const central::ServiceSource& serviceSource) {
    PageWrites writes(w);
    for (auto _ : state) {
        state.PauseTiming();
        w.clear();
        writes.start();
        state.ResumeTiming();
        const auto why = w.here->importar(w.listed, serviceSource, u"BENCH"_s);
        state.PauseTiming();
        writes.stop();
        state.ResumeTiming();
        if (why) {
            static std::string text;
            text = why->toStdString();
            state.SkipWithError(text.c_str());
            break;
        }
    }
    perOrder(state);
    writes.report(state);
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
            client->marcarStatus({.id_cerp = cerp(i), .ds_status = u"EM EXECUÇÃO CARTÓRIO"_s});
        }
    }
    perOrder(state);
}

// The floor of an order's import: its status call, then one durable commit in the local database
// and one in the register database, each of the least an order writes there (one row and its
// key).
void DurableFloor(benchmark::State& state) {
    auto* w = world(state);
    if (w == nullptr)
        return;
    PageWrites writes(*w);
    const QString touch = u"INSERT INTO FLOOR_MARK (N) VALUES (:N)"_s;
    for (auto _ : state) {
        state.PauseTiming();
        writes.start();
        state.ResumeTiming();
        const auto client = w->client();
        db::Transaction local(w->here->local);
        db::Statement touchLocal(local, touch);
        db::Transaction rgi(w->here->systems.FDRGI);
        db::Statement touchRgi(rgi, touch);
        local.commit();
        rgi.commit();
        for (int i = 0; i < kOrders; ++i) {
            w->account.SetSecurityHeader(*client);
            client->marcarStatus({.id_cerp = cerp(i), .ds_status = u"EM EXECUÇÃO CARTÓRIO"_s});
            rgi.start();
            touchRgi.bind(u"N"_s, i).execute();
            rgi.commit();
            local.start();
            touchLocal.bind(u"N"_s, i).execute();
            local.commit();
        }
        state.PauseTiming();
        writes.stop();
        for (auto* connection : {&w->here->local, &w->here->systems.FDRGI}) {
            connection->execute(u"DELETE FROM FLOOR_MARK"_s);
            World::count(*connection, u"SELECT COUNT(*) FROM FLOOR_MARK"_s);
        }
        state.ResumeTiming();
    }
    perOrder(state);
    writes.report(state);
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
        db::Transaction run(w->here->local);
        db::Statement claim(run, u"UPDATE OR INSERT INTO IMPORTACOES (ID_CERP, MAQUINA, "
                                 "DT_IMPORTACAO, HR_IMPORTACAO) VALUES (:ID_CERP, 'BENCH', "
                                 "CURRENT_DATE, CURRENT_TIME) MATCHING (ID_CERP)"_s);
        db::Statement findPedido(run, u"SELECT * FROM PEDIDOS WHERE ID_CERP=:ID_CERP"_s);
        db::Statement nextPedido(run, u"SELECT GEN_ID(ID_PEDIDO, 1) FROM RDB$DATABASE"_s);
        db::Statement storePedido(run, insertPedido);
        db::Statement markPedido(run, u"UPDATE PEDIDOS SET ID_ATO=:ID_ATO, "
                                      "DS_PD_STATUS_PEDIDO_EXT=:S WHERE ID_PEDIDO=:ID_PEDIDO"_s);
        // Prepared in started transactions; each use below restarts its own.
        db::Transaction fees(w->here->local);
        db::Statement fee(fees, u"SELECT * FROM TABELA_CUSTAS WHERE DESCRICAO = :DESCRICAO"_s);
        db::Transaction rgi(w->here->systems.FDRGI);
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

// Several workstations, each a process of its own, import the same day's listing at once through
// the server, as an office's clerks do: every order once, and the day done no later than by one
// workstation alone (the argument: how many workstations).
const QString kWorkstation = u"--workstation"_s;

void Workstations(benchmark::State& state) {
    auto* w = world(state);
    if (w == nullptr)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        w->clear();
        state.ResumeTiming();
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < state.range(0); ++i) {
            stations.push_back(std::make_unique<QProcess>());
            stations.back()->setProcessChannelMode(QProcess::ForwardedChannels);
            stations.back()->start(
                QCoreApplication::applicationFilePath(),
                {kWorkstation, w->dir.path(), w->central->host(), u"ESTACAO-%1"_s.arg(i + 1)});
        }
        bool finished = true;
        for (auto& station : stations)
            finished = station->waitForFinished(-1) &&
                       station->exitStatus() == QProcess::NormalExit && station->exitCode() == 0 &&
                       finished;
        state.PauseTiming();
        const bool once =
            World::count(w->here->local, u"SELECT COUNT(DISTINCT ID_CERP) FROM PEDIDOS"_s) ==
                kOrders &&
            World::count(w->here->local, u"SELECT COUNT(*) FROM PEDIDOS"_s) == kOrders &&
            World::count(w->here->systems.FDRGI, u"SELECT COUNT(DISTINCT ID_CERP) FROM ATO"_s) ==
                kOrders &&
            World::count(w->here->systems.FDRGI, u"SELECT COUNT(*) FROM ATO"_s) == kOrders;
        state.ResumeTiming();
        if (!finished || !once) {
            state.SkipWithError(finished ? "an order was not imported exactly once"
                                         : "a workstation's import failed");
            break;
        }
    }
    perOrder(state);
}

// A workstation of Workstations: lists the day now and imports it.
int runWorkstation(const QString& folder, const QString& centralHost, const QString& maquina) {
    const auto server = testkit::serverAccount();
    if (!server)
        return 2;
    platform::setMarkerFolder(folder);
    Workstation station(*server, folder);
    db::Dataset listed = listingOf(station.local);
    const QDateTime now = platform::now();
    for (int row = 0; row < listed.rowCount(); ++row) {
        listed.setCurrent(row);
        listed.setField(u"DT_SINCRONIA"_s, now.date());
        listed.setField(u"HR_SINCRONIA"_s, now.time());
    }
    const auto settings = centralSettings(centralHost, folder);
    const auto why = station.importar(
        listed, [&settings] { return clientOf(settings); }, maquina);
    if (why)
        std::fprintf(stderr, "%s: %s\n", qPrintable(maquina), qPrintable(*why));
    return why ? 1 : 0;
}

void timing(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

BENCHMARK(ImportRun)->Apply(timing);
BENCHMARK(ImportRunWithoutCentral)->Apply(timing);
BENCHMARK(MarcarStatusAlone)->Apply(timing);
BENCHMARK(DurableFloor)->Apply(timing);
BENCHMARK(StatementsAlone)->Apply(timing);
BENCHMARK(Workstations)->Arg(1)->Arg(4)->Apply(timing);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (const QStringList arguments = application.arguments();
        arguments.size() == 5 && arguments[1] == kWorkstation)
        return runWorkstation(arguments[2], arguments[3], arguments[4]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
