// No error ends the program: what escapes an event handler is told in one warning and the event
// loop goes on; what escapes the program's body is told and ends it with a non-zero code.

#include "db/error.h"
#include "platform/error.h"
#include "platform/scripted_interaction.h"
#include "ui/application.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

class LastResort : public ::testing::Test {
protected:
    // Declared before the scope that takes it, so it is built first and still exists when the
    // scope ends.
    platform::ScriptedInteraction ui;
    platform::ScopedInteraction seam{ui};
};

// The start of each expected message: the fixed sentence, a blank line made of two carriage
// returns, then "ERRO: ". The error's own text follows, such as "falha".
const QString kOperation = QString::fromUtf8(ui::kErroInesperado) + u"\r\rERRO: "_s;
const QString kEnd = QString::fromUtf8(ui::kProgramaEncerrado) + u"\r\rERRO: "_s;

struct Raised {
    const char* name;
    std::function<void()> raise;
    QString text;
};

const Raised kRaised[] = {
    {"Database", [] { throw db::Error(u"lock conflict on no wait transaction"_s); },
     u"lock conflict on no wait transaction"_s},
    {"Text",
     [] {
         throw platform::Error(platform::ErrorKind::Input, u"'X' não é um valor inteiro válido"_s);
     },
     u"'X' não é um valor inteiro válido"_s},
    {"Other", [] { throw std::runtime_error("falha"); }, u"falha"_s},
};

TEST_F(LastResort, AnErrorEscapingAButtonIsToldOnceAndTheLoopGoesOn) {
    for (const Raised& r : kRaised) {
        ui.clear();
        QPushButton button(u"Ok"_s);
        int clicks = 0;
        // The handler captures locals by reference. The button dies at the end of each turn and
        // takes the connection with it, so the handler cannot outlive them.
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            r.raise();
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        // Comparing the whole list catches a second telling as well as a missing one.
        EXPECT_EQ(ui.messageTexts(), QStringList{kOperation + r.text}) << r.name;
        // The application still delivers events after the error.
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, 2) << r.name;
        EXPECT_EQ(ui.messageTexts().size(), 2) << r.name;
    }
}

TEST_F(LastResort, AnErrorEscapingTheProgramIsToldAndEndsItWithCodeOne) {
    for (const Raised& r : kRaised) {
        ui.clear();
        // The return gives the lambda its int result. It is not reached when raise throws, so the
        // 1 can only come from the guard.
        EXPECT_EQ(ui::runGuarded([&] {
                      r.raise();
                      return 0;
                  }),
                  1)
            << r.name;
        EXPECT_EQ(ui.messageTexts(), QStringList{kEnd + r.text}) << r.name;
    }
    ui.clear();
    // An int carries no text, so a fixed wording takes its place.
    EXPECT_EQ(ui::runGuarded([]() -> int { throw 42; }), 1);
    EXPECT_EQ(ui.messageTexts(), QStringList{kEnd + u"ERRO DESCONHECIDO"_s});
    ui.clear();
    // A body that ends normally keeps its own code and shows nothing.
    EXPECT_EQ(ui::runGuarded([] { return 0; }), 0);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

TEST_F(LastResort, ExhaustedMemoryLeavesTheLoopForTheProgramsEnd) {
    QPushButton button(u"Ok"_s);
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::bad_alloc(); });
    button.show();
    // Unlike the errors above, this one must pass out through the click to the guard, so the
    // message opens with kEnd and not kOperation.
    EXPECT_EQ(ui::runGuarded([&] {
                  QTest::mouseClick(&button, Qt::LeftButton);
                  return 0;
              }),
              1);
    ASSERT_EQ(ui.messageTexts().size(), 1);
    // Only the start is compared, because the text of std::bad_alloc differs between standard
    // libraries.
    EXPECT_TRUE(ui.messageTexts().first().startsWith(kEnd));
}

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform when the application object is built, so this comes first. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
