/*
 * Drives the consultation window by mouse, keyboard and menu, then checks the grid, the local
 * database and the central. The fixture fixes the clock, starts the central and stores three
 * orders of the fixed day; withWindow lists them by ID_PEDIDO, so rows 0, 1 and 2 are kPaid,
 * kRunning and kFree. The test bodies run as callbacks inside withWindow, while the window and its
 * data module are alive. A ModalDriver has to be armed before the action that opens a dialog,
 * because a modal dialog holds up the calling code until it closes.
 */
#include "requests/windows/window_fixture.h"
#include "ui/grid_checks.h"

#include "app/principal_window.h"
#include "app/window_inputs.h"
#include "platform/clock.h"
#include "requests/reconciliation.h"
#include "requests/windows/consulta_window.h"
#include "requests/windows/detalhes_window.h"
#include "requirements/windows/exigencias_window.h"
#include "testkit/window_input.h"
#include "ui/modal_driver.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace requests_test {
namespace {

using namespace Qt::StringLiterals;

// 08:15 at three hours behind UTC is 11:15 UTC, so the day is 12 May in both zones.
const QDateTime kNow(QDate(2017, 5, 12), QTime(8, 15), QTimeZone(-3 * 3600));

class ConsultationWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Has to be set before a window is opened, since both date fields start at the clock's day
        // and the first search depends on them.
        platform::setClock([] { return kNow; });
        startCentral();
        store(1, kPaid, u"S"_s);
        store(2, kRunning, u"N"_s);
        store(3, kFree, QVariant());
        // As the program's own imports leave it: the next order gets the next number.
        onLocal(u"SET GENERATOR ID_PEDIDO TO 3"_s);
    }
    void TearDown() override {
        // The clock outlives the fixture, so the fixed one is taken away here to keep it from
        // reaching later tests.
        platform::setClock({});
        WindowTest::TearDown();
    }

    // Every order is stored as paid and dated on the fixed day, whatever the central says about
    // it. Only free varies: "S", "N" or null, the three cases the grid's colouring has to tell
    // apart.
    void store(int id, const QString& cerp, const QVariant& free) {
        onLocal(u"INSERT INTO PEDIDOS (ID_PEDIDO, ID_CERP, DS_PD_TIPO_ATO_EXT, DT_PEDIDO, "
                u"HR_PEDIDO, DS_PD_STATUS_PEDIDO_EXT, ATO_GRATUITO) VALUES (:ID, :CERP, "
                u"'IMÓVEIS', :DT, '10:00:00', 'PAGAMENTO REALIZADO', :FREE)"_s,
                {{u"ID"_s, id}, {u"CERP"_s, cerp}, {u"DT"_s, kNow.date()}, {u"FREE"_s, free}});
    }

    // The window on screen with today's orders listed, sorted by ID_PEDIDO.
    void withWindow(const std::function<void(Tdm&, TFConsulta&)>& act) {
        withDataModule([&act](Tdm& module) {
            // Being local to the callback, the window is destroyed before the data module it works
            // on.
            TFConsulta window(consultaInput(module));
            window.show();
            // A failure here leaves only this callback, so act is not run at all.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.SbConsultar->click();
            // The grid shows the rows in the data set's order.
            window.eConsulta.sortBy(u"ID_PEDIDO"_s);
            // Gives each test the same start, with no row marked.
            window.Marcar(false);
            act(module, window);
        });
    }

    // Asks the grid's model for the check state that is drawn, not the data set's Check field, so
    // a test can compare the two. A missing state converts to 0, which is Qt::Unchecked.
    static bool checked(TFConsulta& window, int row) {
        return window.Grid->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
};

