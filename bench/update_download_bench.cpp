// The self-update's download: a 40 MB signed executable fetched from a local FTPS server and
// checked as it arrives (digest and signature streamed with the transfer), beside curl fetching
// the same file from the same server with TLS in the same run. Goal: at least 0.9 x curl.
#include "support/update_download.h"
#include "support/update_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 41,943,040 bytes. It must stay a multiple of 4, because the file is filled in 32-bit words.
constexpr qsizetype kTamanho = 40 * 1024 * 1024;

// The server, the signing key and the published file shared by the three benchmarks. The key is
// generated for each run, and its members are ready before the constructor's body publishes with
// them.
struct Ambiente {
    update_test::ServidorAtualizacao servidor;
    testkit::TempDir local;
    support::ChaveEd25519 chave = support::ChaveEd25519::gerar();

    Ambiente() {
        QByteArray dados(kTamanho, '\0');
        // Takes a count of words, not bytes: 10,485,760 of them cover the whole array.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(dados.data()),
                                              kTamanho / 4);
        // Published as 08.03, one step above the 08.02 that OurDownloadChecked gives as its own
        // version, so there is a newer version to fetch.
        update_test::publicar(servidor.pasta(), dados, QStringLiteral("08.03"), chave,
                              QDateTime::currentDateTimeUtc());
    }
};

Ambiente& ambiente() {
    // Made on the first call, which each benchmark makes ahead of its loop, so generating and
    // signing the 40 MB is not timed.
    static Ambiente a;
    return a;
}

void setBytes(benchmark::State& state) {
    // The library divides this total by the elapsed time, which gives the bytes per second to
    // compare with curl's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kTamanho);
}

void OurDownloadChecked(benchmark::State& state) {
    Ambiente& a = ambiente();
    const QString destino = a.local.filePath(QStringLiteral("sondreliaNewTemp"));
    for (auto _ : state) {
        // A new client and connection for each download, inside the timing, because curl also
        // starts afresh each time.
        support::ClienteFtps cliente(a.servidor.configuracao(a.chave));
        cliente.conectar(update_test::kPastaRemota);
        support::baixarVersao(cliente, update_test::kExecutavel, destino, a.chave,
                              support::Versao::ler(QStringLiteral("08.02")), {});
    }
    setBytes(state);
}

// The executable's transfer alone, no statement, no signature, no file: the transport's share.
void OurTransferOnly(benchmark::State& state) {
    Ambiente& a = ambiente();
    for (auto _ : state) {
        support::ClienteFtps cliente(a.servidor.configuracao(a.chave));
        cliente.conectar(update_test::kPastaRemota);
        qint64 recebidos = 0;
        cliente.baixar(
            update_test::kExecutavel,
            [&recebidos](QByteArrayView dados) {
                recebidos += dados.size();
                return true;
            },
            {}, [] { return platform::Error(platform::ErrorKind::Files, QString()); });
        // A transfer cut short would otherwise pass for a fast one.
        if (recebidos != kTamanho) {
            state.SkipWithError("the file did not arrive whole");
            break;
        }
    }
    setBytes(state);
}

void CurlOverTls(benchmark::State& state) {
    Ambiente& a = ambiente();
    const auto c = a.servidor.configuracao(a.chave);
    // --ssl-reqd makes curl fail rather than go on without TLS, and --cacert has it check the
    // server against the test CA. The copy goes to the same name each time, so the iterations do
    // not pile up files.
    const QStringList args{QStringLiteral("-sS"),
                           QStringLiteral("--ssl-reqd"),
                           QStringLiteral("-4"),
                           QStringLiteral("--cacert"),
                           c.caFile,
                           QStringLiteral("-u"),
                           c.account.user + u':' + c.account.password,
                           QStringLiteral("-o"),
                           a.local.filePath(QStringLiteral("curl-copy")),
                           QStringLiteral("ftp://%1/%2/%3")
                               .arg(c.host, update_test::kPastaRemota, update_test::kExecutavel)};
    for (auto _ : state) {
        QProcess curl;
        curl.start(QStringLiteral("curl"), args);
        // Waits at most two minutes. A curl that cannot be started, runs too long or reports an
        // error ends the benchmark instead of giving a time.
        if (!curl.waitForFinished(120000) || curl.exitCode() != 0) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    setBytes(state);
}

// Iterations are repeated until about three seconds of real time have passed, which covers waiting
// for the server and, for curl, the work of another process.
BENCHMARK(OurDownloadChecked)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(OurTransferOnly)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(CurlOverTls)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
