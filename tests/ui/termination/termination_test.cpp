// A termination signal that arrives while windows are open inside other windows (the main window
// with the parameters open, say) ends every one of them, and a window that the unwinding code
// would open afterwards does not wait for the clerk.

#include "platform/termination_signals.h"
#include "ui/abrir_form.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

TEST(Termination, EndsEveryOpenWindowAndOpensNoOther) {
    const platform::TerminationSignals ending([](int) { QCoreApplication::exit(0); });
    std::vector<const char*> closed;
    QTimer inner;
    inner.setSingleShot(true);
    QObject::connect(&inner, &QTimer::timeout, [&] {
        ui::TGeral::AbrirForm<QDialog>();
        closed.push_back("inner");
        ui::TGeral::AbrirForm<QDialog>(); // what the unwinding code opens next
        closed.push_back("after");
    });
    // The signal once the inner window is on screen.
    QTimer signal;
    QObject::connect(&signal, &QTimer::timeout, [&] {
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && closed.empty() && !inner.isActive()) {
            signal.stop();
            std::raise(SIGTERM);
        }
    });
    inner.start(0);
    signal.start(5);
    ui::TGeral::AbrirForm<QDialog>();
    closed.push_back("outer");
    EXPECT_EQ(closed, (std::vector<const char*>{"inner", "after", "outer"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