TEST_F(ConsultationWindow, OpensWithItsCaptionControlsAndColumns) {
    withWindow([](Tdm&, TFConsulta& window) {
        EXPECT_EQ(window.windowTitle(), u"CONSULTA DE PEDIDOS JÁ IMPORTADOS"_s);
        // The window state is a set of flags and an active window carries a further one, so a
        // single bit is tested instead of equality.
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(window.pkData1->date(), kNow.date());
        EXPECT_EQ(window.pkData2->date(), kNow.date());
        // The three stored orders are counted because withWindow has already searched with both
        // dates at the fixed day.
        EXPECT_EQ(window.pnQuantidade->text(), u"3"_s);
        const QStringList hints{window.SbConsultar->toolTip(), window.SbSincronizar->toolTip(),
                                window.SbExigencias->toolTip(), window.sbReenviar->toolTip()};
        EXPECT_EQ(hints, (QStringList{u"VISUALIZAR POR PERÍODO"_s, u"SINCRONIZAR PEDIDOS ONLINE"_s,
                                      u"EXIGÊNCIAS"_s, u"REENVIAR ATO PARA O SISTEMA KELVO"_s}));
        QStringList titles;
        for (int i = 0; i < window.Grid->model()->columnCount(); ++i)
            titles << window.Grid->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titles,
                  (QStringList{u"#"_s, u"Atribuição"_s, u"Data"_s, u"Hora"_s, u"Tipo do Pedido"_s,
                               u"Finalidade"_s, u"Status"_s, u"Requerente"_s, u"Total"_s, u"Cerp"_s,
                               u"Última Atualização"_s}));
        expectReadable(*window.Grid, {1, 2, 3, 4, 6, 10});
        // The mark is a check box without text.
        EXPECT_TRUE(window.Grid->model()->index(0, 0).data().toString().isEmpty());
        EXPECT_FALSE(checked(window, 0));
    });
}

// Enter leads from the first date to the second and from there runs the search. Where the focus
// goes next depends on the result: to the grid when there are rows, back to the first date when
// there are none.
TEST_F(ConsultationWindow, EnterMovesToTheNextDateThenSearchesAndEscCloses) {
    store(4, kLater, u"N"_s);
    // store dates everything 12 May, so this order is moved to the 11th. The search from 11 to 12
    // May then finds 3 + 1 = 4 orders.
    onLocal(u"UPDATE PEDIDOS SET DT_PEDIDO = '2017-05-11' WHERE ID_PEDIDO = 4"_s);
    withWindow([](Tdm&, TFConsulta& window) {
        window.pkData1->setDate(QDate(2017, 5, 11));
        window.pkData1->setFocus();
        QTest::keyClick(window.pkData1, Qt::Key_Return);
        EXPECT_TRUE(window.pkData2->hasFocus());
        QTest::keyClick(window.pkData2, Qt::Key_Enter);
        EXPECT_EQ(window.pnQuantidade->text(), u"4"_s);
        EXPECT_TRUE(window.Grid->hasFocus());
        // No order is dated 13 May, which gives the empty result.
        window.pkData1->setDate(QDate(2017, 5, 13));
        window.pkData2->setDate(QDate(2017, 5, 13));
        QTest::keyClick(window.pkData2, Qt::Key_Return);
        EXPECT_EQ(window.pnQuantidade->text(), u"0"_s);
        EXPECT_TRUE(window.pkData1->hasFocus());
        QTest::keyClick(window.pkData1, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
}

TEST_F(ConsultationWindow, OnlyThePointerBetweenNineAndFiftySevenTogglesTheMark) {
    withWindow([](Tdm&, TFConsulta& window) {
        // The cases sit on both sides of each edge: 9 and 57 still toggle, 8 and 58 do not. The
        // positions are horizontal pixels in the grid's viewport.
        const struct {
            int x;
            bool toggles;
        } cases[] = {{8, false}, {9, true}, {57, true}, {58, false}};
        QWidget* area = window.Grid->viewport();
        // The vertical middle of row 1, so that only the horizontal position decides the outcome.
        const int y = window.Grid->rowViewportPosition(1) + window.Grid->rowHeight(1) / 2;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.x);
            // Each case starts unmarked, because a mark left by the one before would turn the
            // expected result round.
            window.Marcar(false);
            QTest::mouseMove(area, QPoint(c.x, y));
            EXPECT_EQ(window.Grid->cursor().shape() == Qt::PointingHandCursor, c.toggles);
            QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(c.x, y));
            // A click makes the row current in all four cases, including those that leave the mark
            // alone.
            EXPECT_EQ(window.eConsulta.current(), 1);
            EXPECT_EQ(checked(window, 1), c.toggles);
            EXPECT_EQ(window.eConsulta.value(1, u"Check"_s).toBool(), c.toggles);
            EXPECT_FALSE(checked(window, 0));
            // Any button toggles it back.
            QTest::mouseClick(area, Qt::RightButton, {}, QPoint(c.x, y));
            // A menu brought up by the right button must not stay open into the next case.
            window.PM->hide();
            EXPECT_FALSE(checked(window, 1));
        }
    });
}

