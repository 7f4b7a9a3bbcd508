// 1,000 marcarStatus calls on one client against the simulated central, beside one curl process
// posting the same envelope 1,000 times over one reused connection to the same server (a --config
// file with the 1,000 requests). Both count their connection's TLS handshake once; the figure to
// compare is "call_ms", the time per call.
#include "listing_orders.h"

#include "central/client.h"
#include "central/envelope.h"
#include "certificates.h"
#include "platform/error.h"
#include "simulated_central.h"
#include "testkit/temp_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kCalls = 1000;
const QString kUser = u"12345678901"_s;
const QString kPassword = u"bench"_s;
const QString kStatus = u"EM EXECUÇÃO CARTÓRIO"_s;

// The simulated central with one order, its certificates in a folder of its own.
struct Central {
    Central() {
        central_sim::makeTestCertificates(dir.path());
        const QJsonObject order = bench::listingOrders(1).front();
        cerp = order.value(u"id_cerp"_s).toString();
        server = std::make_unique<central_sim::SimulatedCentral>(
            QJsonObject{
                {u"account"_s, QJsonObject{{u"username"_s, kUser}, {u"password"_s, kPassword}}},
                {u"orders"_s, QJsonArray{order}}},
            dir.filePath(u"server.pem"_s), dir.filePath(u"server.key"_s));
        server->start();
    }
    central::CentralSettings settings() const {
        return {server->host(), server->host(), server->host(), dir.filePath(u"ca.pem"_s)};
    }

    testkit::TempDir dir;
    QString cerp;
    std::unique_ptr<central_sim::SimulatedCentral> server;
};

void perCall(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCalls);
    state.counters["call_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCalls / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The program's way: one client (its service description read first), the security header set
// before each call.
void ClientMarcarStatus(benchmark::State& state) {
    const Central central;
    const central::CentralAccount account(kUser, kPassword);
    for (auto _ : state) {
        const auto client =
            central::GetCentralService(true, central::homologationWsdlAddress(central.settings()),
                                       nullptr, central.settings());
        try {
            for (int call = 0; call < kCalls; ++call) {
                account.SetSecurityHeader(*client);
                client->marcarStatus({.id_cerp = central.cerp, .ds_status = kStatus});
            }
        } catch (const platform::Error& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    perCall(state);
}

// curl reads the requests from a config file; every request names its options again after
// "next", and the one process keeps the connection between them.
void CurlOneConnection(benchmark::State& state) {
    const QString curl = QStandardPaths::findExecutable(u"curl"_s);
    if (curl.isEmpty()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    const Central central;
    central::Security security;
    security.UsernameToken.Username = kUser;
    security.UsernameToken.Password = kPassword;
    const central::MarcarStatus marked{.id_cerp = central.cerp, .ds_status = kStatus};
    QFile envelope(central.dir.filePath(u"envelope.xml"_s));
    QFile config(central.dir.filePath(u"requests.curl"_s));
    if (!envelope.open(QIODevice::WriteOnly) ||
        envelope.write(central::writeRequest(marked.operation, marked.texts(), &security)) < 0 ||
        !config.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the requests");
        return;
    }
    envelope.close();
    const QByteArray request =
        "url = \"https://" + central.server->host().toUtf8() + "/Public/Service.svc\"\n" +
        "cacert = \"" + central.dir.filePath(u"ca.pem"_s).toUtf8() + "\"\n" +
        "header = \"Content-Type: text/xml; charset=utf-8\"\n"
        "header = \"SOAPAction: \\\"http://tempuri.org/IService/marcarStatus\\\"\"\n"
        "data-binary = \"@" +
        envelope.fileName().toUtf8() +
        "\"\n"
        "output = \"/dev/null\"\n"
        "fail\n";
    for (int call = 0; call < kCalls; ++call)
        config.write((call == 0 ? QByteArray() : "next\n") + request);
    config.close();

    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(curl, {u"--silent"_s, u"--show-error"_s, u"--config"_s, config.fileName()});
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    if (central.server->connections() != static_cast<int>(state.iterations())) {
        state.SkipWithError("curl did not keep one connection per run");
    }
    perCall(state);
}

void timing(benchmark::internal::Benchmark* benchmark) {
    // Other work shares the machine: medians of a few repetitions compare better.
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);
    benchmark->ReportAggregatesOnly(true);
}

BENCHMARK(ClientMarcarStatus)->Apply(timing);
BENCHMARK(CurlOneConnection)->Apply(timing);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
