#include "ui_fixture.h"

#include "platform/dialogs.h"
#include "testkit/window_input.h"
#include "ui/processing_window.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using namespace Qt::StringLiterals;

// A window whose button starts a long run, as "Importar" does: the run shows the processing
// window and lets pending window messages run once per record. It is shown modal, as every window
// of the program is.
class RunWindow : public QDialog {
public:
    RunWindow() : button(new QPushButton(u"Importar"_s, this)) {
        button->setGeometry(10, 10, 100, 30);
        connect(button, &QPushButton::clicked, this, [this] { run(); });
        setWindowModality(Qt::ApplicationModal);
    }

    void run() {
        ++runs;
        for (int record = 1; record <= 3; ++record) {
            if (record == 2 && runs == 1)
                duringTheRun();
            platform::TGeral::ProcessarMensagens();
            platform::TGeral::Processando(true, u"Importando: %1/3"_s.arg(record));
        }
        platform::TGeral::Processando(false);
    }

    // The clerk clicks "Importar" again and presses Escape on the keyboard; a click and a close
    // request already queued for the window before the run took the screen come after.
    void duringTheRun() {
        testkit::click(*button);
        testkit::pressKey(Qt::Key_Escape);
        const QPointF centre = QRectF(button->rect()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                button,
                new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        QCoreApplication::postEvent(this, new QCloseEvent);
    }

    QPushButton* button;
    int runs = 0;
};

class InputDuringARun : public UiTest {
protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    RunWindow window;
};

TEST_F(InputDuringARun, ClicksKeysAndCloseRequestsAreDroppedUntilTheRunEnds) {
    testkit::click(*window.button);
    QCoreApplication::processEvents(); // anything still queued after the run
    EXPECT_EQ(window.runs, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(qt.processingVisible());

    // Once the run is over the window answers again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    testkit::click(*window.button);
    EXPECT_EQ(window.runs, 2);
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Escape));
    EXPECT_FALSE(window.isVisible());
}

// While a server is awaited the processing window offers "Cancelar": the one control that still
// takes input, over the modal window the run started from. A click or Escape holds for the rest of
// the run and goes with the processing window.
class CancelDuringAWait : public InputDuringARun,
                          public testing::WithParamInterface<testkit::CancelWay> {};

TEST_P(CancelDuringAWait, CancelarTakesItWhileEverythingElseIsBlocked) {
    platform::TGeral::Processando(true, u"Conectando..."_s);
    TFProcessando* processing = TFProcessando::find();
    ASSERT_NE(processing, nullptr);
    auto* cancel = processing->findChild<QPushButton*>(u"btCancelar"_s);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isVisible()); // no wait yet

    EXPECT_TRUE(qt.keepWaiting());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text(), u"Cancelar"_s);
    testkit::click(*window.button);
    EXPECT_EQ(window.runs, 0);
    EXPECT_FALSE(qt.waitCancelled());

    GetParam().press(*cancel);
    EXPECT_TRUE(qt.waitCancelled());
    EXPECT_FALSE(qt.keepWaiting());
    qt.waitOver();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(qt.waitCancelled()); // every further wait of the run ends at once

    platform::TGeral::Processando(false);
    platform::TGeral::Processando(true, u"Conectando..."_s);
    EXPECT_FALSE(qt.waitCancelled());
    EXPECT_TRUE(qt.keepWaiting());
}

INSTANTIATE_TEST_SUITE_P(ClickOrEscape, CancelDuringAWait, testing::ValuesIn(testkit::kCancelWays),
                         [](const auto& named) { return std::string(named.param.name); });

} // namespace
