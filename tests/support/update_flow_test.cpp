// The update button's and the update window's steps, headless, against the real FTPS server:
// the dates, the two questions, the messages, and the swap at the end of the run.

#include "platform/scripted_interaction.h"
#include "support/update_fixture.h"
#include "support/update_flow.h"
#include "support/update_swap.h"

#include <QTest>

namespace update_test {
namespace {

// Serves both as the old executable's date and as the moment handed to the swap, which gives the
// backup name sondrelia_09032026_1400 expected below.
const QDateTime kLocal(QDate(2026, 3, 9), QTime(14, 0), Qt::UTC);
const QString kTemporario = QStringLiteral("sondreliaNewTemp");
const QString kPergunta1 =
    QStringLiteral("NOVA ATUALIZAÇÃO DISPONÍVEL!\r\rDESEJA ATUALIZAR AGORA?");
const QString kPergunta2 =
    QStringLiteral("O SISTEMA SERÁ REINICIADO!\r\rPOR FAVOR FECHE O SISTEMA EM "
                   "TODAS AS MÁQUINAS!!\r\rATUALIZAR AGORA?");

class UpdateFlow : public UpdateStepsTest {
protected:
    // Leaves an old program on disk and the names filled in estado_, which the later steps read.
    // The snapshot in antes_ comes last, as the state that a refused or failed update must leave.
    void SetUp() override {
        gravar(local_.filePath(kExecutavel), programa(QStringLiteral("antigo")), kLocal);
        ASSERT_TRUE(support::prepararAtualizacao(estado_, pasta(), kExecutavel, kPastaRemota));
        antes_ = conteudo(local_.path());
    }

    QString pasta() const { return local_.path() + u'/'; }

    // The running version is 08.02, so a published 08.03 is newer and 08.01 is not. The object
    // works on the fixture's own estado_, where the tests read vAtualizar and vDownload.
    support::Atualizacao atualizacao() {
        return {estado_, servidor_.configuracao(chave_),
                support::Versao::ler(QStringLiteral("08.02")), pasta()};
    }

