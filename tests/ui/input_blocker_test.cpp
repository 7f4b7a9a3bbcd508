#include "ui_fixture.h"

#include "platform/dialogs.h"
#include "ui/processing_window.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using namespace Qt::StringLiterals;

// A window whose button starts a long run, as "Importar" does: the run shows the processing
// window and lets pending window messages run once per record.
class RunWindow : public QDialog {
public:
    RunWindow() : button(new QPushButton(u"Importar"_s, this)) {
        button->setGeometry(10, 10, 100, 30);
        connect(button, &QPushButton::clicked, this, [this] { run(); });
    }

    void run() {
        ++runs;
        for (int record = 1; record <= 3; ++record) {
            if (record == 2 && runs == 1)
                duringTheRun();
            TGeral::ProcessarMensagens();
            TGeral::Processando(true, u"Importando: %1/3"_s.arg(record));
        }
        TGeral::Processando(false);
    }

    // The clerk clicks "Importar" again, presses Escape and closes the window, all queued.
    void duringTheRun() {
        const QPointF centre = QRectF(button->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                button,
                new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(this, new QCloseEvent);
    }

    QPushButton* button;
    int runs = 0;
};

class InputDuringARun : public UiTest {};

TEST_F(InputDuringARun, ClicksKeysAndCloseRequestsAreDroppedUntilTheRunEnds) {
    RunWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.button, Qt::LeftButton);
    QCoreApplication::processEvents(); // anything still queued after the run
    EXPECT_EQ(window.runs, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(qt.processingVisible());

    // Once the run is over the window answers again.
    QTest::mouseClick(window.button, Qt::LeftButton);
    EXPECT_EQ(window.runs, 2);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// While a server is awaited the processing window offers "Cancelar": the one control that still
// takes a click. The click holds for the rest of the run and goes with the processing window.
TEST_F(InputDuringARun, CancelarStillTakesAClickWhileEverythingElseIsBlocked) {
    RunWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TGeral::Processando(true, u"Conectando..."_s);
    TFProcessando* processing = TFProcessando::find();
    ASSERT_NE(processing, nullptr);
    auto* cancel = processing->findChild<QPushButton*>(u"btCancelar"_s);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isVisible()); // no wait yet

    EXPECT_TRUE(qt.keepWaiting());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text(), u"Cancelar"_s);
    QTest::mouseClick(window.button, Qt::LeftButton);
    EXPECT_EQ(window.runs, 0);
    EXPECT_FALSE(qt.waitCancelled());

    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(qt.waitCancelled());
    EXPECT_FALSE(qt.keepWaiting());
    qt.waitOver();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(qt.waitCancelled()); // every further wait of the run ends at once

    TGeral::Processando(false);
    TGeral::Processando(true, u"Conectando..."_s);
    EXPECT_FALSE(qt.waitCancelled());
    EXPECT_TRUE(qt.keepWaiting());
}

} // namespace
