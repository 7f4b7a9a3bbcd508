// The signing window on real widgets (offscreen): red rows for incomplete pairs, the two file
// grids following each other, the keys, and a signing pass started from its button.

#include "signing/signing_fixture.h"
#include "signing/windows/assinatura_window.h"
#include "signing/windows/certificado_window.h"

#include "platform/clock.h"
#include "platform/scripted_interaction.h"
#include "testkit/window_input.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace signing_test {
namespace {

using namespace Qt::StringLiterals;

// The date half of the moment SetUp installs as the clock. The window is expected to open with
// both date fields on it, so the 20261215 in the file names below has to change along with it.
const QDate kHoje = kTestMoment.date();

// Gives each test its own folders, scripted message boxes and a fixed clock, so a test only opens
// the window through abrir() and drives its widgets.
class AssinaturaWindowTest : public ::testing::Test {
protected:
    // Leaves 1 and 4 as complete pairs, 2 with only its XML, 3 with only its PDF, and 5 complete
    // but dated five days earlier. The counts, colours and row numbers in the tests all follow
    // from this list.
    void SetUp() override {
        platform::setClock([] { return kTestMoment; });
        pastas_ = signing::pastasAssinatura(dir_.filePath(u"ARQUIVOS/"_s), {}, {},
                                            dir_.filePath(u"MAS"_s));
        // Only these two folders are made here; the first test checks that origem and assinados
        // exist once the window is open.
        QDir().mkpath(pastas_.trabalho);
        QDir().mkpath(pastas_.mas);
        for (const char* file :
             {"CERT-20261215-1.xml", "CERT-20261215-1.pdf", "CERT-20261215-2.xml",
              "CERT-20261215-3.pdf", "CERT-20261215-4.xml", "CERT-20261215-4.pdf",
              "CERT-20261210-5.xml", "CERT-20261210-5.pdf"}) {
            // Folder and name are joined without a separator, so trabalho has to end in a slash.
            QFile out(pastas_.trabalho + QString::fromLatin1(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(
                "<AssinaturaCertidaoEletronica><Nome>A</Nome></AssinaturaCertidaoEletronica>");
        }
    }
    // The clock is set through a free function and would outlive the fixture, so it is cleared for
    // whichever test runs next.
    void TearDown() override { platform::setClock({}); }

    // Hands the window a loader for office.p12, so signing gets its key without the certificate
    // choice. The window must be active before it is returned, because the key and focus checks
    // depend on that.
    std::unique_ptr<TFAssinatura> abrir() {
        auto window = std::make_unique<TFAssinatura>(pastas_, [] {
            return std::optional(signing::loadPkcs12(certificate("office.p12"), kPassword));
        });
        window->show();
        QApplication::setActiveWindow(window.get());
        // EXPECT rather than ASSERT: the fatal form returns without a value, which does not
        // compile in a function that returns the window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    static QStringList column(const QTableView& grid) {
        QStringList rows;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            rows << grid.model()->index(row, 0).data().toString();
        return rows;
    }
    // A row without a foreground of its own would give an invalid colour, which equals neither
    // black nor red, so complete rows must state black themselves.
    static QColor colour(const QTableView& grid, int row) {
        return grid.model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
    }
    static QString current(const QTableView& grid) { return grid.currentIndex().data().toString(); }
    // Focus goes first, because the grid that has it is the one that leads when the current row
    // changes.
    static void moveTo(QTableView& grid, int row) {
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(row, 0));
    }

    testkit::TempDir dir_;
    platform::ScriptedInteraction ui_;
    // Built from ui_, so it must stay declared below it; members are destroyed in reverse order,
    // which ends this one while ui_ still exists.
    platform::ScopedInteraction scoped_{ui_};
    signing::PastasAssinatura pastas_;
};

TEST_F(AssinaturaWindowTest, OpensOnTodayWithIncompletePairsInRed) {
    const auto window = abrir();
    EXPECT_EQ(window->windowTitle(), u"ASSINATURA DIGITAL"_s);
    EXPECT_EQ(window->pkData1->date(), kHoje);
    EXPECT_EQ(window->pkData2->date(), kHoje);
    EXPECT_EQ(window->lbMas->text(), pastas_.rotuloMas);
    EXPECT_TRUE(QDir(pastas_.origem).exists());
    EXPECT_TRUE(QDir(pastas_.assinados).exists());
    EXPECT_EQ(window->G1->model()->headerData(0, Qt::Horizontal).toString(), u"ARQUIVOS XML"_s);

    // Number 5 is outside the one-day range. The lists are asserted fatally because the colour
    // checks below address rows by index.
    ASSERT_EQ(column(*window->G1), (QStringList{u"CERT-20261215-1.xml"_s, u"CERT-20261215-2.xml"_s,
                                                u"CERT-20261215-4.xml"_s}));
    ASSERT_EQ(column(*window->G2), (QStringList{u"CERT-20261215-1.pdf"_s, u"CERT-20261215-3.pdf"_s,
                                                u"CERT-20261215-4.pdf"_s}));
    const QColor red(TFAssinatura::kCorIncompleto);
    const QColor black(Qt::black);
    EXPECT_EQ(colour(*window->G1, 0), black);
    // Row 1 is number 2 in the XML grid but number 3 in the PDF grid; each lacks its partner.
    EXPECT_EQ(colour(*window->G1, 1), red);
    EXPECT_EQ(colour(*window->G2, 1), red);
    EXPECT_EQ(colour(*window->G2, 2), black);
    EXPECT_EQ(window->G1->palette().color(QPalette::HighlightedText), QColor(Qt::white));
}

TEST_F(AssinaturaWindowTest, TheFocusedGridLeadsTheOther) {
    const auto window = abrir();
    EXPECT_EQ(current(*window->G1), u"CERT-20261215-1.xml"_s);
    EXPECT_EQ(current(*window->G2), u"CERT-20261215-1.pdf"_s);

    // Row 2 is number 4 in both grids. The next step tells matching by name from matching by row:
    // row 1 is 2.xml here and 3.pdf there, so the PDF grid must not move.
    moveTo(*window->G1, 2);
    EXPECT_EQ(current(*window->G2), u"CERT-20261215-4.pdf"_s);
    moveTo(*window->G1, 1); // no partner: the PDF grid stays where it was
    EXPECT_EQ(current(*window->G2), u"CERT-20261215-4.pdf"_s);
    moveTo(*window->G2, 0);
    EXPECT_EQ(current(*window->G1), u"CERT-20261215-1.xml"_s);
}

TEST_F(AssinaturaWindowTest, EnterMovesToTheEndDateThenRefreshesAndEscapeCloses) {
    const auto window = abrir();
    // The range now starts on 5 December and takes in number 5, but the grid is only checked after
    // the second key press: 1, 2, 4 and 5 make four XML rows.
    window->pkData1->setDate(kHoje.addDays(-10));
    window->pkData1->setFocus();
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Return));
    EXPECT_TRUE(window->pkData2->hasFocus());
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Enter));
    EXPECT_EQ(column(*window->G1).size(), 4);

    // The focus is put in a grid first, so Escape has to close the dialog from there too, and
    // finish it exactly once.
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->G1->setFocus();
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Escape));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AssinaturaWindowTest, SigningButtonSignsThePairsAndShowsWhatIsLeft) {
    const auto window = abrir();
    testkit::click(*window->SbJoin);
    EXPECT_EQ(ui_.messageTexts(),
              QStringList{u"ARQUIVOS GERADOS COM SUCESSO!\r\rA TRANSMISSÃO DEVERÁ SER FEITA PELO "
                          "MAS."_s});
    // Pairs 1 and 4 have left the grids without a manual refresh, the two unpaired files stay, and
    // the signed folder holds one file for each pair.
    EXPECT_EQ(column(*window->G1), QStringList{u"CERT-20261215-2.xml"_s});
    EXPECT_EQ(column(*window->G2), QStringList{u"CERT-20261215-3.pdf"_s});
    EXPECT_EQ(QDir(pastas_.assinados).entryList(QDir::Files).size(), 2);
}

