// The upgrade at start-up of a version-1 local database holding 100,000 orders, 200,000
// requirements and 200,000 messages, on the Firebird server over TCP, beside the work an upgrade
// cannot avoid: the same rows copied with INSERT ... SELECT into tables of the version-12 shape
// on the same server. Filling the database is not timed.
#include "app/data_module.h"
#include "app/startup.h"
#include "central/addresses.h"
#include "certificates.h"
#include "db/local_schema.h"
#include "demo/standins.h"
#include "platform/marker_files.h"
#include "platform/scripted_interaction.h"
#include "platform/system_info.h"
#include "simulated_central.h"
#include "testkit/firebird.h"
#include "testkit/office_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// messagesEach counts per requirement: 200,000 requirements with 1 message each make the 200,000
// messages of the workload.
const testkit::OfficeRows kOffice{
    .orders = 100000, .requirements = 200000, .messagesEach = 1, .paidEvery = 0};
const QString kUser = u"12345678901"_s;
const QString kPassword = u"bench"_s;

// DataModuleCreate wants a StartupWindows to show its windows through. The empty overrides let the
// start-up run to its end without a window that would wait for a user.
class NoWindows : public StartupWindows {
public:
    void showLogin(Tdm&) override {}
    void showMain(Tdm&) override {}
};

// The server, the simulated central (step 1 asks it for the service description), a management
// database and the executable's folder with Config.ini.
struct World {
    // Members are destroyed in reverse order, so this folder, declared first, outlives the central
    // whose certificate and key lie in it.
    testkit::TempDir dir;
    testkit::ServerAccount server;
    std::unique_ptr<central_sim::SimulatedCentral> central;
    platform::ScriptedInteraction ui;
    // Built from ui and declared after it, so it is destroyed before the object it refers to. It
    // is an optional because the constructor fills it only as its last step.
    std::optional<platform::ScopedInteraction> seam;
    int run = 0;

    // The order matters: the certificates must exist before the central is given their paths, and
    // the folders before the platform functions are pointed at them. The management database is
    // created once here and serves the databases of both benchmarks.
    explicit World(const testkit::ServerAccount& account) : server(account) {
        central_sim::makeTestCertificates(dir.path());
        central = std::make_unique<central_sim::SimulatedCentral>(
            QJsonObject{
                {u"account"_s, QJsonObject{{u"username"_s, kUser}, {u"password"_s, kPassword}}}},
            dir.filePath(u"server.pem"_s), dir.filePath(u"server.key"_s));
        central->start();
        QDir(dir.path()).mkpath(u"bin"_s);
        QDir(dir.path()).mkpath(u"markers"_s);
        platform::setExecutableDir(dir.filePath(u"bin"_s));
        platform::setMarkerFolder(dir.filePath(u"markers"_s));
        platform::setComputerName(u"BENCH"_s);
        standins::createManagement(testkit::serverParams(server, management()),
                                   standins::Rows::Demo);
        seam.emplace(ui);
    }

    QString management() const { return dir.filePath(u"GERENCIAL.FDB"_s); }

    // A new version-1 database full of rows, and Config.ini pointing at it.
    db::ConnectionParams filledVersion1() {
        // The counter is raised before it is used, so the files are local1.fdb, local2.fdb and so
        // on, and no name comes back within a run, whichever benchmark asks.
        const auto params =
            testkit::serverParams(server, dir.filePath(u"local%1.fdb"_s.arg(++run)));
        // The last argument is the schema version to create, 1, which leaves the whole upgrade
        // still to do. The stored service address points at the simulated central.
        db::createLocalDatabase(params,
                                central::homologationWsdlAddress({{}, central->host(), {}, {}}), 1);
        db::Connection connection(params);
        connection.connect();
        testkit::fillOffice(connection, kOffice);
        // Config.ini lies in the folder set as the executable's. Truncating it replaces the entry
        // of the previous iteration, so the start-up opens the database just filled.
        QFile config(QDir(dir.filePath(u"bin"_s)).filePath(u"Config.ini"_s));
        config.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // %1 stands in both lines and gets the server name. With the server "localhost" the first
        // line reads SONDRELIA=localhost: followed by the path of local1.fdb. The three values go
        // in with one arg call, so a percent sign inside a path is not expanded again.
        config.write(u"[DATABASE]\nSONDRELIA=%1:%2\nGERENCIAL=%1:%3\n"_s
                         .arg(server.server, params.database, management())
                         .toUtf8());
        return params;
    }