    bool baixar(support::Atualizacao& a) {
        return a.baixar([](qint64) {}, [](qint64) {});
    }
};

// Checks what the call in SetUp left behind; nothing is run here.
TEST_F(UpdateFlow, ButtonSetsTheNamesFromTheRunningProgram) {
    EXPECT_EQ(estado_.vDiretorio, kPastaRemota);
    EXPECT_EQ(estado_.vExecutavel, kExecutavel);
    EXPECT_EQ(estado_.vTemp, kTemporario);
    EXPECT_TRUE(interacao_.messageTexts().isEmpty());
    EXPECT_EQ(interacao_.processingTexts(), QStringList{QStringLiteral("Processando...")});
}

TEST_F(UpdateFlow, RefusedFromANetworkShareOrAPackagedInstallation) {
    const QString share =
        QStringLiteral("ESTA OPERAÇÃO DEVE SER EXECUTADA LOCALMENTE NO SERVIDOR!");
    const QString packaged = QString::fromUtf8(support::kAtualizacaoPeloPacote);
    // The message member is a reference, which holds because both texts outlive the array. The
    // last path only turns out to be /usr/lib/sondrelia once its ".." is resolved, and the one
    // before it lacks the trailing slash.
    struct Case {
        const char* folder;
        const QString& message;
    } cases[] = {
        {"//servidor/sistemas/", share},
        {"/usr/bin/", packaged},
        {"/usr/lib/sondrelia", packaged},
        {"/usr/bin/../lib/sondrelia/", packaged},
    };
    for (const auto& c : cases) {
        // Drops what SetUp and the previous case recorded, so that exactly one message can be
        // expected.
        interacao_.clear();
        // A fresh state is needed, since SetUp has already filled the names in estado_ and the
        // check for an empty name would fail.
        support::EstadoAtualizacao estado;
        EXPECT_FALSE(support::prepararAtualizacao(estado, QString::fromUtf8(c.folder), kExecutavel,
                                                  kPastaRemota))
            << c.folder;
        EXPECT_EQ(interacao_.messageTexts(), QStringList{c.message}) << c.folder;
        EXPECT_TRUE(estado.vExecutavel.isEmpty()) << c.folder;
        EXPECT_FALSE(interacao_.processingVisible()) << c.folder;
    }
}

TEST_F(UpdateFlow, ACopiedInstallationOutsideThePackageManagersFoldersMayUpdate) {
    // /usrx only shares its first letters with /usr, and /usr/local lies inside it, so neither a
    // plain text prefix nor the whole of /usr may be refused.
    for (const char* folder :
         {"/opt/sondrelia/", "/usr/local/bin/", "/usrx/sondrelia/", "/home/cartorio/sondrelia/"}) {
        interacao_.clear();
        support::EstadoAtualizacao estado;
        EXPECT_TRUE(support::prepararAtualizacao(estado, QString::fromUtf8(folder), kExecutavel,
                                                 kPastaRemota))
            << folder;
        EXPECT_TRUE(interacao_.messageTexts().isEmpty()) << folder;
    }
}

TEST_F(UpdateFlow, NewerSignedReleaseIsDownloadedSwappedAtTheEndAndStarted) {
    // The server's copy is dated one minute after the local one, which is what makes iniciar()
    // offer it.
    publicar(servidor_.pasta(), programa(QStringLiteral("novo")), QStringLiteral("08.03"), chave_,
             kLocal.addSecs(60));
    interacao_.answerQuestions({true, true});
    auto a = atualizacao();
    ASSERT_TRUE(a.iniciar());
    EXPECT_TRUE(estado_.vAtualizar);
    EXPECT_EQ(interacao_.messageTexts(), (QStringList{kPergunta1, kPergunta2}));
    ASSERT_TRUE(baixar(a));
    EXPECT_TRUE(estado_.vDownload);
    a.desconectar();

    support::TrocarExecutavel(estado_, pasta(), kLocal);
    // The new program runs on its own after the swap, so its marker is awaited. The content is
    // compared, not mere existence, because the shell creates the file empty before echo writes to
    // it.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return conteudo(local_.path()).value(QStringLiteral("iniciado.txt")) == "novo\n";
    }));
    auto depois = conteudo(local_.path());
    // The marker comes from the started program, not from the swap. Without it the comparison is
    // exact, so a leftover temporary would fail the test.
    depois.remove(QStringLiteral("iniciado.txt"));
    EXPECT_EQ(depois, (QMap<QString, QByteArray>{{kExecutavel, programa(QStringLiteral("novo"))},
                                                 {QStringLiteral("sondrelia_09032026_1400"),
                                                  programa(QStringLiteral("antigo"))}}));
    EXPECT_EQ(interacao_.messageTexts().size(), 2);
}

struct SemTroca {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* nome;
    int segundosNoServidor; // the server copy's date, from the local one
    QList<bool> respostas;
    QStringList mensagens;
};

// UpdateFlow already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NothingSwapped : public UpdateFlow, public ::testing::WithParamInterface<SemTroca> {};

TEST_P(NothingSwapped, AtTheEndOfTheRun) {
    const auto& caso = GetParam();
    publicar(servidor_.pasta(), programa(QStringLiteral("novo")), QStringLiteral("08.03"), chave_,
             kLocal.addSecs(caso.segundosNoServidor));
    // Queues the answers one by one in the order of the questions; an empty list queues none, for
    // the cases in which no question is asked.
    for (const bool resposta : caso.respostas)
        interacao_.answerQuestions({resposta});
    auto a = atualizacao();
    EXPECT_FALSE(a.iniciar());
    EXPECT_FALSE(estado_.vAtualizar);
    EXPECT_EQ(interacao_.messageTexts(), caso.mensagens);
    EXPECT_FALSE(interacao_.processingVisible());
    // The swap is called even after a refusal, as at the end of a run, and has to leave the folder
    // alone because vAtualizar is false.
    support::TrocarExecutavel(estado_, pasta(), kLocal);
    EXPECT_EQ(conteudo(local_.path()), antes_);
}

