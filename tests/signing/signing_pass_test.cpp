// The refresh and the signing pass over real folders: what is signed, copied and removed, what
// stays red, the messages, a failure in the middle of a pass and the pass that follows it.

#include "signing/signing_fixture.h"

#include "platform/clock.h"
#include "platform/scripted_interaction.h"
#include "signing/signing_pass.h"

#include <QDir>
#include <QFile>

namespace signing_test {
namespace {

using namespace Qt::StringLiterals;

const QDate kHoje = kTestMoment.date();
const QString kSucesso =
    u"ARQUIVOS GERADOS COM SUCESSO!\r\rA TRANSMISSÃO DEVERÁ SER FEITA PELO MAS."_s;

QByteArray certidao(const char* nome) {
    return QByteArray("<AssinaturaCertidaoEletronica>\r\n  <Requerente>") + nome +
           "</Requerente>\r\n</AssinaturaCertidaoEletronica>\r\n";
}

class SigningPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setClock([] { return kTestMoment; });
        QDir(dir_.path()).mkpath(u"ARQUIVOS"_s);
        QDir(dir_.path()).mkpath(u"MAS/ModuloApoioServico/Caixa de Saída"_s);
        pastas_ = signing::pastasAssinatura(dir_.filePath(u"ARQUIVOS/"_s), u"SERVIDOR"_s,
                                            u"\\MAS\\"_s, dir_.filePath(u"MAS"_s));
    }
    void TearDown() override { platform::setClock({}); }

    void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    void trabalho(const QString& file, const QByteArray& bytes = "%PDF-1.4") {
        write(pastas_.trabalho + file, bytes);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QStringList files(const QString& folder) {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    static QStringList shown(const db::Dataset& list, const QString& mark = {}) {
        QStringList rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.value(row, u"FILE"_s).toString() +
                        (mark.isEmpty() ? QString() : u":"_s + list.value(row, mark).toString());
        return rows;
    }

    bool consultar(QDate inicio = kHoje, QDate fim = kHoje) {
        periodo_ = {inicio, fim};
        return signing::Consultar(listas_, pastas_, periodo_);
    }
    bool assinar(const char* p12 = "office.p12") {
        return signing::AssinarPares(listas_, pastas_, periodo_, [this, p12] {
            ++escolhas_;
            return std::optional(signing::loadPkcs12(certificate(p12), kPassword));
        });
    }

    testkit::TempDir dir_;
    platform::ScriptedInteraction ui_;
    platform::ScopedInteraction scoped_{ui_};
    signing::PastasAssinatura pastas_;
    signing::ListasAssinatura listas_;
    signing::Periodo periodo_;
    int escolhas_ = 0;
};

TEST_F(SigningPassTest, RefreshShowsThePeriodWithPairingMarksAndTheOutbox) {
    trabalho(u"CERT-20261215-2.xml"_s, certidao("B"));
    trabalho(u"CERT-20261215-1.xml"_s, certidao("A"));
    trabalho(u"CERT-20261215-1.pdf"_s);
    trabalho(u"CERT-20261215-3.pdf"_s);
    trabalho(u"CERT-20261214-4.xml"_s, certidao("D")); // the day before: not shown
    write(pastas_.mas + u"CERT-20261215-9.pdf"_s, "%PDF");
    write(pastas_.mas + u"CERT-20261201-8.pdf"_s, "%PDF");

    ASSERT_TRUE(consultar());
    EXPECT_EQ(shown(listas_.mXml, u"PDF"_s),
              (QStringList{u"CERT-20261215-1.xml:S"_s, u"CERT-20261215-2.xml:N"_s}));
    EXPECT_EQ(shown(listas_.mPdf, u"XML"_s),
              (QStringList{u"CERT-20261215-1.pdf:S"_s, u"CERT-20261215-3.pdf:N"_s}));
    EXPECT_EQ(shown(listas_.mAto), QStringList{u"CERT-20261215-9.pdf"_s});
    EXPECT_EQ(listas_.mXml.current(), 0);
    EXPECT_EQ(listas_.mPdf.field(u"NAME"_s).toString(), u"CERT-20261215-1"_s);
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
    EXPECT_EQ(files(pastas_.trabalho), all);
    EXPECT_EQ(files(pastas_.assinados), QStringList{u"CERT-20261215-1.xml"_s});

    // The clerk regenerates the faulty file and the first one; the second pass signs every pair,
    // and the first pass's copy of the original stays.
    trabalho(u"CERT-20261215-1.xml"_s, certidao("A2"));
    trabalho(u"CERT-20261215-2.xml"_s, certidao("B"));
    ui_.clear();
    EXPECT_TRUE(assinar());
    EXPECT_EQ(ui_.messageTexts(), QStringList{kSucesso});
    EXPECT_TRUE(files(pastas_.trabalho).isEmpty());
    EXPECT_EQ(files(pastas_.assinados).size(), 3);
    EXPECT_EQ(files(pastas_.origem).size(), 6);
    EXPECT_EQ(read(pastas_.origem + u"CERT-20261215-1.xml"_s), certidao("A"));
    EXPECT_TRUE(read(pastas_.assinados + u"CERT-20261215-1.xml"_s).contains("<Requerente>A2<"));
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
    trabalho(u"CERT-20261215-1.xml"_s, certidao("A"));
    trabalho(u"CERT-20261215-1.pdf"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.clear();
        escolhas_ = 0;
        ASSERT_TRUE(consultar(c.inicio, c.inicio));
        EXPECT_FALSE(assinar(c.p12));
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

TEST_F(SigningPassTest, RefreshProblemsNameTheFileOrTheOutbox) {
    struct Case {
        const char* name;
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
        QFile::remove(pastas_.trabalho + c.file);
    }
}

} // namespace
} // namespace signing_test
