// The executable's names and the swap at the end of the run, on real files.

#include "platform/scripted_interaction.h"
#include "support/update_fixture.h"
#include "support/update_swap.h"

#include <QFile>
#include <QTest>

namespace update_test {
namespace {

// The 31 seconds do not enter the backup name, which ends in 1407; swaps within one minute
// therefore want the same name.
const QDateTime kMomento(QDate(2026, 12, 15), QTime(14, 7, 31), Qt::LocalTime);
const QString kBackup = QStringLiteral("sondrelia_15122026_1407");
const QString kTemporario = QStringLiteral("sondreliaNewTemp");

// The temporary's suffix and the backup's time stamp both go before the extension, if there is
// one, and the name's upper and lower case is kept.
TEST(UpdateNames, ComeFromTheRunningProgramsOwnName) {
    struct Caso {
        const char* executavel;
        const char* temporario;
        const char* backup;
    };
    for (const Caso& caso :
         {Caso{"Sondrelia.exe", "SondreliaNewTemp.exe", "Sondrelia_15122026_1407.exe"},
          Caso{"sondrelia", "sondreliaNewTemp", "sondrelia_15122026_1407"}}) {
        const auto nomes = support::nomesDoExecutavel(QString::fromLatin1(caso.executavel));
        EXPECT_EQ(nomes.temporario, QString::fromLatin1(caso.temporario));
        EXPECT_EQ(nomes.backup(kMomento), QString::fromLatin1(caso.backup));
    }
}

// Starts where a finished download leaves off: old executable and temporary are both on disk, and
// the two flags are already true, so no server is needed.
class Swap : public ::testing::Test {
protected:
    void SetUp() override {
        gravar(pasta_.filePath(kExecutavel), programa(QStringLiteral("antigo")), kMomento);
        gravar(pasta_.filePath(kTemporario), programa(QStringLiteral("novo")), kMomento);
    }

    void trocar() { support::TrocarExecutavel(estado_, pasta_.path() + u'/', kMomento); }

    // Polls for the marker that the started program writes. Each try opens the file anew, since it
    // may not exist yet or may still be empty; the added newline is the one from echo.
    bool iniciado(const QByteArray& marca) {
        return QTest::qWaitFor([&] {
            QFile arquivo(pasta_.filePath(QStringLiteral("iniciado.txt")));
            return arquivo.open(QIODevice::ReadOnly) && arquivo.readAll() == marca + '\n';
        });
    }

    testkit::TempDir pasta_;
    platform::ScriptedInteraction interacao_;
    platform::ScopedInteraction seam_{interacao_};
    support::EstadoAtualizacao estado_{QString(), kExecutavel, kTemporario, true, true};
};

TEST_F(Swap, BackupNewExecutableInPlaceNoTemporaryAndTheNewOneStarted) {
    trocar();
    EXPECT_TRUE(interacao_.messageTexts().isEmpty())
        << interacao_.messageTexts().join(u'|').toStdString();
    ASSERT_TRUE(iniciado("novo"));
    auto depois = conteudo(pasta_.path());
    depois.remove(QStringLiteral("iniciado.txt"));
    EXPECT_EQ(depois, (QMap<QString, QByteArray>{{kExecutavel, programa(QStringLiteral("novo"))},
                                                 {kBackup, programa(QStringLiteral("antigo"))}}));
}

// Lowers one flag at a time, so each is shown to be enough to prevent the swap. The folder must
// stay the same with the temporary still in it, and no message appears.
TEST_F(Swap, NothingHappensUnlessAcceptedAndDownloaded) {
    const auto antes = conteudo(pasta_.path());
    for (const auto& [atualizar, baixado] : {std::pair{false, true}, {true, false}}) {
        estado_.vAtualizar = atualizar;
        estado_.vDownload = baixado;
        trocar();
        EXPECT_EQ(conteudo(pasta_.path()), antes);
    }
    EXPECT_TRUE(interacao_.messageTexts().isEmpty());
}

struct Falha {
    const char* nome;
    // Runs after SetUp and before the swap, to spoil one thing in the finished folder.
    std::function<void(const testkit::TempDir&)> preparar;
    const char* motivo;
    QMap<QString, QByteArray> extras; // files besides the old executable afterwards
};

class SwapFails : public Swap, public ::testing::WithParamInterface<Falha> {};

TEST_P(SwapFails, TheOldExecutableStaysInPlaceAndNoTemporaryRemains) {
    GetParam().preparar(pasta_);
    trocar();
    ASSERT_EQ(interacao_.messageTexts().size(), 1);
    const QString mensagem = interacao_.messageTexts().first();
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("NÃO FOI POSSÍVEL SUBSTITUIR O EXECUTÁVEL; A "
                                                   "VERSÃO EM USO FOI MANTIDA.\r\rERRO: ")));
    // Only part of the text is compared, so more detail may stand around the reason.
    EXPECT_TRUE(mensagem.contains(QString::fromUtf8(GetParam().motivo))) << mensagem.toStdString();
    // The old executable is added to the extras and the whole folder compared. A temporary left
    // behind, or a backup that was not renamed back, would show up as an additional entry.
    auto esperado = GetParam().extras;
    esperado.insert(kExecutavel, programa(QStringLiteral("antigo")));
    EXPECT_EQ(conteudo(pasta_.path()), esperado);
}

// The cases fail at the rename to the backup, at the rename of the temporary and at the start of
// the new program. The last two have no extras, so the old executable must be back under its own
// name with no backup beside it.
INSTANTIATE_TEST_SUITE_P(
    Update, SwapFails,
    ::testing::Values(
        // Two updates in the same minute: the backup's name is taken and is not overwritten.
        Falha{"BackupNameTaken",
              [](const auto& p) { gravar(p.filePath(kBackup), "outro backup", kMomento); },
              "NÃO FOI POSSÍVEL RENOMEAR \"sondrelia\" PARA \"sondrelia_15122026_1407\"",
              {{kBackup, "outro backup"}}},
        // Taken away between the download and the end of the run (an antivirus, a clerk).
        Falha{"NewExecutableGone",
              [](const auto& p) { QFile::remove(p.filePath(kTemporario)); },
              "NÃO FOI POSSÍVEL RENOMEAR \"sondreliaNewTemp\" PARA \"sondrelia\"",
              {}},
        Falha{"NewExecutableDoesNotStart",
              [](const auto& p) {
                  // Takes away the owner's execute permission that gravar() gave: the file can
                  // still be renamed into place but not started.
                  QFile::setPermissions(p.filePath(kTemporario),
                                        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
              },
              "NÃO FOI POSSÍVEL INICIAR O NOVO EXECUTÁVEL \"sondrelia\"",
              {}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

} // namespace
} // namespace update_test