TEST_F(ConsultationWindow, FreeActsAreDrawnInTheLegendsColour) {
    withWindow([](Tdm&, TFConsulta& window) {
        const QColor blue(0, 101, 202);
        // Indexed by row. An invalid variant means that the model names no colour and the view
        // uses its default, so "N" and an empty value look the same.
        const QVariant colours[] = {blue, QVariant(), QVariant()}; // "S", "N", empty
        for (int row = 0; row < 3; ++row)
            for (int column = 1; column < window.Grid->model()->columnCount(); ++column)
                EXPECT_EQ(window.Grid->model()->index(row, column).data(Qt::ForegroundRole),
                          colours[row])
                    << row << ' ' << column;
        auto* square = window.Barra->findChild<QLabel*>(u"shGratuito"_s);
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->size(), QSize(16, 16));
        // The legend's square has to use the very colour of the rows, or it would no longer
        // explain them.
        EXPECT_EQ(square->palette().color(QPalette::Window), blue);
        auto* legend = window.Barra->findChild<QLabel*>(u"lbGratuito"_s);
        ASSERT_NE(legend, nullptr);
        EXPECT_EQ(legend->text(), u"Atos gratuitos da PGE/RJ"_s);
    });
}

TEST_F(ConsultationWindow, PopUpMenuMarksUnmarksAndOffersTheStatuses) {
    withWindow([](Tdm&, TFConsulta& window) {
        QStringList entries;
        for (QAction* action : window.PM->actions())
            entries << (action->isSeparator() ? u"-"_s : action->text());
        // The separator is an action too, so it takes up a position in the menu: "Mudar Status"
        // has index 3, not 2.
        EXPECT_EQ(entries, (QStringList{u"Marcar Todos"_s, u"Desmarcar Todos"_s, u"-"_s,
                                        u"Mudar Status"_s}));
        QStringList statuses;
        // Hidden entries remain in the action list and keep their positions, which matters to code
        // that picks a status by index.
        for (QAction* action : window.miMudarStatus->actions())
            statuses << action->text() + (action->isVisible() ? u""_s : u" (oculta)"_s);
        EXPECT_EQ(statuses,
                  (QStringList{u"PAGAMENTO REALIZADO"_s, u"EM EXECUÇÃO NO CARTÓRIO"_s,
                               u"EM EXIGÊNCIA (oculta)"_s, u"EXIGÊNCIA CUMPRIDA (oculta)"_s}));

        // Triggered by position: 0 marks all and 1 unmarks all, as the list above shows.
        window.PM->actions()[0]->trigger();
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(checked(window, row));
        window.PM->actions()[1]->trigger();
        for (int row = 0; row < 3; ++row)
            EXPECT_FALSE(checked(window, row));
    });
}

// The change applies to the selected row without its being marked. It logs the old and new status
// with user and machine, and the synchronisation that follows covers all stored orders.
TEST_F(ConsultationWindow, StatusChangeFromTheMenuLogsAndSynchronisesEveryRow) {
    withWindow([this](Tdm& dm, TFConsulta& window) {
        window.Grid->selectRow(1);
        // Index 1 is the entry "EM EXECUÇÃO NO CARTÓRIO"; the status that is stored and logged
        // reads "EM EXECUÇÃO CARTÓRIO", without the "NO".
        window.miMudarStatus->actions()[1]->trigger();
        EXPECT_EQ(window.StatusAntigo, u"PAGAMENTO REALIZADO"_s);
        EXPECT_EQ(centralStatus(kRunning), u"EM EXECUÇÃO CARTÓRIO"_s);
        EXPECT_EQ(localValue(u"SELECT DESCRICAO FROM LOG"_s).toString(),
                  u"MUDOU STATUS DE: PAGAMENTO REALIZADO REALIZADO PARA: EM EXECUÇÃO CARTÓRIO"_s);
        EXPECT_EQ(localValue(u"SELECT USUARIO || '@' || MAQUINA FROM LOG"_s).toString(),
                  dm.vUsuario() + u'@' + dm.vMaquina());
        // Orders 1 and 3 were not changed, so a count of zero shows that they were synchronised as
        // well.
        EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM PEDIDOS WHERE DT_SINCRONIA IS NULL"_s).toInt(),
                  0);
        EXPECT_EQ(window.eConsulta.value(1, u"DS_PD_STATUS_PEDIDO_EXT"_s).toString(),
                  u"EM EXECUÇÃO CARTÓRIO"_s);
        for (int row = 0; row < 3; ++row)
            EXPECT_FALSE(checked(window, row));
    });
}

