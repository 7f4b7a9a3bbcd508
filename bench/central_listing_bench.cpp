// The answer of a listarPedidos with 10,000 orders (every member set) turned into records, beside
// `xmllint --noout --stream` (a streaming parse that builds nothing) on the same document; and
// the peak memory of a process that makes that call over HTTPS and keeps the records.
//
// For a whole process timed from outside beside xmllint on the same file:
//   bench_central --write-answer FILE      writes the document
//   bench_central --read-answer FILE       reads it into records, as from the wire, and exits
#include "listing_orders.h"

#include "central/client.h"
#include "certificates.h"
#include "platform/error.h"
#include "simulated_central.h"
#include "soap_messages.h"
#include "testkit/temp_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cstdio>

namespace {

using namespace Qt::StringLiterals;

constexpr int kOrders = 10000;
const QString kUser = u"12345678901"_s;
const QString kPassword = u"bench"_s;
const char* const kPeakChild = "--peak-child";
const char* const kWriteAnswer = "--write-answer";
const char* const kReadAnswer = "--read-answer";

const QByteArray& document() {
    static const QByteArray answer =
        central_sim::writeAnswer(central::op::listarPedidos, bench::listingOrders(kOrders));
    return answer;
}

void setSize(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * document().size());
    state.counters["document_mb"] = static_cast<double>(document().size()) / (1024.0 * 1024.0);
}

void ReaderRecords(benchmark::State& state) {
    document(); // made before the clock runs
    for (auto _ : state) {
        const central::ArrayOfPedido records =
            central::readRecords<central::Pedido2>(document(), central::op::listarPedidos);
        if (records.size() != kOrders) {
            state.SkipWithError("the records did not all arrive");
            break;
        }
        benchmark::DoNotOptimize(records.data());
    }
    setSize(state);
}

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void XmllintStream(benchmark::State& state) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint is not installed (libxml2-utils)");
        return;
    }
    testkit::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("listarPedidos.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document()) != document().size()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    file.close();
    // The child's own processor time, comparable with the reader's "CPU" column on a busy machine.
    const double cpuBefore = childrenCpuSeconds();
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--stream"), path});
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            state.SkipWithError("xmllint failed");
            break;
        }
    }
    state.counters["xmllint_cpu_ms"] = benchmark::Counter(
        (childrenCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations()));
    setSize(state);
}

// A figure of /proc/self/status in kilobytes: "VmHWM" is the peak resident size of this program
// image (getrusage's maximum would also count the parent's pages at the fork).
long statusKilobytes(const char* field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// The child's side: one warm-up call (service description, TLS, libraries), then the listing.
// Prints "<peak before the listing> <peak after it> <records>" in kilobytes.
int peakChild(const QString& host, const QString& caFile) {
    const central::CentralSettings settings{host, host, host, caFile};
    const central::CentralAccount account(kUser, kPassword);
    const auto client = central::GetCentralService(true, central::homologationWsdlAddress(settings),
                                                   nullptr, settings);
    try {
        account.SetSecurityHeader(*client);
        client->listarPropriedade({.propriedade = u"LISTAR_STATUS_PEDIDO"_s});
        const long before = statusKilobytes("VmHWM");
        account.SetSecurityHeader(*client);
        const central::ArrayOfPedido records = client->listarPedidos({.id_servico = u"123"_s});
        std::printf("%ld %ld %zu\n", before, statusKilobytes("VmHWM"), records.size());
        return 0;
    } catch (const platform::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

// The parent serves the listing from a simulated central in this process and measures a child
// that makes the call, so that neither the server nor the benchmark's own copy of the document
// counts.
void PeakMemory(benchmark::State& state) {
    testkit::TempDir dir;
    central_sim::makeTestCertificates(dir.path());
    QJsonArray orders;
    for (const QJsonObject& order : bench::listingOrders(kOrders)) {
        orders.append(order);
    }
    central_sim::SimulatedCentral central(
        {{u"account"_s, QJsonObject{{u"username"_s, kUser}, {u"password"_s, kPassword}}},
         {u"orders"_s, orders}},
        dir.filePath(u"server.pem"_s), dir.filePath(u"server.key"_s));
    central.start();
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kPeakChild), central.host(), dir.filePath(u"ca.pem"_s)});
        const QList<QByteArray> figures = child.waitForFinished(-1) && child.exitCode() == 0
                                              ? child.readAll().split(' ')
                                              : QList<QByteArray>();
        if (figures.size() != 3 || figures[2].trimmed().toInt() != kOrders) {
            state.SkipWithError("the child did not list every order");
            break;
        }
        const double megabyte = 1024.0;
        const double before = figures[0].toDouble() / megabyte;
        const double peak = figures[1].toDouble() / megabyte;
        const double documentMb = static_cast<double>(document().size()) / (1024.0 * 1024.0);
        state.counters["document_mb"] = documentMb;
        state.counters["peak_mb"] = peak;
        state.counters["listing_peak_mb"] = peak - before;
        state.counters["listing_peak_per_document"] = (peak - before) / documentMb;
    }
}

int writeAnswer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document()) != document().size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// The answer fed to the reader in the pieces a transfer hands over, never held whole.
int readAnswer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    try {
        central::RecordBuilder<central::Pedido2> builder;
        central::ResponseReader reader(central::op::listarPedidos, builder);
        std::array<char, 16384> piece;
        for (qint64 size; (size = file.read(piece.data(), piece.size())) > 0;) {
            if (!reader.feed(QByteArrayView(piece.data(), size)))
                break;
        }
        reader.finish();
        std::printf("%zu\n", builder.take().size());
        return 0;
    } catch (const platform::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

void timing(benchmark::internal::Benchmark* benchmark) {
    // Other work shares the machine: medians of a few repetitions compare better.
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);
    benchmark->ReportAggregatesOnly(true);
}

BENCHMARK(ReaderRecords)->Apply(timing);
BENCHMARK(XmllintStream)->Apply(timing);
BENCHMARK(PeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 4 && std::string(argv[1]) == kPeakChild) {
        return peakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 3 && std::string(argv[1]) == kWriteAnswer) {
        return writeAnswer(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && std::string(argv[1]) == kReadAnswer) {
        return readAnswer(QString::fromLocal8Bit(argv[2]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
