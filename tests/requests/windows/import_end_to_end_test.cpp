/*
 * Runs whole imports against the simulated central and embedded Firebird databases, from the click
 * on the listing to the rows left behind. ImportEndToEnd prepares the registry, a fee row and the
 * central; the checks then compare the central's status, the local PEDIDOS row and the registry's
 * ATO row. The stalled-central tests reuse that fixture with a real processing window and a timer
 * that presses cancel while the clerk's click is still being handled. The hang, the interaction
 * and the timer must all be in place before that click.
 */
#include "requests/windows/window_fixture.h"

#include "app/principal_window.h"
#include "app/window_inputs.h"
#include "demo/standins.h"
#include "platform/clock.h"
#include "platform/system_info.h"
#include "registers/import_dispatch.h"
#include "requests/windows/pedidos_window.h"
#include "testkit/firebird.h"
#include "testkit/window_input.h"
#include "ui/processing_window.h"
#include "ui/qt_interaction.h"

#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace requests_test {
namespace {

using namespace Qt::StringLiterals;

// The road of two orders: listed from the central, imported into the real-estate registry and
// marked there and locally as being carried out; the free one without fees.
class ImportEndToEnd : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The day after the last listed order, so the dates do not depend on when the tests run.
        platform::setClock([] { return QDateTime(QDate(2017, 5, 12), QTime(8, 0)); });
        // The registry has to exist and be entered in the management paths before a TFPrincipal is
        // built, because its constructor connects the register systems. Only the first of the six
        // paths is filled.
        standins::createRgi(testkit::embeddedParams(rgiPath()), standins::RgiLayout::Newer,
                            standins::Rows::None);
        standins::setManagementPaths(testkit::embeddedParams(managementPath()),
                                     {rgiPath(), {}, {}, {}, {}, {}});
        // The parts add up to the total: 50 + 10 + 2.5 + 2.5 + 2 + 1 + 2.5 = 70.5. The paid
        // order's act is later expected to carry 50 as EMOLUMENTOS and 70.5 as TOTAL.
        onLocal(u"INSERT INTO TABELA_CUSTAS (ID_TABELA_CUSTAS, ID_TIPO_PEDIDO, DESCRICAO, "
                u"EMOLUMENTOS, FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL) VALUES "
                u"(1, 1, :D, 50, 10, 2.5, 2.5, 2, 1, 2.5, 70.5)"_s,
                {{u"D"_s, u"CERTIDÃO DE ÔNUS REAIS"_s}});
        startCentral();
    }
    void TearDown() override {
        platform::setClock({});
        WindowTest::TearDown();
    }

    QString rgiPath() const { return dir.filePath(u"RGI.FDB"_s); }

    // The RGI act of the order: TIPO_COBRANCA, EMOLUMENTOS, TOTAL and ID_ATO.
    QVariantList act(const QString& cerp) {
        // A connection and transaction of its own, so the read sees what the import committed and
        // not work still pending in the program.
        db::Connection rgi(testkit::embeddedParams(rgiPath()));
        rgi.connect();
        db::Transaction read(rgi);
        db::Statement select(read, u"SELECT TIPO_COBRANCA, EMOLUMENTOS, TOTAL, ID_ATO FROM ATO "
                                   u"WHERE ID_CERP = :C"_s);
        select.bind(u"C"_s, cerp).execute();
        // The rows are laid end to end, four values each: a size of 4 means exactly one act, 8
        // would mean the order was imported twice, and an empty list means no act.
        QVariantList found;
        while (select.next())
            found << select.value(0) << select.value(1) << select.value(2) << select.value(3);
        return found;
    }
    // The column name goes into the SQL text because a name cannot be a bound parameter, so pass
    // only literal column names. The tests take an invalid ID_PEDIDO to mean that the order was
    // not stored locally.
    QVariant stored(const QString& cerp, const char* column) {
        return localValue(
            u"SELECT %1 FROM PEDIDOS WHERE ID_CERP = :C"_s.arg(QString::fromLatin1(column)),
            {{u"C"_s, cerp}});
    }
};