// The certificate choice: an A1 file listed with subject, issuer and validity once its password
// opens it; a certificate that cannot sign now is refused and the choice stays open.
class CertificadoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setClock([] { return kTestMoment; });
    }
    void TearDown() override { platform::setClock({}); }
};

// Runs three attempts on one window: a wrong password, an expired certificate and a valid one.
// Only the last may set chave and close the choice.
TEST_F(CertificadoWindowTest, ListsAnOpenedFileAndRefusesWhatCannotSign) {
    platform::ScriptedInteraction ui;
    const platform::ScopedInteraction scoped(ui);
    TFCertificado window({});
    window.show();
    EXPECT_EQ(window.lbToken->text(),
              u"Nenhum módulo de token (A3) configurado nesta instalação."_s);

    EXPECT_FALSE(window.abrirArquivo(certificate("office.p12"), u"errada"_s));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{u"SENHA INCORRETA PARA O CERTIFICADO \"office.p12\"."_s});
    EXPECT_EQ(window.lsCertificados->topLevelItemCount(), 0);

    // Drops the password message, so that the count below covers only what confirmar() says.
    ui.clear();
    // An expired certificate still opens and is listed; the refusal comes from confirmar(), which
    // leaves the window visible and chave empty.
    ASSERT_TRUE(window.abrirArquivo(certificate("office-expired.p12"), kPassword));
    window.confirmar();
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().at(0).contains(u"VENCEU EM"_s));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.chave.has_value());

    ASSERT_TRUE(window.abrirArquivo(certificate("office.p12"), kPassword));
    // The expired entry was opened earlier, so this also checks that the newly opened file becomes
    // the current one, which confirmar() then accepts.
    const QTreeWidgetItem* item = window.lsCertificados->currentItem();
    EXPECT_EQ(item->text(0), u"CARTORIO DE TESTES:00000000000191"_s);
    EXPECT_EQ(item->text(1), u"Sondrelia AC de assinatura de testes"_s);
    EXPECT_EQ(item->text(3), u"ARQUIVO office.p12"_s);
    window.confirmar();
    EXPECT_TRUE(window.chave.has_value());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
} // namespace signing_test
