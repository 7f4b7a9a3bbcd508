/*
 * Checks that ui::TGeral::AbrirForm shows a new modal window at each opening and has destroyed it
 * by the time it returns or throws. Because the call blocks while the window is open, each test
 * first leaves a callback with ModalDriver, which acts on the window from inside the modal loop. A
 * QPointer taken there turns null when the window is destroyed, and the tests read it afterwards.
 */
#include "case_name.h"
#include "modal_driver.h"

#include "ui/abrir_form.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

class TFProva : public QDialog {
public:
    TFProva() { ++created; }
    static inline int created = 0;
};

struct Closing {
    const char* name;
    std::function<void(QDialog&)> close;
};

class AbrirForm : public testing::TestWithParam<Closing> {
protected:
    // Opens the window, closes it the case's way and tells which window was shown.
    QPointer<QDialog> openAndClose() {
        QPointer<QDialog> shown;
        driver.onNextModal([&](QWidget& modal) {
            shown = dynamic_cast<TFProva*>(&modal);
            EXPECT_TRUE(modal.isModal());
            // A new window lacks this property, which reads as false; one shown before would still
            // carry the mark set below.
            EXPECT_FALSE(modal.property("usada").toBool()) << "a window was reused";
            modal.setProperty("usada", true);
            GetParam().close(static_cast<QDialog&>(modal));
        });
        ui::TGeral::AbrirForm<TFProva>();
        // Without this check, a window that never appeared would also leave the pointer null and
        // pass as destroyed.
        EXPECT_TRUE(driver.acted());
        return shown;
    }

    ModalDriver driver;
};

TEST_P(AbrirForm, EachOpeningIsAFreshWindowDestroyedWhenItCloses) {
    // The counter is static and keeps growing across the cases, so only the difference counts:
    // starting from 2, two openings must end at 4.
    const int before = TFProva::created;
    for (int opening = 0; opening < 2; ++opening)
        EXPECT_TRUE(openAndClose().isNull());
    EXPECT_EQ(TFProva::created, before + 2);
}

INSTANTIATE_TEST_SUITE_P(Closings, AbrirForm,
                         testing::Values(Closing{"Accept", [](QDialog& d) { d.accept(); }},
                                         Closing{"Reject", [](QDialog& d) { d.reject(); }},
                                         Closing{"Close", [](QDialog& d) { d.close(); }}),
                         CaseName());

TEST(AbrirFormFailure, WindowIsDestroyedWhenAnExceptionEscapesItsModalLoop) {
    ModalDriver driver;
    QPointer<QWidget> shown;
    driver.onNextModal([&](QWidget& modal) {
        shown = &modal;
        throw std::runtime_error("FALHA NA JANELA");
    });
    EXPECT_THROW(ui::TGeral::AbrirForm<TFProva>(), std::runtime_error);
    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(shown.isNull());
    // A modal window left behind would go on blocking input to the others.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