TEST_F(ImportEndToEnd, ListedOrdersBecomeActsAndAreMarkedAtTheCentralAndLocally) {
    withDataModule([this](Tdm& dm) {
        TFPrincipal main(dm); // connects the register systems
        TFPedidos window(pedidosInput(dm));
        window.show();
        window.pkData1->setDate(QDate(2017, 5, 10));
        window.pkData2->setDate(QDate(2017, 5, 11));
        window.SbConsultar->click();
        ASSERT_EQ(window.pnQuantidade->text(), u"2"_s)
            << ui.messageTexts().join(u'|').toStdString();

        window.SbImportar->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s});
        EXPECT_EQ(window.Grid->model()->rowCount(), 0);
        EXPECT_EQ(window.pnQuantidade->text(), u"0"_s); // the count follows the emptied list
        // With nothing left in the list, the focus goes back to the first date, ready for another
        // consultation.
        EXPECT_EQ(window.focusWidget(), window.pkData1);

        // The status calls went through the listing window's own component.
        QFile sent(QDir(platform::TGeral::DiretorioExe()).filePath(u"EnviarRequest.txt"_s));
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        const QByteArray last = sent.readAll();
        EXPECT_TRUE(last.contains("marcarStatus")) << last.constData();
        EXPECT_TRUE(last.contains("xmlns:tem="));
    });

    const QVariantList paid = act(kPaid);
    ASSERT_EQ(paid.size(), 4);
    EXPECT_EQ(paid[0].toString(), u"CC"_s);
    EXPECT_EQ(paid[1].toDouble(), 50.0);
    EXPECT_EQ(paid[2].toDouble(), 70.5);
    const QVariantList free = act(kFree);
    ASSERT_EQ(free.size(), 4);
    // The free order is charged as "JG" with zero amounts, although the fee table holds 50 and
    // 70.5.
    EXPECT_EQ(free[0].toString(), u"JG"_s);
    EXPECT_EQ(free[1].toDouble(), 0.0);
    EXPECT_EQ(free[2].toDouble(), 0.0);
    // This order was already being carried out at the central, so the import must pass over it: no
    // act here, and no local row in the last check below.
    EXPECT_TRUE(act(kRunning).isEmpty());

    for (const QString& cerp : {kPaid, kFree}) {
        EXPECT_EQ(centralStatus(cerp), u"EM EXECUÇÃO CARTÓRIO"_s);
        EXPECT_EQ(stored(cerp, "DS_PD_STATUS_PEDIDO_EXT").toString(), u"EM EXECUÇÃO CARTÓRIO"_s);
    }
    // The local row keeps the key of the act created in the registry, which is what ties the two
    // databases together.
    EXPECT_EQ(stored(kPaid, "ID_ATO"), paid[3]);
    EXPECT_EQ(stored(kFree, "ID_ATO"), free[3]);
    EXPECT_EQ(stored(kPaid, "ATO_GRATUITO").toString(), u"N"_s);
    EXPECT_EQ(stored(kFree, "ATO_GRATUITO").toString(), u"S"_s);
    EXPECT_EQ(centralStatus(kRunning), u"EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_FALSE(stored(kRunning, "ID_PEDIDO").isValid());
}

// The program's processing window, with the messages recorded as in the other tests.
class OnScreenProcessing : public platform::ScriptedInteraction {
public:
    // The processing and waiting calls all go to the same qt_, so the window on screen and the
    // wait it cancels belong together. Messages are left to the scripted base, which records them
    // for messageTexts().
    void processing(bool show, const QString& message) override { qt_.processing(show, message); }
    bool processingVisible() const override { return qt_.processingVisible(); }
    void processEvents() override { qt_.processEvents(); }
    bool keepWaiting() override { return qt_.keepWaiting(); }
    void waitOver() override { qt_.waitOver(); }
    bool waitCancelled() const override { return qt_.waitCancelled(); }

private:
    ui::QtInteraction qt_;
};

// The clerk presses "Cancelar" as soon as the processing window offers it: a click on the button
// or Escape on the keyboard, delivered through the window system.
class CancelClicker {
public:
    explicit CancelClicker(std::function<void(QWidget& cancel)> press) {
        // The click that starts the work does not return until the work ends, so the cancel has to
        // come from a timer that fires while the program processes events during its wait. It
        // looks every 20 ms until the button is visible.
        QObject::connect(&timer_, &QTimer::timeout, [this, press] {
            const TFProcessando* processing = TFProcessando::find();
            auto* cancel =
                processing ? processing->findChild<QPushButton*>(u"btCancelar"_s) : nullptr;
            if (cancel && cancel->isVisible() && !sinceClick.isValid()) {
                // Started before the press so that the time taken by the press counts too. A valid
                // sinceClick also stops later ticks from pressing again, even if the press itself
                // lets the timer fire.
                sinceClick.start();
                press(*cancel);
            }
        });
        timer_.start(20);
    }

    // Stays invalid until cancel has been pressed. Tests assert isValid() first, because elapsed()
    // means nothing on a timer that was not started.
    QElapsedTimer sinceClick;

private:
    QTimer timer_;
};