    platform::InstallationSettings settings() const {
        platform::InstallationSettings s;
        s.adminUser = server.user;
        s.defaultPassword = server.password;
        // Must be the same account the constructor gave the simulated central.
        s.central = {kUser, kPassword};
        // The production hosts name the simulated central too, so whichever of these hosts the
        // start-up picks, it reaches the local one.
        s.centralProductionHost = s.centralHomologationHost = s.centralProductionEndpointHost =
            central->host();
        s.caFile = dir.filePath(u"ca.pem"_s);
        return s;
    }
};

// Builds the World on the first call and keeps it for the later benchmarks. Without a server
// account the optional stays empty and the benchmark is marked as skipped with the reason; the
// next one tries again and so reports it as well. Callers must test the result before using it.
std::optional<World>& world(benchmark::State& state) {
    static std::optional<World> made;
    if (!made) {
        const auto account = testkit::serverAccount();
        if (!account)
            state.SkipWithError(testkit::kNoServerReason);
        else
            made.emplace(*account);
    }
    return made;
}

// Firebird drops a database through a connection to it and refuses while others are attached. The
// data module and connections of the timed step are locals of its lambda, so they are gone before
// this runs.
void dropDatabase(const db::ConnectionParams& params) {
    db::Connection connection(params);
    connection.connect();
    connection.dropDatabase();
}

// Times `timed` on a new, filled version-1 database per iteration, after the untimed `prepare`;
// the database is dropped afterwards.
template <class Prepare, class Timed>
void onFilledDatabases(benchmark::State& state, Prepare prepare, Timed timed) {
    // Fetched ahead of the loop, so building the World is not in the measured time.
    auto& w = world(state);
    if (!w)
        return;
    for (auto _ : state) {
        // The loop enters each iteration with the clock running, so it is stopped at once for the
        // filling and for prepare, which needs the filled database.
        state.PauseTiming();
        const auto params = w->filledVersion1();
        prepare(*w, params);
        state.ResumeTiming();
        timed(*w, params);
        state.PauseTiming();
        dropDatabase(params);
        // The clock must run again before the iteration ends, because the library stops it itself
        // after the last one.
        state.ResumeTiming();
    }
}

void Upgrade(benchmark::State& state) {
    // The answer is given anew for each database, before the clock starts. The timed part covers
    // the data module's whole life, its destruction included.
    onFilledDatabases(
        state, [](World& w, const db::ConnectionParams&) { w.ui.answerQuestions({true}); },
        [&state](World& w, const db::ConnectionParams&) {
            Tdm dm(w.settings());
            NoWindows windows;
            dm.DataModuleCreate(windows);
            // An upgrade that stopped early would otherwise show up as a very good time.
            if (dm.vVersaoAtual() != db::kLocalSchemaVersion)
                state.SkipWithError("the upgrade did not reach the current version");
        });
}

// The version-12 tables, renamed with a suffix so they sit beside the old ones.
QStringList currentTablesBeside() {
    QStringList statements;
    // Constraint names are changed along with table names because Firebird wants them unique in
    // the whole database, where the old tables still hold theirs. CREATE TABLE PEDIDOS becomes
    // CREATE TABLE PEDIDOS_12.
    static const QRegularExpression names(u"\\b(CREATE TABLE|CONSTRAINT) (\\w+)"_s);
    // Taken by value, since replace changes the string in place and the schema's own list must
    // stay as it is. Statements that do not create a table are passed over.
    for (QString statement : db::localSchemaStatements()) {
        if (!statement.startsWith(u"CREATE TABLE"_s))
            continue;
        statements << statement.replace(names, u"\\1 \\2_12"_s);
    }
    return statements;
}

