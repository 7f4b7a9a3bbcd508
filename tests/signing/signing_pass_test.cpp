// The refresh and the signing pass over real folders: what is signed, copied and removed, what
// stays red, the messages, a failure in the middle of a pass and the pass that follows it.

#include "signing/signing_fixture.h"

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/scripted_interaction.h"
#include "signing/signing_pass.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace signing_test {
namespace {

using namespace Qt::StringLiterals;

// The default for both ends of the period. The file names carry the same day as 20261215, so they
// fall inside it.
const QDate kHoje = kTestMoment.date();
const QString kSucesso =
    u"ARQUIVOS GERADOS COM SUCESSO!\r\rA TRANSMISSÃO DEVERÁ SER FEITA PELO MAS."_s;

// The name goes into the content so that each pair has different bytes, and a copy or a signed
// file can be traced to the version it came from.
QByteArray certidao(const char* nome) {
    return QByteArray("<AssinaturaCertidaoEletronica>\r\n  <Requerente>") + nome +
           "</Requerente>\r\n</AssinaturaCertidaoEletronica>\r\n";
}

// Each test writes files with trabalho() or write(), calls consultar() to fill the lists and the
// period, then assinar() to sign what the lists hold. The order matters: assinar() works on the
// lists and the period that the last consultar() left. Messages collect in ui_ until a test clears
// them.
class SigningPassTest : public ::testing::Test {
protected:
    // Some tests call this again between cases. It creates the folders that are missing but
    // deletes nothing; reiniciar() is the one that empties the work folder.
    void SetUp() override {
        platform::setClock([] { return kTestMoment; });
        QDir(dir_.path()).mkpath(u"ARQUIVOS"_s);
        QDir(dir_.path()).mkpath(u"MAS/ModuloApoioServico/Caixa de Saída"_s);
        // File names are appended to these paths by plain concatenation, so each folder path has
        // to end with a slash.
        pastas_ = signing::pastasAssinatura(dir_.filePath(u"ARQUIVOS/"_s), u"SERVIDOR"_s,
                                            u"\\MAS\\"_s, dir_.filePath(u"MAS"_s));
    }
    // The clock and the hook are set through free functions and would outlive the test. The hooks
    // also capture local variables by reference, so one left installed would point at variables
    // that are gone.
    void TearDown() override {
        platform::setClock({});
        signing::setSignedFileHook({});
    }