// Offsets of 0 and -3600 seconds show that only a later date counts as an update: an equal one is
// not enough. With 60 seconds the questions are reached, and a no to the first keeps the second
// from being asked.
INSTANTIATE_TEST_SUITE_P(
    Update, NothingSwapped,
    ::testing::Values(
        SemTroca{"SameDate", 0, {}, {QStringLiteral("NENHUMA ATUALIZAÇÃO DISPONÍVEL!")}},
        SemTroca{
            "OlderOnTheServer", -3600, {}, {QStringLiteral("NENHUMA ATUALIZAÇÃO DISPONÍVEL!")}},
        SemTroca{"FirstQuestionNo", 60, {false}, {kPergunta1}},
        SemTroca{"SecondQuestionNo", 60, {true, false}, {kPergunta1, kPergunta2}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(UpdateFlow, ConnectionFailureIsOneErrorWarning) {
    auto configuracao = servidor_.configuracao(chave_);
    // Names a file that does not exist, so the server's certificate cannot be checked against any
    // authority.
    configuracao.caFile = local_.filePath(QStringLiteral("nenhuma-autoridade.pem"));
    support::Atualizacao a(estado_, configuracao, support::Versao::ler(QStringLiteral("08.02")),
                           pasta());
    EXPECT_FALSE(a.iniciar());
    // Stops the test here if no message came, because first() must not be called on an empty list.
    ASSERT_EQ(interacao_.messageTexts().size(), 1);
    EXPECT_TRUE(interacao_.messageTexts().first().startsWith(
        QStringLiteral("ERRO: O CERTIFICADO DO SERVIDOR DE ATUALIZAÇÃO NÃO É CONFIÁVEL")));
    EXPECT_FALSE(interacao_.processingVisible());
}

TEST_F(UpdateFlow, MissingPublicKeyStopsBeforeAnyQuestion) {
    auto configuracao = servidor_.configuracao(chave_);
    configuracao.publicKey.clear();
    // A newer, properly signed release is on offer, so the cleared key is the one thing that can
    // stop the update. The exact message list below also shows that no question came first.
    publicar(servidor_.pasta(), programa(QStringLiteral("novo")), QStringLiteral("08.03"), chave_,
             kLocal.addSecs(60));
    support::Atualizacao a(estado_, configuracao, support::Versao::ler(QStringLiteral("08.02")),
                           pasta());
    EXPECT_FALSE(a.iniciar());
    EXPECT_EQ(interacao_.messageTexts(),
              QStringList{QStringLiteral("ERRO: A CHAVE PÚBLICA DE ATUALIZAÇÃO NAS CONFIGURAÇÕES "
                                         "DA INSTALAÇÃO NÃO É VÁLIDA.")});
}

TEST_F(UpdateFlow, FailedDownloadWarnsAndSwapsNothingAtTheEnd) {
    // The date is newer but the version is older than 08.02. iniciar() goes by the date and asks
    // both questions; the version is refused only in baixar().
    publicar(servidor_.pasta(), programa(QStringLiteral("velho")), QStringLiteral("08.01"), chave_,
             kLocal.addSecs(60));
    interacao_.answerQuestions({true, true});
    auto a = atualizacao();
    ASSERT_TRUE(a.iniciar());
    EXPECT_FALSE(baixar(a));
    EXPECT_FALSE(estado_.vDownload);
    EXPECT_EQ(interacao_.messageTexts().last(),
              QStringLiteral("ERRO: NÃO FOI POSSÍVEL ATUALIZAR O SISTEMA!\r\rMSG: A VERSÃO 08.01 "
                             "DO SERVIDOR NÃO É MAIS NOVA QUE A VERSÃO 08.02 EM USO; NADA FOI "
                             "ALTERADO."));
    // Here vAtualizar is true and vDownload false, so acceptance alone must not lead to a swap.
    // Comparing with antes_ also shows that no temporary is left.
    support::TrocarExecutavel(estado_, pasta(), kLocal);
    EXPECT_EQ(conteudo(local_.path()), antes_);
}

} // namespace
} // namespace update_test
