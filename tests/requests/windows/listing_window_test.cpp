/*
 * Drives the listing window as a clerk would, by dates, buttons, mouse and keys, against the
 * simulated central and a fixed clock. withWindow opens a fresh TFPedidos on a running data
 * module, while list, column and clickTitle act on it and read the grid back as shown. The seeded
 * orders give two rows from 10 to 11 May 2017, a paid one and a free one, and the row checks rest
 * on them. Where a modal window opens, a ModalDriver is armed before the action, because the
 * action does not return until that window closes. The last two tests start from the main window
 * instead.
 */
#include "requests/windows/window_fixture.h"
#include "ui/grid_checks.h"

#include "app/principal_window.h"
#include "app/window_inputs.h"
#include "platform/clock.h"
#include "platform/system_info.h"
#include "requests/windows/detalhes_window.h"
#include "requests/windows/pedidos_window.h"
#include "testkit/window_input.h"
#include "ui/modal_driver.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace requests_test {
namespace {

using namespace Qt::StringLiterals;

// Has the same offset as the local zone set in WindowTest::SetUp, so kNow.date() is also the day
// the window takes as today.
const QDateTime kNow(QDate(2017, 5, 12), QTime(8, 15), QTimeZone(-3 * 3600));

class ListingWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Set before any window is built, because the window fills both dates with today when it
        // opens.
        platform::setClock([] { return kNow; });
        startCentral();
    }
    void TearDown() override {
        platform::setClock({});
        WindowTest::TearDown();
    }

    // The window lives only while act runs, so nothing taken from it may be kept for later. A
    // fatal assertion inside act leaves act alone and not the whole test.
    void withWindow(const std::function<void(Tdm&, TFPedidos&)>& act) {
        withDataModule([&act](Tdm& module) {
            TFPedidos window(pedidosInput(module));
            window.show();
            act(module, window);
        });
    }

    // The button's click() runs the whole consultation before it returns, so callers can check the
    // grid straight away. It needs no active window.
    static void list(TFPedidos& window, QDate from, QDate to) {
        window.pkData1->setDate(from);
        window.pkData2->setDate(to);
        window.SbConsultar->click();
    }
    // Reads the text as displayed and in the current row order, so it checks both formatting and
    // sorting.
    static QStringList column(TFPedidos& window, int column) {
        QStringList texts;
        const auto* model = window.Grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    static void clickTitle(TFPedidos& window, const QString& title) {
        auto* header = window.Grid->horizontalHeader();
        for (int section = 0; section < header->count(); ++section) {
            if (window.Grid->model()->headerData(section, Qt::Horizontal).toString() != title)
                continue;
            // The section's position is relative to the header's viewport, which is why the click
            // goes there. The middle is used because a press near an edge would take hold of the
            // resize handle.
            const QPoint centre(header->sectionViewportPosition(section) +
                                    header->sectionSize(section) / 2,
                                header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
            return;
        }
        // Marks the test as failed but lets it go on, so the column checks after it still run.
        ADD_FAILURE() << "no title " << title.toStdString();
    }
};

// Together these two days cover both listed orders: 1001 on the 10th and 1003 on the 11th.
const QDate kMay10(2017, 5, 10);
const QDate kMay11(2017, 5, 11);

TEST_F(ListingWindow, OpensWithTodayTheOfficeAndTheAddressInItsCaption) {
    withWindow([this](Tdm&, TFPedidos& window) {
        EXPECT_EQ(window.windowTitle(), u"PEDIDOS - Serventia: 123 - URL: "_s + wsdl());
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(window.pkData1->date(), kNow.date());
        EXPECT_EQ(window.pkData2->date(), kNow.date());
        EXPECT_EQ(window.SbConsultar->toolTip(), u"VISUALIZAR PEDIDOS DISPONÍVEIS NO WEBSERVICE"_s);
        EXPECT_EQ(window.SbImportar->toolTip(), u"IMPORTAR PEDIDOS"_s);
        const auto panels = window.Barra->findChildren<QLabel*>();
        // Fatal, because the lines below index both labels: the caption first, then the count.
        ASSERT_EQ(panels.size(), 2);
        EXPECT_EQ(panels[0]->text(), u"Quantidade"_s);
        EXPECT_EQ(panels[1]->text(), u"0"_s);

        const QStringList titles{u"Atribuição"_s, u"Data"_s,           u"Hora"_s,
                                 u"Nº Pedido"_s,  u"Tipo do Pedido"_s, u"Finalidade"_s,
                                 u"Status"_s,     u"Requerente"_s,     u"Total"_s};
        const int widths[] = {9, 11, 7, 18, 15, 23, 20, 28, 7};
        ASSERT_EQ(window.Grid->model()->columnCount(), titles.size());
        for (int i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(window.Grid->model()->headerData(i, Qt::Horizontal).toString(), titles[i]);
            // Widths follow the characters each column was given.
            EXPECT_EQ(window.Grid->columnWidth(i) > window.Grid->columnWidth(2), widths[i] > 7)
                << i;
        }
        EXPECT_EQ(window.Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(window.Grid->selectionBehavior(), QAbstractItemView::SelectRows);
    });
}

TEST_F(ListingWindow, ConsultarFillsTheGridAndTheCount) {
    withWindow([this](Tdm&, TFPedidos& window) {
        list(window, kMay10, kMay11);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(window.pnQuantidade->text(), u"2"_s);
        EXPECT_EQ(window.focusWidget(), window.Grid);
        // The paid order comes first and the free one second. Other tests rely on this when they
        // take row 1 to be kFree.
        EXPECT_EQ(column(window, 0), (QStringList{u"IMÓVEIS"_s, u"IMÓVEIS"_s}));
        EXPECT_EQ(column(window, 1), (QStringList{u"10/05/2017"_s, u"11/05/2017"_s}));
        EXPECT_EQ(column(window, 2), (QStringList{u"11:30:00"_s, u"06:00:00"_s}));
        EXPECT_EQ(column(window, 3), (QStringList{u"1001"_s, u"1003"_s}));
        EXPECT_EQ(column(window, 8), (QStringList{u"87,31"_s, u"0,00"_s}));
        expectReadable(*window.Grid, {0, 1, 2, 4, 6});
        EXPECT_EQ(window.mPedidos.rowCount(), 2);

        // The listing window's own rewrite went out, and its copy keeps no password.
        QFile sent(QDir(platform::TGeral::DiretorioExe()).filePath(u"EnviarRequest.txt"_s));
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        const QByteArray text = sent.readAll();
        EXPECT_TRUE(text.contains("xmlns:tem=")) << text.constData();
        EXPECT_TRUE(text.contains("listarPedidos"));
        EXPECT_FALSE(text.contains(central_test::kPassword.toLatin1()));
    });
}

TEST_F(ListingWindow, EmptyAnswerShowsZeroAndFocusesTheFirstDate) {
    withWindow([this](Tdm&, TFPedidos& window) {
        // Fills the grid first, so the zeros below show that old rows were removed and not merely
        // that none ever arrived.
        list(window, kMay10, kMay11);
        list(window, QDate(2018, 1, 1), QDate(2018, 1, 2));
        EXPECT_EQ(window.pnQuantidade->text(), u"0"_s);
        EXPECT_EQ(window.Grid->model()->rowCount(), 0);
        EXPECT_EQ(window.focusWidget(), window.pkData1);
        // An empty answer is a normal result and brings no warning, unlike the failure in the next
        // test.
        EXPECT_TRUE(ui.messages().isEmpty());
    });
}

TEST_F(ListingWindow, FailureWarnsAndCountsTheEmptiedGrid) {
    withWindow([this](Tdm&, TFPedidos& window) {
        list(window, kMay10, kMay11);
        central_sim::Misbehaviour fault;
        // The fault is keyed by the operation's name, and its text is what the message shows after
        // "ERRO: ".
        fault.faults.insert(u"listarPedidos"_s, u"Fora do ar"_s);
        central->misbehave(fault);
        list(window, kMay10, kMay10);
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{u"NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\r\rERRO: Fora do ar"_s});
        // The two rows of the earlier listing are gone although the second call failed, so the
        // count and grid do not show orders from another period.
        EXPECT_EQ(window.pnQuantidade->text(), u"0"_s);
        EXPECT_EQ(window.Grid->model()->rowCount(), 0);
        EXPECT_FALSE(ui.processingVisible());
    });
}

TEST_F(ListingWindow, TheKeyboardListsOpensAndReachesImportar) {
    withWindow([this](Tdm&, TFPedidos& window) {
        QApplication::setActiveWindow(&window);
        // Keys and focus go to the active window, so the test waits for activation before it sets
        // the focus or presses anything.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.pkData1->setDate(kMay10);
        window.pkData2->setDate(kMay11);
        // Enter in the CERP field consults.
        window.edPesquisa->setFocus();
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Return));
        // Exactly one request: Enter must not consult twice, once through the field and once
        // through a button.
        EXPECT_EQ(central->requests().size(), 1u);
        EXPECT_EQ(window.pnQuantidade->text(), u"2"_s);
        EXPECT_EQ(QApplication::focusWidget(), window.Grid);

        // Enter on a row opens its details, as a double click does.
        window.Grid->setCurrentIndex(window.Grid->model()->index(1, 0));
        ModalDriver driver;
        bool details = false;
        // Set up before the key press, which blocks while the details are open. The flag stays
        // false if the modal is another kind of window, even though the driver has acted.
        driver.onNextModal(
            [&details](QWidget& modal) { details = qobject_cast<TFDetalhes*>(&modal) != nullptr; });
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Return));
        EXPECT_TRUE(driver.acted());
        EXPECT_TRUE(details);
        // The offscreen platform has no window manager to give the focus back.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), window.Grid);

        // Shift+Tab from the grid reaches "Importar", where Space would press it.
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
        EXPECT_EQ(QApplication::focusWidget(), window.SbImportar);
        // "Importar" is only reached and not pressed, since that would start an import. One more
        // step back lands on "Consultar", where Space takes the request count from 1 to 2.
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
        EXPECT_EQ(QApplication::focusWidget(), window.SbConsultar);
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Space));
        EXPECT_EQ(central->requests().size(), 2u);
    });
}