    // Replaces whatever the file held. A failed ASSERT here leaves only this helper: the test is
    // marked as failed but goes on running. The folder must exist, since QFile does not create it.
    void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    void trabalho(const QString& file, const QByteArray& bytes = "%PDF-1.4") {
        write(pastas_.trabalho + file, bytes);
    }
    // A file that is missing or cannot be opened reads as empty, so an empty result alone does not
    // prove that the file exists.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Looks at one folder only, without its subfolders, so the count for the work folder leaves
    // out the originals and the signed files below it.
    static QStringList files(const QString& folder) {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // Gives one text per row, in list order: the file name alone, or with a mark column
    // "CERT-20261215-1.xml:S", where S means that the other half of the pair is there and N that
    // it is not.
    static QStringList shown(const db::Dataset& list, const QString& mark = {}) {
        QStringList rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.value(row, u"FILE"_s).toString() +
                        (mark.isEmpty() ? QString() : u":"_s + list.value(row, mark).toString());
        return rows;
    }

    // An empty work folder, as SetUp leaves it.
    void reiniciar() {
        // The folders of originals and signed files lie under the work folder and go with it. The
        // outbox lies outside and keeps its files.
        QDir(dir_.filePath(u"ARQUIVOS"_s)).removeRecursively();
        SetUp();
    }
    // Every file under the work folder (originals and signed folders included) with its bytes.
    QMap<QString, QByteArray> estado() const {
        QMap<QString, QByteArray> files;
        QDirIterator it(pastas_.trabalho, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The key is the path relative to the work folder, such as
            // "Origem/CERT-20261215-1.xml". The map sorts by key, so two states compare equal
            // whatever order the folder was walked in.
            files.insert(path.mid(pastas_.trabalho.size()), read(path));
        }
        return files;
    }

    bool consultar(QDate inicio = kHoje, QDate fim = kHoje) {
        // Kept in the fixture so that assinar() passes the same period the lists were made for.
        periodo_ = {inicio, fim};
        return signing::Consultar(listas_, pastas_, periodo_);
    }
    bool assinar(const char* p12 = "office.p12") {
        // The callback stands for the user's choice of certificate. It counts its calls before
        // loading, so a certificate that fails to load still counts as a choice.
        return signing::AssinarPares(listas_, pastas_, periodo_, [this, p12] {
            ++escolhas_;
            return std::optional(signing::loadPkcs12(certificate(p12), kPassword));
        });
    }

    testkit::TempDir dir_;
    platform::ScriptedInteraction ui_;
    // Must stay below ui_, which it is built from: members are destroyed in reverse order, so this
    // one goes while ui_ still exists.
    platform::ScopedInteraction scoped_{ui_};
    signing::PastasAssinatura pastas_;
    signing::ListasAssinatura listas_;
    signing::Periodo periodo_;
    int escolhas_ = 0;
};

// The XML numbered 2 is written before number 1, yet the lists are expected in name order. Pair 1
// is complete, 2 lacks its PDF and 3 lacks its XML.
TEST_F(SigningPassTest, RefreshShowsThePeriodWithPairingMarksAndTheOutbox) {
    trabalho(u"CERT-20261215-2.xml"_s, certidao("B"));
    trabalho(u"CERT-20261215-1.xml"_s, certidao("A"));
    trabalho(u"CERT-20261215-1.pdf"_s);
    trabalho(u"CERT-20261215-3.pdf"_s);
    trabalho(u"CERT-20261214-4.xml"_s, certidao("D")); // the day before: not shown
    write(pastas_.mas + u"CERT-20261215-9.pdf"_s, "%PDF");
    // Also outside the period, so the outbox list must leave it out just as the XML list leaves
    // out the day before.
    write(pastas_.mas + u"CERT-20261201-8.pdf"_s, "%PDF");

    ASSERT_TRUE(consultar());
    EXPECT_EQ(shown(listas_.mXml, u"PDF"_s),
              (QStringList{u"CERT-20261215-1.xml:S"_s, u"CERT-20261215-2.xml:N"_s}));
    EXPECT_EQ(shown(listas_.mPdf, u"XML"_s),
              (QStringList{u"CERT-20261215-1.pdf:S"_s, u"CERT-20261215-3.pdf:N"_s}));
    EXPECT_EQ(shown(listas_.mAto), QStringList{u"CERT-20261215-9.pdf"_s});
    // After a refresh the XML list stands on its first row, and the PDF list on the row with the
    // same base name.
    EXPECT_EQ(listas_.mXml.current(), 0);
    EXPECT_EQ(listas_.mPdf.field(u"NAME"_s).toString(), u"CERT-20261215-1"_s);
    // Unpaired files are shown by their mark alone and raise no message.
    EXPECT_TRUE(ui_.messageTexts().isEmpty());
    EXPECT_EQ(pastas_.rotuloMas,
              u"MAS: "_s + dir_.filePath(u"MAS/ModuloApoioServico/Caixa de Saída/"_s));
}

TEST_F(SigningPassTest, PassSignsCompletePairsKeepsOriginalsAndLeavesOnlyUnpairedFiles) {
    trabalho(u"CERT-20261215-1.xml"_s, certidao("A"));
    trabalho(u"CERT-20261215-1.pdf"_s);
    trabalho(u"CERT-20261215-2.xml"_s, certidao("B"));
    trabalho(u"CERT-20261215-3.pdf"_s);
    ASSERT_TRUE(consultar());

    EXPECT_TRUE(assinar());
    EXPECT_EQ(ui_.messageTexts(), QStringList{kSucesso});
    // Both halves of the pair are kept as originals, but only the XML gets a signed version. The
    // files numbered 2 and 3 are neither copied nor signed.
    EXPECT_EQ(files(pastas_.origem),
              (QStringList{u"CERT-20261215-1.pdf"_s, u"CERT-20261215-1.xml"_s}));
    EXPECT_EQ(read(pastas_.origem + u"CERT-20261215-1.xml"_s), certidao("A"));
    EXPECT_EQ(files(pastas_.assinados), QStringList{u"CERT-20261215-1.xml"_s});
    QString output;
    EXPECT_TRUE(verifiesWithXmlsec(pastas_.assinados + u"CERT-20261215-1.xml"_s, &output))
        << output.toStdString();
    EXPECT_EQ(files(pastas_.trabalho),
              (QStringList{u"CERT-20261215-2.xml"_s, u"CERT-20261215-3.pdf"_s}));
    // The lists were rebuilt: only the unpaired files, red.
    EXPECT_EQ(shown(listas_.mXml, u"PDF"_s), QStringList{u"CERT-20261215-2.xml:N"_s});
    EXPECT_EQ(shown(listas_.mPdf, u"XML"_s), QStringList{u"CERT-20261215-3.pdf:N"_s});
}

// Pair 1 is sound, the XML of pair 2 has elements that are never closed, and pair 3 is sound
// again, so the pass fails with work done before it and work still waiting after it.
TEST_F(SigningPassTest, FailureMidPassKeepsEverySourceAndTheNextPassSignsAll) {
    trabalho(u"CERT-20261215-1.xml"_s, certidao("A"));
    trabalho(u"CERT-20261215-1.pdf"_s);
    trabalho(u"CERT-20261215-2.xml"_s, "<AssinaturaCertidaoEletronica><sem-fim>");
    trabalho(u"CERT-20261215-2.pdf"_s);
    trabalho(u"CERT-20261215-3.xml"_s, certidao("C"));
    trabalho(u"CERT-20261215-3.pdf"_s);
    const QStringList all = files(pastas_.trabalho);
    ASSERT_TRUE(consultar());

    EXPECT_FALSE(assinar());
    ASSERT_EQ(ui_.messages().size(), 1);
    EXPECT_TRUE(ui_.messageTexts().at(0).startsWith(
        u"ERRO: NÃO FOI POSSÍVEL ASSINAR O ARQUIVO \"CERT-20261215-2.xml\": XML MAL FORMADO"_s))
        << ui_.messageTexts().at(0).toStdString();
    EXPECT_FALSE(ui_.processingVisible());
    // Sources are removed only after the whole pass has succeeded. Pair 1 is already signed here,
    // and its files must still be in the work folder.
    EXPECT_EQ(files(pastas_.trabalho), all);
    // The pass stopped at pair 2, so pair 3 was never reached.
    EXPECT_EQ(files(pastas_.assinados), QStringList{u"CERT-20261215-1.xml"_s});

    // The clerk regenerates the faulty file and the first one; the second pass signs every pair,
    // and the first pass's copies of those two originals stay beside the new ones.
    trabalho(u"CERT-20261215-1.xml"_s, certidao("A2"));
    trabalho(u"CERT-20261215-2.xml"_s, certidao("B"));
    ui_.clear();
    EXPECT_TRUE(assinar());
    EXPECT_EQ(ui_.messageTexts(), QStringList{kSucesso});
    EXPECT_TRUE(files(pastas_.trabalho).isEmpty());
    EXPECT_EQ(files(pastas_.assinados).size(), 3);
    // Three pairs make 6 files. XML 1 and XML 2 changed between the passes and are each kept in
    // both versions, which adds 2 and gives 8.
    EXPECT_EQ(files(pastas_.origem).size(), 8);
    EXPECT_EQ(read(pastas_.origem + u"CERT-20261215-1.xml"_s), certidao("A"));
    EXPECT_EQ(read(pastas_.origem + u"CERT-20261215-1 (2).xml"_s), certidao("A2"));
    EXPECT_EQ(read(pastas_.origem + u"CERT-20261215-2 (2).xml"_s), certidao("B"));
    // Signed files are not numbered as the originals are: the new one takes the place of the first
    // pass's file, so there are still 3 and this one holds the new content.
    EXPECT_TRUE(read(pastas_.assinados + u"CERT-20261215-1.xml"_s).contains("<Requerente>A2<"));
}

// The hook damages the signed file of pair B after it is written, in three ways. The pass has to
// notice by checking the file itself, and must then remove no source, not even those of pair A,
// whose signature is sound.
TEST_F(SigningPassTest, SignatureThatDoesNotVerifyStopsThePassWithEverySourceKept) {
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> breakFile;
        QString reason;
    };
    const QString digest = u"A ASSINATURA OU O RESUMO DO CONTEÚDO NÃO CONFERE."_s;
    const Case cases[] = {
        {"ContentChanged", [](QByteArray& f) { f.replace("<Requerente>B<", "<Requerente>X<"); },
         digest},
        {"SignatureValueChanged",
         [](QByteArray& f) {
             // "<SignatureValue>" has 16 characters, so adding 20 lands on the fifth character of
             // the value. Swapping A for B, or anything else for A, changes it in every case and
             // keeps it a Base64 letter.
             const qsizetype at = f.indexOf("<SignatureValue>") + 20;
             f[at] = f[at] == 'A' ? 'B' : 'A';
         },
         digest},
        {"SomeoneElsesCertificateInKeyInfo",
         [](QByteArray& f) {
             // Without its two marker lines and line breaks, a PEM file is the bare Base64 text
             // that X509Certificate holds.
             QByteArray other = read(certificate("office-nokey.pem"));
             other.replace("-----BEGIN CERTIFICATE-----", "")
                 .replace("-----END CERTIFICATE-----", "")
                 .replace("\n", "");
             // "<X509Certificate>" has 17 characters, so this is where its content starts; the
             // replacement runs up to the closing tag.
             const qsizetype from = f.indexOf("<X509Certificate>") + 17;
             f.replace(from, f.indexOf("</X509Certificate>") - from, other);
         },
         u"A ASSINATURA NÃO TRAZ O CERTIFICADO DO ASSINANTE."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Does not empty the work folder, so the second and third cases run over the originals and
        // signed files left by the case before. The sources are written again below.
        SetUp();
        ui_.clear();
        for (const char* nome : {"A", "B", "C"}) {
            const QString base = u"CERT-20261215-"_s + QString::fromLatin1(nome);
            trabalho(base + u".xml"_s, certidao(nome));
            trabalho(base + u".pdf"_s);
        }
        const QStringList all = files(pastas_.trabalho);
        // Runs with the path of each signed file and touches only B's, so A passes before the
        // failure.
        signing::setSignedFileHook([&](const QString& path) {
            if (!path.endsWith(u"-B.xml"_s))
                return;
            QByteArray bytes = read(path);
            c.breakFile(bytes);
            write(path, bytes);
        });
        ASSERT_TRUE(consultar());
        EXPECT_FALSE(assinar());
        // The hook refers to this round's case, so it is removed before the next round. If the
        // ASSERT above leaves early, TearDown removes it.
        signing::setSignedFileHook({});

        EXPECT_EQ(ui_.messageTexts(),
                  QStringList{u"ERRO: A ASSINATURA DO ARQUIVO \"CERT-20261215-B.xml\" NÃO FOI "
                              "CONFIRMADA: "_s +
                              c.reason +
                              u"\r\rNENHUM ARQUIVO FOI REMOVIDO DA PASTA DE TRABALHO."_s});
        EXPECT_EQ(files(pastas_.trabalho), all);
        // An independent verifier agrees.
        EXPECT_FALSE(verifiesWithXmlsec(pastas_.assinados + u"CERT-20261215-B.xml"_s));
    }
}

// A file already in the originals folder counts as the kept copy only when its bytes equal the
// source's. Otherwise it stays untouched and the source is stored beside it as " (2)". In the last
// case the " (2)" file already holds the right bytes, so no further copy is made.
TEST_F(SigningPassTest, OriginalsFolderCountsOnlyAByteForByteCopy) {
    using Files = QMap<QString, QByteArray>;
    const QString xml = u"Origem/CERT-20261215-1.xml"_s;
    const QString pdf = u"Origem/CERT-20261215-1.pdf"_s;
    const QByteArray novo = "%PDF-1.4 novo";
    const QByteArray antigo = "%PDF-1.4 antigo";
    struct Case {
        const char* name;
        Files before;
        Files after;
    };
    const Case cases[] = {
        {"NothingKept", {}, {{xml, certidao("A")}, {pdf, novo}}},
        {"SameCopies", {{xml, certidao("A")}, {pdf, novo}}, {{xml, certidao("A")}, {pdf, novo}}},
        {"OlderPdf",
         {{pdf, antigo}},
         {{xml, certidao("A")}, {pdf, antigo}, {u"Origem/CERT-20261215-1 (2).pdf"_s, novo}}},
        {"EmptyXml",
         {{xml, ""}},
         {{xml, ""}, {u"Origem/CERT-20261215-1 (2).xml"_s, certidao("A")}, {pdf, novo}}},
        {"PartialXml",
         {{xml, certidao("A").left(20)}},
         {{xml, certidao("A").left(20)},
          {u"Origem/CERT-20261215-1 (2).xml"_s, certidao("A")},
          {pdf, novo}}},
        {"NumberedNameHoldsTheCopy",
         {{pdf, antigo}, {u"Origem/CERT-20261215-1 (2).pdf"_s, novo}},
         {{xml, certidao("A")}, {pdf, antigo}, {u"Origem/CERT-20261215-1 (2).pdf"_s, novo}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reiniciar();
        ui_.clear();
        // The files planted below go into the originals folder, which has to exist before they can
        // be written.
        signing::criarPastas(pastas_);
        for (auto [file, bytes] : c.before.asKeyValueRange())
            write(pastas_.trabalho + file, bytes);
        trabalho(u"CERT-20261215-1.xml"_s, certidao("A"));
        trabalho(u"CERT-20261215-1.pdf"_s, novo);
        ASSERT_TRUE(consultar());
        EXPECT_TRUE(assinar());
        EXPECT_EQ(ui_.messageTexts(), QStringList{kSucesso});
        Files kept = estado();
        // The signed file is taken out because the cases list only originals. The removal also
        // proves that it was there, and what remains shows that the work folder was emptied.
        EXPECT_TRUE(kept.remove(u"Assinados/CERT-20261215-1.xml"_s));
        EXPECT_EQ(kept, c.after);
    }
}

// Covers half a pair left in the work folder. The refresh removes it only when a signed XML of
// that base name exists and the originals hold the same bytes; in the other cases it stays, listed
// with N.
TEST_F(SigningPassTest, FileLeftAloneIsTidiedOnlyWhenItsPairIsSignedAndItIsKept) {
    struct Case {
        const char* name;
        QString file;
        QByteArray work;
        QByteArray kept;
        bool signedPair;
        QStringList shown; // FILE:mark of both lists after the refresh
    };
    const QString pdf = u"CERT-20261215-1.pdf"_s;
    const QString xml = u"CERT-20261215-1.xml"_s;
    const Case cases[] = {
        {"SignedAndKept", pdf, "%PDF-1.4", "%PDF-1.4", true, {}},
        {"XmlSignedAndKept", xml, certidao("A"), certidao("A"), true, {}},
        {"KeptCopyDiffers", pdf, "%PDF-1.4 novo", "%PDF-1.4", true, {pdf + u":N"_s}},
        {"KeptCopyEmpty", pdf, "%PDF-1.4", "", true, {pdf + u":N"_s}},
        {"PairNotSigned", pdf, "%PDF-1.4", "%PDF-1.4", false, {pdf + u":N"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reiniciar();
        signing::criarPastas(pastas_);
        trabalho(c.file, c.work);
        write(pastas_.origem + c.file, c.kept);
        if (c.signedPair)
            write(pastas_.assinados + xml, "<AssinaturaCertidaoEletronica/>");
        ASSERT_TRUE(consultar());
        // Only one file is planted per case, so at most one of the two lists has a row and joining
        // them loses nothing.
        EXPECT_EQ(shown(listas_.mXml, u"PDF"_s) + shown(listas_.mPdf, u"XML"_s), c.shown);
        EXPECT_EQ(files(pastas_.trabalho).size(), c.shown.size());
        // Whatever happens to the work file, the kept copy must not change, even when it is empty
        // or differs.
        EXPECT_EQ(read(pastas_.origem + c.file), c.kept);
    }
}

// An undisturbed run first gives the expected end state. Each round then breaks off a pass at a
// different point, resumes it and compares every file under the work folder with that state.
TEST_F(SigningPassTest, PassInterruptedAtAnyPointResumesToTheUninterruptedResult) {
    const QStringList nomes{u"A"_s, u"B"_s, u"C"_s};
    QStringList fontes; // in the order the pass removes them
    for (const QString& nome : nomes)
        fontes << u"CERT-20261215-%1.xml"_s.arg(nome) << u"CERT-20261215-%1.pdf"_s.arg(nome);
    const auto gerar = [&] {
        reiniciar();
        for (const QString& nome : nomes) {
            trabalho(u"CERT-20261215-%1.xml"_s.arg(nome), certidao(nome.toLatin1().constData()));
            trabalho(u"CERT-20261215-%1.pdf"_s.arg(nome), "%PDF " + nome.toLatin1());
        }
    };
    gerar();
    // Taken before signing, so it holds the six sources under their plain names, from which the
    // second loop puts them back.
    const QMap<QString, QByteArray> geradas = estado();
    ASSERT_TRUE(consultar());
    ASSERT_TRUE(assinar());
    // Includes the signed files byte for byte, so signing the same source twice has to give the
    // same output; the clock stays fixed between the runs.
    const QMap<QString, QByteArray> esperado = estado();

    const auto retomar = [&] {
        signing::setSignedFileHook({});
        ASSERT_TRUE(consultar());
        // Nothing an interrupted pass left shows red.
        for (const QString& row : shown(listas_.mXml, u"PDF"_s) + shown(listas_.mPdf, u"XML"_s))
            EXPECT_TRUE(row.endsWith(u":S"_s)) << row.toStdString();
        // The result is not checked because it varies: with only C's PDF left, the refresh already
        // removes it, and a pass over empty lists returns false. The end state is what counts.
        assinar();
        EXPECT_EQ(estado(), esperado);
    };
    // Stopped after the k-th signed file: copies and signed files of the first pairs only.
    for (int k = 1; k <= nomes.size(); ++k) {
        SCOPED_TRACE("signed " + std::to_string(k));
        gerar();
        int signedFiles = 0;
        signing::setSignedFileHook([&](const QString&) {
            // With k = 1 the pass stops once A is signed; with k = 3 all are signed but no source
            // has been removed yet.
            if (++signedFiles == k)
                throw platform::Error(platform::ErrorKind::Files, u"interrompido"_s);
        });
        ASSERT_TRUE(consultar());
        EXPECT_FALSE(assinar());
        retomar();
    }
    // Killed after the r-th removal: everything signed and kept, the first r sources gone.
    for (qsizetype r = 0; r < fontes.size(); ++r) {
        SCOPED_TRACE("removed " + std::to_string(r));
        gerar();
        ASSERT_TRUE(consultar());
        ASSERT_TRUE(assinar());
        // Rebuilds the state after a kill by finishing the pass and putting back the sources from
        // r on. With r = 0 all six return; with r = 1 only A's XML is gone and its PDF stands
        // alone.
        for (qsizetype i = r; i < fontes.size(); ++i)
            trabalho(fontes.at(i), geradas.value(fontes.at(i)));
        retomar();
    }
}

TEST_F(SigningPassTest, PassesThatStopBeforeCopyingAnything) {
    struct Case {
        const char* name;
        QDate inicio;
        const char* p12;
        QStringList messages;
        int escolhas;
    };
    const Case cases[] = {
        {"NoFileInRange", kHoje.addDays(1), "office.p12", {}, 0},
        {"ExpiredCertificate",
         kHoje,
         "office-expired.p12",
         {u"ERRO: O CERTIFICADO \"CARTORIO VENCIDO:00000000000191\" VENCEU EM "_s,
          u"CERTIFICADO NÃO SELECIONADO!"_s},
         1},
        {"CertificateWithoutKey",
         kHoje,
         "office-nokey.p12",
         {u"ERRO: O CERTIFICADO \"CARTORIO SEM CHAVE:00000000000191\" NÃO TEM CHAVE PRIVADA"_s,
          u"CERTIFICADO NÃO SELECIONADO!"_s},
         1},
    };
    // Written once for all cases, since none of them may change the folders; the checks at the end
    // of each round depend on that.
    trabalho(u"CERT-20261215-1.xml"_s, certidao("A"));
    trabalho(u"CERT-20261215-1.pdf"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.clear();
        escolhas_ = 0;
        ASSERT_TRUE(consultar(c.inicio, c.inicio));
        EXPECT_FALSE(assinar(c.p12));
        // With no file in the period the user is not asked for a certificate at all. With an
        // unusable one the question comes once and is not repeated.
        EXPECT_EQ(escolhas_, c.escolhas);
        const QStringList messages = ui_.messageTexts();
        ASSERT_EQ(messages.size(), c.messages.size());
        for (qsizetype i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(messages.at(i).startsWith(c.messages.at(i)))
                << messages.at(i).toStdString();
        EXPECT_EQ(files(pastas_.trabalho).size(), 2);
        EXPECT_TRUE(files(pastas_.origem).isEmpty());
        EXPECT_TRUE(files(pastas_.assinados).isEmpty());
    }
}

// A bad name in the work folder makes the refresh fail. Trouble with the outbox is only reported:
// the refresh still succeeds and the work files are listed.
TEST_F(SigningPassTest, RefreshProblemsNameTheFileOrTheOutbox) {
    struct Case {
        const char* name;
        // Relative to the work folder, which is why the outbox file climbs out of it with "../".
        QString file;
        bool removeOutbox;
        bool listed;
        QString message;
    };
    const Case cases[] = {
        {"WorkFileWithoutDate", u"CERT-2026AB15-1.xml"_s, false, false,
         u"O NOME DO ARQUIVO \"CERT-2026AB15-1.xml\" NÃO TRAZ UMA DATA VÁLIDA"_s},
        {"OutboxFileWithoutDate", u"../MAS/ModuloApoioServico/Caixa de Saída/SEM-DATA.pdf"_s, false,
         true, u"ERRO AO ABRIR CAMINHO DO MAS.\r\rERRO: O NOME DO ARQUIVO \"SEM-DATA.pdf\""_s},
        {"OutboxUnreachable", {}, true, true, u"ERRO AO ABRIR CAMINHO DO MAS.\r\rERRO: A PASTA "_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ui_.clear();
        trabalho(u"CERT-20261215-1.xml"_s, certidao("A"));
        if (!c.file.isEmpty())
            trabalho(c.file);
        if (c.removeOutbox)
            QDir(dir_.filePath(u"MAS"_s)).removeRecursively();
        EXPECT_EQ(consultar(), c.listed);
        ASSERT_EQ(ui_.messageTexts().size(), 1);
        EXPECT_TRUE(ui_.messageTexts().at(0).startsWith(c.message))
            << ui_.messageTexts().at(0).toStdString();
        EXPECT_FALSE(ui_.processingVisible());
        if (c.listed) {
            EXPECT_EQ(shown(listas_.mXml, u"PDF"_s), QStringList{u"CERT-20261215-1.xml:N"_s});
        }
        // SetUp does not empty the folders, so a badly named file left here would raise its
        // message in the next case too.
        QFile::remove(pastas_.trabalho + c.file);
    }
}

} // namespace
} // namespace signing_test
