// The requirement synchronisation of 500 orders with 2 requirements of 5 messages each against
// the simulated central over HTTPS, beside the central calls alone that every order needs (one
// listing of its requirements and one of each requirement's messages), in the same run. Each
// synchronisation run inserts everything in one transaction that is then rolled back.
#include "central/client.h"
#include "certificates.h"
#include "db/local_schema.h"
#include "requirements/synchronisation.h"
#include "simulated_central.h"
#include "testkit/firebird.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Together these give 1,000 requirements and 5,000 messages. One pass of the plain calls is 500
// listings of requirements and 1,000 of messages.
constexpr int kOrders = 500;
constexpr int kRequirements = 2;
constexpr int kMessages = 5;
const QString kUser = u"12345678901"_s;
const QString kPassword = u"bench"_s;
// The same office as the number 123 that seed() puts in id_servico; the listing of requirements
// asks for it.
const QString kOffice = u"123"_s;

QString cerp(int order) {
    // The order number is padded with zeros to twelve digits, the length of a UUID's last group:
    // order 7 ends in 000000000007.
    return u"00000000-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0'));
}

// Builds the simulated central's starting data. cerp(order) ties the rows to their order, and both
// benchmarks call it again to ask for the same orders.
QJsonObject seed() {
    QJsonArray requirements;
    QJsonArray messages;
    for (int order = 0; order < kOrders; ++order) {
        for (int r = 1; r <= kRequirements; ++r) {
            // Runs without gaps or repeats over all orders: order 0 has 1 and 2, order 3 has 7 and
            // 8, and order 499 ends at 1000.
            const int id = order * kRequirements + r;
            requirements.append(
                QJsonObject{{u"id_cerp"_s, cerp(order)},
                            {u"id_exigencia"_s, id},
                            {u"id_pedido"_s, 5000 + order},
                            {u"id_servico"_s, 123},
                            {u"nu_exigencia"_s, r},
                            {u"ds_exigencia"_s, u"JUNTAR DOCUMENTO DE IDENTIDADE"_s},
                            {u"dt_exigencia"_s, u"04/01/2017 10:00:00"_s},
                            {u"dt_prazo_conclusao"_s, u"20/01/2017"_s},
                            {u"vl_transacao"_s, u"12.50"_s}});
            for (int m = 0; m < kMessages; ++m) {
                // A message names its requirement by order and number, not by id_exigencia. The
                // minute is r * 10 + m, so message 3 of requirement 2 is at 14:23:03. Times stay
                // distinct within an order and valid up to 5 requirements of 10 messages.
                messages.append(QJsonObject{
                    {u"id_cerp"_s, cerp(order)},
                    {u"nu_exigencia"_s, r},
                    {u"ds_mensagem"_s, u"SEGUE O DOCUMENTO PEDIDO, CONFORME COMBINADO."_s},
                    {u"ds_nome_origem"_s, u"JOÃO DA SILVA"_s},
                    {u"dt_mensagem"_s, u"05/01/2017 14:%1:%2"_s.arg(r * 10 + m, 2, 10, QChar(u'0'))
                                           .arg(m, 2, 10, QChar(u'0'))},
                    {u"fl_mensagem_lida"_s, false}});
            }
        }
    }
    return {{u"account"_s, QJsonObject{{u"username"_s, kUser}, {u"password"_s, kPassword}}},
            {u"requirements"_s, requirements},
            {u"messages"_s, messages}};
}

// Holds what both benchmarks share: the running central, the account, and one open local database.
// The clients get a pointer to component, so this object must outlive them.
struct World {
    testkit::TempDir certificates;
    std::unique_ptr<central_sim::SimulatedCentral> central;
    central::CentralSettings settings;
    central::CentralAccount account{kUser, kPassword};
    central::SoapComponent component;
    testkit::TempDir folder;
    db::Connection local;

    World() {
        central_sim::makeTestCertificates(certificates.path());
        central = std::make_unique<central_sim::SimulatedCentral>(
            seed(), certificates.filePath(u"server.pem"_s), certificates.filePath(u"server.key"_s));
        central->start();
        // Filled once the central is started, since all three hosts are its own. The CA file comes
        // from the same certificate folder as the server's.
        settings = {central->host(), central->host(), central->host(),
                    certificates.filePath(u"ca.pem"_s)};
        // The local database where the offices keep it: on the server, when there is one.
        const auto server = testkit::serverAccount();
        // The same path serves either way: without a server account the database is opened through
        // the embedded engine, so this benchmark runs there too.
        const QString path = folder.filePath(u"SONDRELIA.FDB"_s);
        const auto params =
            server ? testkit::serverParams(*server, path) : testkit::embeddedParams(path);
        db::createLocalDatabase(params);
        local.setParams(params);
        local.connect();
    }
    // The connection stays open until here because the drop goes through it. The body runs before
    // the members are destroyed, so the folder still exists.
    ~World() { local.dropDatabase(); }

    std::unique_ptr<central::CentralClient> client() {
        // Every call makes a new client. Both benchmarks do so once per iteration with the clock
        // running, so they carry the same set-up cost.
        return central::GetCentralService(true, central::homologationWsdlAddress(settings),
                                          &component, settings);
    }
};

World& world() {
    static World made;
    return made;
}

// Shown as the time of one order (an "m" suffix reads milliseconds).
void perOrder(benchmark::State& state) {
    // The rate is orders times iterations over the elapsed time, then inverted. Two iterations of
    // 5 s are 1,000 orders in 10 s, or 100 a second, which shows as 10m.
    state.counters["per_order"] = benchmark::Counter(
        kOrders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The calls that cannot be avoided: for every order its requirements, then each one's messages.
void CentralCallsAlone(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        const auto service = w.client();
        for (int order = 0; order < kOrders; ++order) {
            // The header is set anew before each call, here and for the messages below, so its
            // cost counts in the comparison.
            w.account.SetSecurityHeader(*service);
            const auto requirements =
                service->listarExigencia({.id_servico = kOffice, .id_cerp = cerp(order)});
            for (const auto& requirement : requirements) {
                w.account.SetSecurityHeader(*service);
                // Nothing here reads the messages; DoNotOptimize makes the result count as used,
                // so the compiler may not drop it.
                benchmark::DoNotOptimize(service->listarExigenciaMensagem(
                    {.id_cerp = cerp(order),
                     .nu_exigencia = QString::number(requirement.nu_exigencia())}));
            }
        }
    }
    perOrder(state);
}

void SincronizarExigencias(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        // Opened anew in each iteration and declared before the synchronisation object, which
        // works in it and is therefore destroyed first.
        db::Transaction transaction(w.local);
        const auto service = w.client();
        requirements::SincronizacaoExigencias run(transaction, *service, w.account, kOffice);
        for (int order = 0; order < kOrders; ++order)
            run.SincronizarExigencias(cerp(order));
        state.PauseTiming();
        // Undoing the inserts gives the next iteration the same empty tables, so it inserts
        // everything again instead of finding the rows there. The clock is stopped meanwhile, as
        // the rollback is no part of the synchronisation.
        transaction.rollback();
        state.ResumeTiming();
    }
    perOrder(state);
}

// Real time, since much of a call is waiting for the answer. Two fixed iterations give both
// benchmarks the same number of orders.
BENCHMARK(CentralCallsAlone)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(SincronizarExigencias)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