class CancellingAStalledCentral : public ImportEndToEnd,
                                  public testing::WithParamInterface<testkit::CancelWay> {
protected:
    // The central answers `answered` operation calls, then hangs.
    void hangAfter(int answered) {
        central_sim::Misbehaviour hang;
        hang.callsBeforeDown = answered;
        hang.stallWhenDown = true;
        central->misbehave(hang);
    }
    // Shown as the program shows it: modal, so the window system's modality applies.
    static void showModal(QWidget& window) {
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        // A failed assertion here returns only from this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_P(CancellingAStalledCentral, ImportEndsWithinASecondAndUndoesOnlyTheOrderInProgress) {
    QString first, second;
    withDataModule([&](Tdm& dm) {
        TFPrincipal main(dm);
        TFPedidos window(pedidosInput(dm));
        showModal(window);
        window.pkData1->setDate(QDate(2017, 5, 10));
        window.pkData2->setDate(QDate(2017, 5, 11));
        window.SbConsultar->click();
        ASSERT_EQ(window.Grid->model()->rowCount(), 2);
        // The order of import is that of the list, so the first CERP is read from the window's
        // dataset instead of being assumed.
        first = window.mPedidos.value(0, window.mPedidos.columnIndex(u"ID_CERP"_s)).toString();
        for (const QString& cerp : {kPaid, kFree})
            if (cerp != first)
                second = cerp;
        // If the first row were neither of the two, the loop above would have left kFree in second
        // and the checks below would test the wrong order.
        ASSERT_TRUE(first == kPaid || first == kFree) << first.toStdString();

        // The central takes the first order's status and hangs on the second's.
        hangAfter(1);
        // The order of these declarations matters: screen must outlive the scope that installs it,
        // and the clerk, declared last, stops its timer first.
        OnScreenProcessing screen;
        const platform::ScopedInteraction onScreen(screen);
        const CancelClicker clerk(GetParam().press);
        testkit::click(*window.SbImportar);

        // Fails if the processing window never offered a visible cancel button, in which case the
        // import ended by some other road.
        ASSERT_TRUE(clerk.sinceClick.isValid());
        // Measured from the press, not from the start of the import.
        EXPECT_LT(clerk.sinceClick.elapsed(), 1000);
        EXPECT_EQ(screen.messageTexts(), QStringList{registers::avisoImportacaoInterrompida(
                                             second, platform::waitCancelledText())});
        EXPECT_EQ(TFProcessando::find(), nullptr);
        EXPECT_EQ(window.Grid->model()->rowCount(), 1); // the order not imported stays listed
    });

    EXPECT_EQ(centralStatus(first), u"EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_EQ(stored(first, "DS_PD_STATUS_PEDIDO_EXT").toString(), u"EM EXECUÇÃO CARTÓRIO"_s);
    // Position 3 is ID_ATO. value() gives an invalid QVariant if the act is missing, where an
    // index would run past the list.
    EXPECT_EQ(stored(first, "ID_ATO"), act(first).value(3));
    EXPECT_FALSE(stored(second, "ID_PEDIDO").isValid());
    EXPECT_NE(centralStatus(second), u"EM EXECUÇÃO CARTÓRIO"_s);
}

// A stalled listing and a stalled refresh of the reference tables end the same way.
TEST_P(CancellingAStalledCentral, ListingAndTableRefreshEndWithinASecond) {
    withDataModule([&](Tdm& dm) {
        TFPrincipal main(dm);
        showModal(main);
        TFPedidos window(pedidosInput(dm));
        window.pkData1->setDate(QDate(2017, 5, 10));
        window.pkData2->setDate(QDate(2017, 5, 11));
        // Set before either case starts, so even the first call to the central hangs.
        hangAfter(0);
        OnScreenProcessing screen;
        const platform::ScopedInteraction onScreen(screen);
        const struct {
            const char* name;
            std::function<void()> start;
            QString message;
        } stalls[] = {
            {"Listing",
             [&] {
                 // The listing stays open over the main window during the next case. That case
                 // still works because trigger() runs the action directly and does not pass
                 // through the window system's modality.
                 showModal(window);
                 testkit::click(*window.SbConsultar);
             },
             u"NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\r\rERRO: "_s + platform::waitCancelledText()},
            {"Tables", [&] { main.miAtualizarTabelas->trigger(); }, platform::waitCancelledText()},
        };
        for (const auto& stall : stalls) {
            SCOPED_TRACE(stall.name);
            // Drops the messages of the case before, so each case is compared with its own single
            // message. The clerk is also new each time, since one presses only once.
            screen.clear();
            const CancelClicker clerk(GetParam().press);
            stall.start();
            ASSERT_TRUE(clerk.sinceClick.isValid());
            EXPECT_LT(clerk.sinceClick.elapsed(), 1000);
            EXPECT_EQ(screen.messageTexts(), QStringList{stall.message});
            EXPECT_EQ(TFProcessando::find(), nullptr);
        }
        EXPECT_EQ(window.Grid->model()->rowCount(), 0);
    });
}

// The name of each cancel way becomes the suffix of the test's name, so the names must be unique
// and valid in a test name.
INSTANTIATE_TEST_SUITE_P(ClickOrEscape, CancellingAStalledCentral,
                         testing::ValuesIn(testkit::kCancelWays),
                         [](const auto& named) { return std::string(named.param.name); });

} // namespace
} // namespace requests_test