TEST_F(ConsultationWindow, TheKeyboardMarksOpensAndWalksTheWindow) {
    withWindow([](Tdm&, TFConsulta& window) {
        // Keys are sent without naming a widget and go by the focus, which Qt tracks only within
        // the active window.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.Grid->setFocus();
        // Column 3 lies outside the check box column, so this shows that Space marks the row from
        // another cell.
        window.Grid->setCurrentIndex(window.Grid->model()->index(2, 3));

        // Space marks and unmarks the current row only.
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Space));
        EXPECT_TRUE(checked(window, 2));
        EXPECT_FALSE(checked(window, 1));
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Space));
        EXPECT_FALSE(checked(window, 2));

        // Enter opens what a double click opens.
        for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
            // A new driver for each key, armed before the key is pressed. If a window other than
            // the details opens, shownCerp stays empty and the comparison with kFree fails.
            ModalDriver driver;
            QString shownCerp;
            driver.onNextModal([&shownCerp](QWidget& modal) {
                if (auto* details = qobject_cast<TFDetalhes*>(&modal))
                    shownCerp = details->box(u"Id Cerp"_s)->text();
            });
            ASSERT_TRUE(testkit::pressKey(enter));
            EXPECT_TRUE(driver.acted()) << enter;
            EXPECT_EQ(shownCerp, kFree) << enter;
            // The offscreen platform has no window manager to give the focus back.
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }

        // Shift+Tab leaves the grid and walks back through the buttons and the dates.
        const QWidget* backwards[] = {window.sbConferir,    window.sbReenviar,  window.SbExigencias,
                                      window.SbSincronizar, window.SbConsultar, window.pkData2,
                                      window.pkData1};
        // Puts the focus back at the end of the chain. The array lists the stops in the order
        // Shift+Tab reaches them, so a change to the window's tab order has to be repeated there.
        window.Grid->setFocus();
        for (const QWidget* expected : backwards) {
            // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
            ASSERT_TRUE(testkit::pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << expected->objectName().toStdString();
        }
    });
}

// After a search the keys work at once: the grid has the focus and stands on the first row.
TEST_F(ConsultationWindow, AfterConsultarEnterOpensTheFirstRow) {
    withWindow([](Tdm&, TFConsulta& window) {
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // This second search is not followed by the fixture's sort, so the test asks only that a
        // details window opens and not which order it shows.
        testkit::click(*window.SbConsultar);
        EXPECT_EQ(QApplication::focusWidget(), window.Grid);
        EXPECT_EQ(window.Grid->currentIndex().row(), 0);
        ModalDriver driver;
        bool details = false;
        driver.onNextModal(
            [&details](QWidget& modal) { details = qobject_cast<TFDetalhes*>(&modal) != nullptr; });
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Return));
        // Stays false when no dialog opens, which also covers a key that had no effect.
        EXPECT_TRUE(details);
    });
}

