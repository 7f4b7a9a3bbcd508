// The update window on screen (offscreen platform): its label, its progress bar fed by the
// transfer, the end of the program asked for after a checked download, and leaving it after a
// failed one.

#include "platform/scripted_interaction.h"
#include "platform/system_info.h"
#include "support/update_fixture.h"
#include "support/windows/atualizar_sistema_window.h"
#include "ui/modal_driver.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace update_test {
namespace {

// The time given to the installed program. The tests publish 60 seconds later when an update must
// be found, and at this same moment when none must be.
const QDateTime kLocal(QDate(2026, 3, 9), QTime(14, 0), Qt::UTC);
const QString kAguarde = QStringLiteral("Aguarde o download terminar.");

class UpdateWindow : public UpdateStepsTest {
protected:
    void SetUp() override {
        gravar(local_.filePath(kExecutavel), programa(QStringLiteral("antigo")), kLocal);
        platform::setExecutableDir(local_.path());
        platform::setExecutableName(kExecutavel);
        interacao_.answerQuestions({true, true});
        // Taken after the old program is written, so the snapshot holds exactly what an untouched
        // folder must still hold after a failure.
        antes_ = conteudo(local_.path());
    }
    // The folder and name were set through free functions, not on the fixture, so they would
    // outlast it and point later tests at this test's folder.
    void TearDown() override {
        platform::setExecutableDir({});
        platform::setExecutableName({});
    }

    // Runs the update as version 08.02, below both published versions. The modal window runs
    // inside this call, so a test must register its driver_ handler first.
    bool atualizar() {
        return support::AtualizarSistema(estado_, servidor_.configuracao(chave_),
                                         support::Versao::ler(QStringLiteral("08.02")));
    }

    ModalDriver driver_;
};

TEST_F(UpdateWindow, CyclesItsLabelDownloadsWithProgressAndAsksTheProgramToEnd) {
    const QByteArray novo = programa(QStringLiteral("novo")) + QByteArray(300 * 1024, 'x');
    publicar(servidor_.pasta(), novo, QStringLiteral("08.03"), chave_, kLocal.addSecs(60));
    QList<int> posicoes;
    int maximo = 0;
    driver_.onNextModal([&](QWidget& janela) {
        auto& w = dynamic_cast<TFAtualizarSistema&>(janela);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ATUALIZAÇÃO DE SISTEMA"));
        EXPECT_EQ(w.lbAguarde->text(), kAguarde);
        // The dots come and go, one tick at a time.
        w.T2->setInterval(1);
        // Ends on the bare label, which proves that the cycle starts over after two dots. qWaitFor
        // keeps the event loop running, so T2 can tick meanwhile.
        for (const QString& texto : {kAguarde + u'.', kAguarde + QStringLiteral(".."), kAguarde})
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.lbAguarde->text() == texto; }))
                << texto.toStdString();
        // Connected before T1 is shortened, so that no step of the bar goes unrecorded. The
        // maximum is read again at each change and the last reading is the one compared.
        QObject::connect(w.PB, &QProgressBar::valueChanged, [&](int valor) {
            posicoes.append(valor);
            maximo = w.PB->maximum();
        });
        w.T1->setInterval(1);
    });
    EXPECT_TRUE(atualizar());
    EXPECT_TRUE(driver_.acted());
    EXPECT_TRUE(estado_.vAtualizar);
    EXPECT_TRUE(estado_.vDownload);
    EXPECT_EQ(maximo, novo.size());
    ASSERT_FALSE(posicoes.isEmpty());
    EXPECT_EQ(posicoes.last(), novo.size());
    // A missing file would give a default value here, which cannot equal the non-empty program, so
    // this checks the file's presence as well as its bytes.
    EXPECT_EQ(conteudo(local_.path()).value(estado_.vTemp), novo);
}

TEST_F(UpdateWindow, FailedDownloadWarnsAndTheWindowCloses) {
    // Version and time are both newer, and the signing key is a fresh one instead of the chave_
    // given to the configuration, so the signature is what must stop this update.
    publicar(servidor_.pasta(), programa(QStringLiteral("intruso")), QStringLiteral("09.00"),
             support::ChaveEd25519::gerar(), kLocal.addSecs(60));
    driver_.onNextModal([](QWidget& janela) {
        auto& w = dynamic_cast<TFAtualizarSistema&>(janela);
        w.reject(); // no way out while it waits or downloads
        EXPECT_TRUE(w.isVisible());
        w.T1->setInterval(1);
    });
    EXPECT_FALSE(atualizar());
    EXPECT_TRUE(driver_.acted());
    EXPECT_FALSE(estado_.vDownload);
    ASSERT_FALSE(interacao_.messageTexts().isEmpty());
    EXPECT_TRUE(interacao_.messageTexts().last().startsWith(
        QStringLiteral("ERRO: NÃO FOI POSSÍVEL ATUALIZAR O SISTEMA!\r\rMSG: A DECLARAÇÃO DE VERSÃO "
                       "NO SERVIDOR NÃO FOI ASSINADA COM A CHAVE DO FABRICANTE.")));
    EXPECT_EQ(conteudo(local_.path()), antes_);
}

TEST_F(UpdateWindow, NotShownWhenNothingNewer) {
    // The version is higher but the time equals the installed program's, and that alone must count
    // as nothing newer.
    publicar(servidor_.pasta(), programa(QStringLiteral("novo")), QStringLiteral("08.03"), chave_,
             kLocal);
    EXPECT_FALSE(atualizar());
    EXPECT_EQ(interacao_.messageTexts(),
              QStringList{QStringLiteral("NENHUMA ATUALIZAÇÃO DISPONÍVEL!")});
    EXPECT_FALSE(estado_.vAtualizar);
}

} // namespace
} // namespace update_test