TEST_F(ListingWindow, TitleClickSortsAscendingByThatColumn) {
    withWindow([](Tdm&, TFPedidos& window) {
        window.edPesquisa->clear();
        list(window, kMay10, kMay11);
        clickTitle(window, u"Status"_s);
        // Every title clicked in this test reverses the order left by the one before: 1001, 1003
        // at first, then 1003, 1001 by status, back again by number and reversed once more by
        // total. A click that did nothing would therefore fail its check.
        EXPECT_EQ(column(window, 6), (QStringList{u"ATO GRATUITO"_s, u"PAGAMENTO REALIZADO"_s}));
        // Sorting moves the rows of the dataset itself and not just the view, so a row of the grid
        // and a row of mPedidos stay the same order.
        EXPECT_EQ(window.mPedidos.value(0, u"ID_CERP"_s), kFree);
        clickTitle(window, u"Nº Pedido"_s);
        EXPECT_EQ(column(window, 3), (QStringList{u"1001"_s, u"1003"_s}));
        clickTitle(window, u"Total"_s);
        EXPECT_EQ(column(window, 8), (QStringList{u"0,00"_s, u"87,31"_s}));
    });
}

TEST_F(ListingWindow, KeysMoveThroughTheDatesListAndClose) {
    withWindow([this](Tdm&, TFPedidos& window) {
        window.pkData1->setDate(kMay10);
        window.pkData2->setDate(kMay11);
        // The key is sent straight to the widget, so unlike the test with pressKey this one need
        // not wait for an active window.
        QTest::keyClick(window.pkData1, Qt::Key_Return);
        EXPECT_EQ(window.focusWidget(), window.pkData2);
        QTest::keyClick(window.pkData2, Qt::Key_Return);
        EXPECT_EQ(window.pnQuantidade->text(), u"2"_s);
        // One request in all: Enter in the first date only moved the focus, and Enter in the
        // second consulted.
        EXPECT_EQ(central->requests().size(), 1u);
        QTest::keyClick(window.Grid, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        // The window object outlives its closing here, so its result and dataset can still be
        // read.
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_TRUE(window.mPedidos.columns().isEmpty()); // the list went with the window
    });
}

TEST_F(ListingWindow, TypedDateMovesOnFromDayToMonthToYear) {
    withWindow([](Tdm&, TFPedidos& window) {
        window.pkData1->setFocus();
        window.pkData1->setSelectedSection(QDateTimeEdit::DaySection);
        // Eight digits with no separators: 03 fills the day, 04 the month and 2016 the year,
        // giving 3 April 2016. If a section did not pass the typing on when full, the later digits
        // would land in the day.
        QTest::keyClicks(window.pkData1, u"03042016"_s);
        EXPECT_EQ(window.pkData1->date(), QDate(2016, 4, 3));
    });
}

TEST_F(ListingWindow, DoubleClickShowsTheCurrentOrdersDetails) {
    withWindow([](Tdm&, TFPedidos& window) {
        list(window, kMay10, kMay11);
        ModalDriver driver;
        QString shownCerp;
        driver.onNextModal([&shownCerp](QWidget& modal) {
            auto* details = qobject_cast<TFDetalhes*>(&modal);
            // On failure this leaves only the callback; shownCerp then stays empty and the
            // comparison with kFree fails as well.
            ASSERT_NE(details, nullptr);
            shownCerp = details->box(u"Id Cerp"_s)->text();
        });
        const QRect second = window.Grid->visualRect(window.Grid->model()->index(1, 0));
        // A real double click begins with an ordinary click, so both are sent. The second row is
        // used because a window that kept showing the first row would otherwise pass.
        QTest::mouseClick(window.Grid->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(window.Grid->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_TRUE(driver.acted());
        EXPECT_EQ(shownCerp, kFree);
        EXPECT_EQ(window.mPedidos.field(u"ID_CERP"_s), kFree); // the list's current row
        EXPECT_EQ(QGuiApplication::clipboard()->text(), kFree);
    });
}

// The internet check trusts what the central's calls trust, so a check address at the central
// shows online.
TEST_F(ListingWindow, MainWindowShowsOnlineWhenTheCheckAddressAnswers) {
    // Must be set before withDataModule, which copies it into the settings when it creates the
    // data module.
    internetCheckUrl = wsdl();
    withDataModule([](Tdm& dm) {
        TFPrincipal main(dm);
        main.show();
        EXPECT_TRUE(main.ImOnline->isVisible());
        EXPECT_FALSE(main.ImOffline->isVisible());
    });
}

TEST_F(ListingWindow, MainWindowOpensTheListing) {
    withDataModule([](Tdm& dm) {
        TFPrincipal main(dm);
        main.show();
        QAction* item = main.Menu->findChild<QAction*>(u"MnListarPedidos"_s);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(main.SbListarPedidos->isEnabled());
        // The button and the menu item are tried in turn, each with a driver of its own, since
        // both must lead to the same window.
        for (const auto& open : std::initializer_list<std::function<void()>>{
                 [&main] { main.SbListarPedidos->click(); }, [item] { item->trigger(); }}) {
            ModalDriver driver;
            QString caption;
            driver.onNextModal([&caption](QWidget& modal) {
                // For any other modal the caption stays empty and the check on its beginning
                // fails.
                if (qobject_cast<TFPedidos*>(&modal))
                    caption = modal.windowTitle();
            });
            open();
            EXPECT_TRUE(driver.acted());
            EXPECT_TRUE(caption.startsWith(u"PEDIDOS - Serventia: 123"_s)) << caption.toStdString();
        }
    });
}

} // namespace
} // namespace requests_test
