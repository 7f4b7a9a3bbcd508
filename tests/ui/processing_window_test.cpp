/*
 * Checks the small window that TGeral::Processando shows during long work: its exact look, its
 * reuse when shown again and its destruction when hidden. The tests act through the platform call,
 * then reach the window through TFProcessando::find or the application's list of top-level
 * widgets. The fixture's TearDown turns processing off, so a window left open by one test does not
 * reach the next.
 */
#include "ui_fixture.h"

#include "platform/dialogs.h"
#include "ui/processing_window.h"
#include "ui/style.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {

using namespace Qt::StringLiterals;

// Counts hidden windows too, in any letter case. Each comparison adds 0 or 1.
int windowsNamedProcessando() {
    int count = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        count += window->objectName().compare(u"fprocessando", Qt::CaseInsensitive) == 0;
    return count;
}

// The mask drops the alpha byte, so only red, green and blue are compared.
bool contains(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK))
                return true;
        }
    }
    return false;
}

// The window must look the same with or without the application's style sheet.
class ProcessingLook : public UiTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Set before the test body creates the window. The parameter false leaves the application
        // without a sheet.
        if (GetParam())
            qApp->setStyleSheet(ui::sapphireKamriStyleSheet());
    }
    void TearDown() override {
        // The window goes first; then the sheet, which belongs to the whole application, is
        // cleared so that later tests start without it.
        UiTest::TearDown();
        qApp->setStyleSheet({});
    }
};

TEST_P(ProcessingLook, IsASmallFramelessOnTopPanelWithTheMessageCentred) {
    platform::TGeral::Processando(true, u"Aguarde..."_s);
    TFProcessando* window = TFProcessando::find();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(qt.processingVisible());
    EXPECT_EQ(window->objectName(), u"FProcessando"_s);
    EXPECT_EQ(window->size(), QSize(260, 75));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect screen = window->screen()->availableGeometry();
    // Two pixels of slack allow for the rounding of the centres of odd and even sizes.
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);

    const auto* label = window->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), u"Aguarde..."_s);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().family(), u"Arial"_s);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pixelSize(), 12);
    // The label leaves a border of two pixels on each side: 2 + 256 + 2 = 260 across and 2 + 71 +
    // 2 = 75 down.
    EXPECT_EQ(label->mapTo(window, QPoint(0, 0)), QPoint(2, 2));
    EXPECT_EQ(label->size(), QSize(256, 71));

    const QImage image = window->grab().toImage();
    const QRgb outer = qRgb(141, 155, 160);
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    // Both border pixels on the diagonal at two opposite corners.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(258, 73), QPoint(259, 74)})
        EXPECT_EQ(image.pixel(p) & RGB_MASK, outer & RGB_MASK) << p.x() << "," << p.y();
    // The label's first and last pixels, (2, 2) and (257, 72), show that the border ends exactly
    // there.
    for (const QPoint p : {QPoint(2, 2), QPoint(257, 72), QPoint(10, 36)})
        EXPECT_EQ(image.pixel(p) & RGB_MASK, face & RGB_MASK) << p.x() << "," << p.y();
    // The text colour is searched for in the whole image, since where the letters fall depends on
    // the font.
    EXPECT_TRUE(contains(image, qRgb(69, 69, 69)));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutStyle, ProcessingLook, testing::Bool());

TEST_F(UiTest, ShowingAgainOnlyReplacesTheText) {
    platform::TGeral::Processando(true, u"Aguarde..."_s);
    // A QPointer turns null when its window is destroyed, so a replaced window would be noticed.
    const QPointer<TFProcessando> first = TFProcessando::find();
    platform::TGeral::Processando(true, u"Aguarde: 3/10"_s);
    EXPECT_EQ(TFProcessando::find(), first.data());
    EXPECT_EQ(windowsNamedProcessando(), 1);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->message(), u"Aguarde: 3/10"_s);
}

TEST_F(UiTest, HidingDestroysTheWindowAndHidingWithoutOneDoesNothing) {
    platform::TGeral::Processando(true, u"Conectando..."_s);
    const QPointer<TFProcessando> window = TFProcessando::find();
    ASSERT_FALSE(window.isNull());
    platform::TGeral::Processando(false);
    // The window is gone by the time the call returns, not at some later turn of the event loop.
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(qt.processingVisible());

    const qsizetype before = QApplication::topLevelWidgets().size();
    platform::TGeral::Processando(false);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    EXPECT_EQ(windowsNamedProcessando(), 0);
}

} // namespace