// New columns are filled in the SELECT: ATO_GRATUITO gets the constant 'N', and ID_EXI_KELVO
// repeats ID_EXIGENCIA, so requirement 7 has 7 in both. MENSAGENS is copied with SELECT *, which
// works only while both tables have the same columns in the same order. A change to the current
// schema's columns has to be followed here.
const char* const kCopies[] = {
    "INSERT INTO PEDIDOS_12 (ID_PEDIDO, ID_ATO, CD_ORIGEM, DS_BAIRRO, DS_COMPLEMENTO_A, "
    "DS_COMPLEMENTO_B, DS_LOGRADOURO, DS_OBS_ATO, DS_PD_DS_TIPO_DOC_EXT, "
    "DS_PD_DS_TIPO_PEDIDO_EXT, DS_PD_FINALIDADE_EXT, DS_PD_STATUS_PEDIDO_EXT, "
    "DS_PD_TIPO_ATO_EXT, DS_REQUERENTE, DT_ATO, HR_ATO, DT_PEDIDO, HR_PEDIDO, DT_SLA, HR_SLA, "
    "DT_STATUS, HR_STATUS, DT_SINCRONIA, HR_SINCRONIA, ID_CERP, ID_CERP_ORIGINAL, "
    "ID_PD_TIPO_ATO, ID_REQUISICAO, ID_SERVICO, NM_BUSCA, NM_LIVRO, NM_MAE, NM_NATUREZA_ATO, "
    "NM_PAI, NU_RGI, NU_ALEATORIO_ORIGINAL, NU_ATO, NU_CPF_CNPJ, NU_CPF_CNPJ_BUSCA, NU_FOLHA, "
    "NU_LOGRADOURO, NU_NUMERO_A, NU_NUMERO_B, NU_PEDIDO, NU_SELO_ORIGINAL, NU_VALOR_TOTAL, "
    "TP_LOGRADOURO, EXIGENCIA, DT_PAGAMENTO, HR_PAGAMENTO, DT_REPASSE, HR_REPASSE, ATO_GRATUITO) "
    "SELECT ID_PEDIDO, ID_ATO, CD_ORIGEM, DS_BAIRRO, DS_COMPLEMENTO_A, DS_COMPLEMENTO_B, "
    "DS_LOGRADOURO, DS_OBS_ATO, DS_PD_DS_TIPO_DOC_EXT, DS_PD_DS_TIPO_PEDIDO_EXT, "
    "DS_PD_FINALIDADE_EXT, DS_PD_STATUS_PEDIDO_EXT, DS_PD_TIPO_ATO_EXT, DS_REQUERENTE, DT_ATO, "
    "HR_ATO, DT_PEDIDO, HR_PEDIDO, DT_SLA, HR_SLA, DT_STATUS, HR_STATUS, DT_SINCRONIA, "
    "HR_SINCRONIA, ID_CERP, ID_CERP_ORIGINAL, ID_PD_TIPO_ATO, ID_REQUISICAO, ID_SERVICO, "
    "NM_BUSCA, NM_LIVRO, NM_MAE, NM_NATUREZA_ATO, NM_PAI, NU_RGI, NU_ALEATORIO_ORIGINAL, NU_ATO, "
    "NU_CPF_CNPJ, NU_CPF_CNPJ_BUSCA, NU_FOLHA, NU_LOGRADOURO, NU_NUMERO_A, NU_NUMERO_B, "
    "NU_PEDIDO, NU_SELO_ORIGINAL, NU_VALOR_TOTAL, TP_LOGRADOURO, EXIGENCIA, DT_PAGAMENTO, "
    "HR_PAGAMENTO, DT_REPASSE, HR_REPASSE, 'N' FROM PEDIDOS",
    "INSERT INTO EXIGENCIAS_12 (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, ID_PEDIDO, NUMERO, "
    "DESCRICAO, DT_EXIGENCIA, DT_PRAZO, DT_CONCLUSAO, FINANCEIRO, VALOR) SELECT ID_EXIGENCIA, "
    "ID_EXIGENCIA, ID_CERP, ID_PEDIDO, NUMERO, DESCRICAO, DT_EXIGENCIA, DT_PRAZO, DT_CONCLUSAO, "
    "FINANCEIRO, VALOR FROM EXIGENCIAS",
    "INSERT INTO MENSAGENS_12 SELECT * FROM MENSAGENS",
    "INSERT INTO TABELA_CUSTAS_12 (ID_TABELA_CUSTAS, ID_TIPO_PEDIDO, DESCRICAO, EMOLUMENTOS, "
    "FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL) SELECT ID_TABELA_CUSTAS, "
    "ID_TIPO_PEDIDO, DESCRICAO, EMOLUMENTOS, FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL "
    "FROM TABELA_CUSTAS",
};

void CopyIntoCurrentTables(benchmark::State& state) {
    onFilledDatabases(
        state,
        [](World&, const db::ConnectionParams& params) {
            // The empty tables are made in the untimed step, so only the copying is compared with
            // the upgrade.
            db::Connection connection(params);
            connection.connect();
            for (const QString& statement : currentTablesBeside())
                connection.execute(statement);
        },
        [](World&, const db::ConnectionParams& params) {
            db::Connection connection(params);
            connection.connect();
            // All four copies share one transaction, and its commit falls inside the measured
            // time, as does opening the connection.
            db::Transaction copy(connection);
            for (const char* statement : kCopies)
                db::Statement(copy, QString::fromLatin1(statement)).execute();
            copy.commit();
        });
}

void timing(benchmark::internal::Benchmark* benchmark) {
    // One iteration, because each needs a newly filled database. Real time is used because the
    // server does the work in its own process, which this process's CPU time would not show.
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(Upgrade)->Apply(timing);
BENCHMARK(CopyIntoCurrentTables)->Apply(timing);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so a mistyped one is caught here, before a long
    // filling starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
