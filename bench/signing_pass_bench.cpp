// The signing pass over 200 pairs of realistic certificate XMLs (about 8 KB each) with the office's
// A1 certificate, files and lists included (refresh, originals copied, signed files written through
// a temporary name, sources removed, lists rebuilt), beside the anchor: the same 200 documents
// signed in memory with the key loaded once (no files, no copies, no window), in the same run.
#include "certificates.h"
#include "demo/certificate_files.h"
#include "platform/scripted_interaction.h"
#include "signing/signing_pass.h"
#include "signing/xml_signer.h"
#include "testkit/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

constexpr int kPairs = 200;
const QString kPassword = u"bench"_s;
const QDate kToday = QDate::currentDate();

struct Fixture {
    testkit::TempDir dir;
    QList<QByteArray> documents;
    QString p12;

    Fixture() {
        central_sim::makeSigningCertificates(dir.path(), kPassword,
                                             QDateTime(kToday, QTime(12, 0)));
        p12 = dir.filePath(u"office.p12"_s);
        for (int i = 1; i <= kPairs; ++i)
            documents << demo::certificateXml(u"MARIA DA CONCEIÇÃO %1"_s.arg(i), i);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void writePairs(const QString& work) {
    for (int i = 1; i <= kPairs; ++i) {
        const QString name = work + demo::certificateName(kToday, i);
        QFile xml(name + u".xml"_s);
        QFile pdf(name + u".pdf"_s);
        if (!xml.open(QIODevice::WriteOnly) || !pdf.open(QIODevice::WriteOnly))
            std::abort();
        xml.write(fixture().documents.at(i - 1));
        pdf.write(demo::certificatePdf());
    }
}

void BM_SigningPass(benchmark::State& state) {
    Fixture& f = fixture();
    platform::ScriptedInteraction ui;
    const platform::ScopedInteraction scoped(ui);
    // A pass's scratch folder goes at the start of the next one, with the clock stopped: its
    // removal is no part of the pass.
    std::optional<testkit::TempDir> folder;
    for (auto _ : state) {
        state.PauseTiming();
        folder.reset();
        folder.emplace();
        const auto pastas = signing::pastasAssinatura(folder->filePath(u"ARQUIVOS/"_s), {}, {},
                                                      folder->filePath(u"MAS"_s));
        QDir().mkpath(pastas.trabalho);
        QDir().mkpath(pastas.mas);
        signing::criarPastas(pastas);
        writePairs(pastas.trabalho);
        signing::ListasAssinatura listas;
        state.ResumeTiming();

        signing::Consultar(listas, pastas, {kToday, kToday});
        const bool signedAll = signing::AssinarPares(listas, pastas, {kToday, kToday}, [&f] {
            return std::optional(signing::loadPkcs12(f.p12, kPassword));
        });
        if (!signedAll || QDir(pastas.assinados).entryList(QDir::Files).size() != kPairs)
            state.SkipWithError("the pass did not sign every pair");
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XmlsecLoop(benchmark::State& state) {
    Fixture& f = fixture();
    const signing::SigningKey key = signing::loadPkcs12(f.p12, kPassword);
    const signing::XmlSigner signer(key);
    QStringList texts;
    for (const QByteArray& document : f.documents)
        texts << QString::fromLatin1(document);
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(signer.sign(text, u"AssinaturaCertidaoEletronica"_s));
    state.SetItemsProcessed(state.iterations() * kPairs);
}

BENCHMARK(BM_XmlsecLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SigningPass)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
