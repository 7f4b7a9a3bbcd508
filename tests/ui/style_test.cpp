/*
 * Applies the application's style to a real window and checks the colours drawn, then checks the
 * icon fallback. Qt's messages are collected meanwhile, since it reports a faulty sheet only as a
 * warning.
 */
#include "ui/icon.h"
#include "ui/style.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Global because a Qt message handler is a plain function and cannot capture.
QStringList warnings;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

TEST(Style, SheetParsesAndColoursTheButtonsSapphire) {
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    const QString previousStyle = QApplication::style()->name();
    ui::applyStyle(*qApp);
    QDialog window;
    auto* button = new QPushButton(u"Consultar"_s, &window);
    new QLineEdit(&window);
    window.resize(200, 80);
    button->setGeometry(10, 10, 120, 30);
    const QImage image = window.grab().toImage();
    // Sheet, style and handler are put back before the checks, so a failure leaves no change
    // behind.
    qApp->setStyleSheet({});
    QApplication::setStyle(previousStyle);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    // Eight pixels below the centre, still inside the button: 15 + 8 = 23 of its 30.
    const QColor middle = image.pixelColor(button->geometry().center() + QPoint(0, 8));
    EXPECT_GT(middle.blue(), middle.red() + 80) << middle.name().toStdString();
    // Right of and below the button, which ends at (129, 39).
    const QColor background = image.pixelColor(180, 70);
    EXPECT_EQ(background, QColor(0xee, 0xf3, 0xfa)) << background.name().toStdString();
}

TEST(Icon, FallsBackToTheStandardIconWhenTheThemeLacksIt) {
    const QIcon fallback = ui::icon(u"sondrelia-no-such-icon"_s, QStyle::SP_DialogOkButton);
    ASSERT_FALSE(fallback.isNull());
    const QImage expected =
        QApplication::style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(16, 16).toImage();
    EXPECT_EQ(fallback.pixmap(16, 16).toImage(), expected);
}

} // namespace