TEST_F(ConsultationWindow, DoubleClickShowsTheStoredOrderAndExigenciasItsRequirements) {
    withWindow([](Tdm&, TFConsulta& window) {
        const QRect third = window.Grid->visualRect(window.Grid->model()->index(2, 3));
        ModalDriver driver;
        QString shownCerp;
        driver.onNextModal([&shownCerp](QWidget& modal) {
            auto* details = qobject_cast<TFDetalhes*>(&modal);
            ASSERT_NE(details, nullptr);
            shownCerp = details->box(u"Id Cerp"_s)->text();
        });
        // A real double click is preceded by a single one, which makes the third row current
        // before the details are asked for.
        QTest::mouseClick(window.Grid->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(window.Grid->viewport(), Qt::LeftButton, {}, third.center());
        EXPECT_TRUE(driver.acted());
        EXPECT_EQ(shownCerp, kFree);

        // The first driver has served its one dialog, so a second is armed for the requirements
        // window.
        ModalDriver requirements;
        bool opened = false;
        requirements.onNextModal(
            [&opened](QWidget& modal) { opened = qobject_cast<TFExigencias*>(&modal) != nullptr; });
        window.SbExigencias->click();
        EXPECT_TRUE(requirements.acted());
        EXPECT_TRUE(opened);
    });
}

TEST_F(ConsultationWindow, RequirementsThatCannotBeReadWarnOnceAndOpenNoWindow) {
    withWindow([this](Tdm& dm, TFConsulta& window) {
        // With the connection closed the requirements cannot be read, which forces the failure
        // path. Messages recorded earlier are then dropped so that the count of one is exact.
        dm.FDCertidao().disconnect();
        ui.clear();
        window.SbExigencias->click();
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_TRUE(ui.messageTexts().first().startsWith(
            u"NÃO FOI POSSÍVEL LER AS EXIGÊNCIAS DO PEDIDO!\r\rERRO: "_s))
            << ui.messageTexts().first().toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(window.isVisible());
    });
}

// "Conferir com a central" by a click: the order the central shows taken up with no local row is
// shown, imported on the clerk's word and listed at once; a second check finds nothing missing.
TEST_F(ConsultationWindow, ConferirImportsWhatTheCentralTookUpWithNoLocalRowOnce) {
    withWindow([this](Tdm&, TFConsulta& window) {
        // Leaves kRunning known to the central alone, while kPaid keeps its local row and must not
        // be reported.
        onLocal(u"DELETE FROM PEDIDOS WHERE ID_CERP = :CERP"_s, {{u"CERP"_s, kRunning}});
        // The window opens on 12 May only; the range is widened backwards so that the check
        // reaches orders of 10 May.
        window.pkData1->setDate(QDate(2017, 5, 10));
        ui.clear();
        // The answer has to be queued before the click, because the question comes up while the
        // click is being handled.
        ui.answerQuestions({true});
        testkit::click(*window.sbConferir);
        const QStringList shown = ui.messageTexts();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.first().contains(kRunning)) << shown.first().toStdString();
        EXPECT_FALSE(shown.first().contains(kPaid)) << shown.first().toStdString();
        EXPECT_TRUE(shown.first().endsWith(requests::kImportarConferidos + u'?'))
            << shown.first().toStdString();
        // The count has to be exactly 1: 0 would mean no import and 2 a duplicate.
        EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM PEDIDOS WHERE ID_CERP = :CERP"_s,
                             {{u"CERP"_s, kRunning}})
                      .toInt(),
                  1);
        // Two orders were left after the deletion and the import adds one, 2 + 1 = 3, listed
        // without another press of the search button.
        EXPECT_EQ(window.pnQuantidade->text(), u"3"_s);

        ui.clear();
        // Nothing is missing any more, so the only text recorded is the notice, with no question
        // before it.
        testkit::click(*window.sbConferir);
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{u"NENHUM PEDIDO EM ANDAMENTO NA CENTRAL FALTA NESTE SISTEMA."_s});
    });
}

// Goes through withDataModule directly, because here the main window has to open the consultation
// itself. Button and menu entry are tried in turn, each with its own driver; caption stays empty
// if some other window appears.
TEST_F(ConsultationWindow, MainWindowOpensTheConsultation) {
    withDataModule([](Tdm& dm) {
        TFPrincipal main(dm);
        main.show();
        QAction* item = main.Menu->findChild<QAction*>(u"MnConsultar"_s);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(main.SbConsultar->isEnabled());
        for (const auto& open : std::initializer_list<std::function<void()>>{
                 [&main] { main.SbConsultar->click(); }, [item] { item->trigger(); }}) {
            ModalDriver driver;
            QString caption;
            driver.onNextModal([&caption](QWidget& modal) {
                if (qobject_cast<TFConsulta*>(&modal))
                    caption = modal.windowTitle();
            });
            open();
            EXPECT_TRUE(driver.acted());
            EXPECT_EQ(caption, u"CONSULTA DE PEDIDOS JÁ IMPORTADOS"_s);
        }
    });
}

} // namespace
} // namespace requests_test
