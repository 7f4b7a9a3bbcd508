// The requirement windows on real widgets (offscreen): their checks, the warnings on an empty
// list, and what they show.

#include "requirements/requirements_fixture.h"
#include "requirements/windows/cadastrar_exigencia_window.h"
#include "requirements/windows/exigencias_window.h"
#include "requirements/windows/responder_mensagem_window.h"
#include "testkit/window_input.h"
#include "ui/case_name.h"
#include "ui/grid_checks.h"
#include "ui/modal_driver.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace requirements_test {
namespace {

using namespace Qt::StringLiterals;

// Drives the requirement windows through clicks and key presses and checks both what they show and
// what leaves them. A test seeds its data with iniciar(semente(...)) before it builds a window;
// seeded requirements reach the list only after sincronizar() or a click on btSincronizar. The
// fixture's ui collects the warnings shown, while central_ and chamadas() tell which calls were
// made. Windows that open as modals block the click that opens them, so their handler is
// registered with ModalDriver beforehand.
class WindowsTest : public RequirementsTest {
protected:
    // Collects the labels whose object name is AUTOR from the scroll area's content, in the order
    // findChildren meets them, so tests can compare the message order too. No message gives an
    // empty list.
    QStringList autores(const TFExigencias& window) {
        QStringList found;
        for (const auto* label : window.sbMensagens->widget()->findChildren<QLabel*>(u"AUTOR"_s))
            found << label->text();
        return found;
    }

    // Types the text into the next modal window (a new requirement or a reply) and saves it.
    template <class Window> static void salvarNaProxima(ModalDriver& driver, const QString& texto) {
        // The handler runs later, inside the modal's own event loop, so it holds its own copy of
        // the text. It must be registered before the click that opens the window.
        driver.onNextModal([texto](QWidget& modal) {
            // The cast to a reference throws std::bad_cast if another kind of window opens, so a
            // wrong window cannot pass unnoticed.
            auto& window = dynamic_cast<Window&>(modal);
            window.MDescricao->setPlainText(texto);
            QTest::mouseClick(window.btSalvar, Qt::LeftButton);
        });
    }
};

TEST_F(WindowsTest, WithNoRequirementListedConcludeAndReplyOnlyWarn) {
    iniciar(semente({}));
    TFExigencias window(contexto(), kCerp);
    window.show();
    // The two buttons are cast to their common base because a braced list in a range for needs a
    // single element type.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(window.btConcluir),
                                    static_cast<QAbstractButton*>(window.SbResponder)}) {
        // Cleared on each round, so the single expected message belongs to the button just
        // clicked.
        ui.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(ui.messageTexts(), QStringList{u"NENHUMA EXIGÊNCIA ENCONTRADA!"_s})
            << button->toolTip().toStdString();
    }
    // The warning comes before any call: neither button sent a request.
    EXPECT_TRUE(central_->requests().empty());
}

TEST_F(WindowsTest, ShowsTheRequirementsAndTheMessagesOfTheSelectedOne) {
    // The second argument of exigencia is the number that the first argument of mensagem refers
    // to: two messages belong to requirement 1 and one to requirement 2. Only the first
    // requirement has an amount.
    iniciar(semente({exigencia(57, 1, {{u"vl_transacao"_s, u"1234.5"_s}}), exigencia(58, 2)},
                    {mensagem(1, u"05/01/2017 10:00:00"_s, u"A"_s, u"JOÃO"_s),
                     mensagem(1, u"05/01/2017 11:00:00"_s, u"B"_s, u"ANA"_s),
                     mensagem(2, u"05/01/2017 12:00:00"_s, u"C"_s, u"PAULO"_s)}));
    sincronizar();
    TFExigencias window(contexto(), kCerp);
    window.show();

    const QAbstractItemModel& grid = *window.Grid->model();
    // Fatal, because the cells read below need both rows.
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), u"Data da Exigência"_s);
    EXPECT_EQ(grid.index(0, 0).data().toString(), u"1"_s);
    EXPECT_EQ(grid.index(0, 1).data().toString(), u"04/01/2017"_s);
    // The stored text 1234.5 is shown with a dot for thousands, a comma for decimals and two
    // decimal places.
    EXPECT_EQ(grid.index(0, 4).data().toString(), u"1.234,50"_s);
    // A requirement without an amount shows an empty cell, not 0,00.
    EXPECT_EQ(grid.index(1, 4).data().toString(), QString());
    expectReadable(*window.Grid, {1, 2, 3});
    EXPECT_EQ(window.SbResponder->text(), u"Responder"_s); // the reply button says what it does
    EXPECT_EQ(window.SbResponder->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Nothing has been selected by the test yet: the window opens on the first row, with its
    // description and its two authors but not PAULO.
    EXPECT_EQ(window.mmDescricao->toPlainText(), u"JUNTAR CÓPIA DO RG Nº 1"_s);
    EXPECT_EQ(autores(window), (QStringList{u"JOÃO"_s, u"ANA"_s}));

    // Changing the row alone must refresh both the description and the messages.
    window.Grid->selectRow(1);
    EXPECT_EQ(window.mmDescricao->toPlainText(), u"JUNTAR CÓPIA DO RG Nº 2"_s);
    EXPECT_EQ(autores(window), QStringList{u"PAULO"_s});
}

TEST_F(WindowsTest, MessagesThatCannotBeReadWarnOnceAndTheWindowGoesOn) {
    iniciar(semente({exigencia(57, 1), exigencia(58, 2)},
                    {mensagem(1, u"05/01/2017 10:00:00"_s, u"A"_s, u"JOÃO"_s),
                     mensagem(2, u"05/01/2017 12:00:00"_s, u"C"_s, u"PAULO"_s)}));
    sincronizar();
    TFExigencias window(contexto(), kCerp);
    window.show();
    // Drops whatever was shown so far, so that the count below covers the row change only.
    ui.clear();
    // Disconnected only after the window has loaded its rows: the selection can still move, but
    // reading the messages of the new row fails.
    local().disconnect();
    window.Grid->selectRow(1);
    ASSERT_EQ(ui.messageTexts().size(), 1);
    // Only the fixed beginning is compared, since the text after ERRO: depends on the database
    // error.
    EXPECT_TRUE(ui.messageTexts().first().startsWith(
        u"NÃO FOI POSSÍVEL LER AS MENSAGENS DA EXIGÊNCIA!\r\rERRO: "_s))
        << ui.messageTexts().first().toStdString();
    EXPECT_EQ(window.mmDescricao->toPlainText(), u"JUNTAR CÓPIA DO RG Nº 2"_s);
    EXPECT_TRUE(autores(window).isEmpty()); // no message of the other requirement stays shown
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowsTest, AReplyIsListedAtOnceUnderTheUsersName) {
    iniciar(semente({exigencia(57, 1)}));
    sincronizar();
    TFExigencias window(contexto(), kCerp);
    bool saved = false;
    // The reply window works on the list window's own dataset. Its callback uses saved and window
    // by reference; both are declared earlier and so are destroyed after it.
    TFResponderMensagem reply(contexto(), kCerp, window.eExigencias(), [&] {
        saved = true;
        window.recarregarMensagens(true);
    });
    EXPECT_EQ(reply.lbUsuario->text(), kUsuario);
    reply.MDescricao->setPlainText(u"SEGUE O RG."_s);
    QTest::mouseClick(reply.btSalvar, Qt::LeftButton);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'|').toStdString();
    // The list held no message before, so the single author proves that the reply was saved and
    // read again.
    EXPECT_EQ(autores(window), QStringList{kUsuario});
}

TEST_F(WindowsTest, AfterAReplyTheListShowsTheNewLastMessage) {
    // Three messages are seeded so that, with the reply, the list is taller than its viewport and
    // has to scroll.
    iniciar(
        semente({exigencia(57, 1)}, {mensagem(1, u"05/01/2017 10:00:00"_s, u"A"_s, u"JOÃO"_s),
                                     mensagem(1, u"05/01/2017 11:00:00"_s, u"B"_s, u"ANA"_s),
                                     mensagem(1, u"05/01/2017 12:00:00"_s, u"C"_s, u"JOÃO"_s)}));
    sincronizar();
    TFExigencias window(contexto(), kCerp);
    window.show();
    // Scroll values mean little before the window is really laid out on the platform.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QScrollBar& scroll = *window.sbMensagens->verticalScrollBar();
    EXPECT_EQ(scroll.value(), 0); // the list opens on its first message

    ModalDriver driver;
    salvarNaProxima<TFResponderMensagem>(driver, u"SEGUE O RG."_s);
    // The click returns only once the modal has been filled, saved and closed, so the checks below
    // see the finished reply.
    QTest::mouseClick(window.SbResponder, Qt::LeftButton);
    ASSERT_TRUE(driver.acted());
    // Three seeded messages plus the reply.
    ASSERT_EQ(autores(window).size(), 4);
    const auto entries = window.sbMensagens->widget()->findChildren<QFrame*>(u"mensagem"_s);
    // findChildren lists siblings in the order they were added, so the last frame is the newest
    // entry; the author check below confirms it.
    const QWidget* last = entries.back();
    EXPECT_EQ(last->findChild<QLabel*>(u"AUTOR"_s)->text(), kUsuario);
    // The new message comes in sight, whole, once the list is laid out.
    const QWidget& viewport = *window.sbMensagens->viewport();
    // Maps the entry into viewport coordinates. It is a lambda so that each poll below measures
    // the current scroll position again.
    const auto inView = [&] { return QRect(last->mapTo(&viewport, QPoint(0, 0)), last->size()); };
    // Polls, because the layout and the scrolling may happen in later events. A maximum above 0
    // shows that the list overflows, so the check cannot pass merely because all the entries fit.
    QTRY_VERIFY(scroll.maximum() > 0 && viewport.rect().contains(inView()));
}

TEST_F(WindowsTest, SynchroniseConcludeAndRaiseFromTheButtons) {
    iniciar(semente({exigencia(57, 1)}));
    TFExigencias window(contexto(), kCerp);
    window.show();
    // sincronizar() was not called, so the seeded requirement is not listed until the button
    // fetches it.
    EXPECT_EQ(window.Grid->model()->rowCount(), 0);

    QTest::mouseClick(window.btSincronizar, Qt::LeftButton);
    ASSERT_EQ(window.Grid->model()->rowCount(), 1);
    EXPECT_EQ(window.mmDescricao->toPlainText(), u"JUNTAR CÓPIA DO RG Nº 1"_s);

    QTest::mouseClick(window.btConcluir, Qt::LeftButton);
    // Column 3 holds the conclusion date, here the same day that a new requirement gets by default
    // in this suite.
    EXPECT_EQ(window.Grid->model()->index(0, 3).data().toString(), u"05/01/2017"_s);

    ModalDriver driver;
    salvarNaProxima<TFCadastrarExigencia>(driver, u"JUNTAR CPF"_s);
    QTest::mouseClick(window.btIncluir, Qt::LeftButton);
    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(window.Grid->model()->rowCount(), 2);
    // The new requirement becomes the current row, and the description follows it.
    EXPECT_EQ(window.Grid->currentIndex().row(), 1);
    EXPECT_EQ(window.mmDescricao->toPlainText(), u"JUNTAR CPF"_s);
    // Covers the whole flow: only concluding shows a message, while synchronising and raising stay
    // silent.
    EXPECT_EQ(ui.messageTexts(), QStringList{u"EXIGÊNCIA CONCLUÍDA COM SUCESSO!"_s});
}

// A clerk who tabs to a button sees its frame and presses Enter: every button of the window
// answers Enter as it answers a click.
TEST_F(WindowsTest, EnterPressesTheButtonThatHasTheFocus) {
    iniciar(semente({exigencia(57, 1)}));
    TFExigencias window(contexto(), kCerp);
    window.show();
    const auto press = [&window](QAbstractButton& button, Qt::Key key,
                                 Qt::KeyboardModifiers modifiers = {}) {
        // The offscreen platform has no window manager to give the focus back after a modal.
        QApplication::setActiveWindow(&window);
        // An ASSERT inside this lambda leaves only the lambda, not the test; the checks after each
        // press then show the missing effect.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        button.setFocus();
        ASSERT_TRUE(testkit::pressKey(key, modifiers));
    };
    press(*window.btSincronizar, Qt::Key_Return);
    ASSERT_EQ(window.Grid->model()->rowCount(), 1);
    // The keypad's Enter is a key code of its own, Key_Enter, and arrives with the keypad
    // modifier, so it is tested apart from Return.
    press(*window.btConcluir, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window.Grid->model()->index(0, 3).data().toString(), u"05/01/2017"_s);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(window.SbResponder),
                                    static_cast<QAbstractButton*>(window.btIncluir)}) {
        // A fresh driver for each button, so acted() cannot report the modal of the previous
        // round.
        ModalDriver driver;
        // The modal is closed without saving: that it opened is all that matters here.
        driver.onNextModal([](QWidget& modal) { modal.close(); });
        press(*button, Qt::Key_Return);
        EXPECT_TRUE(driver.acted()) << button->text().toStdString();
    }
}

// One invalid form: how to spoil it, the warning expected and the field that must get the focus.
// The members are plain function pointers, so the lambdas given to them cannot capture anything
// and receive the window instead.
struct CheckCase {
    const char* name;
    void (*fill)(TFCadastrarExigencia&);
    const char* warning;
    QWidget* (*focus)(TFCadastrarExigencia&);
};

// WithParamInterface adds GetParam() to a fixture that already has its own test base class.
class NewRequirementChecks : public WindowsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(NewRequirementChecks, WarnAndFocusTheField) {
    iniciar(semente({}));
    TFCadastrarExigencia window(contexto(), kCerp, {});
    window.show();
    // Starts from a filled description, so that fill alone decides what is wrong with the form.
    window.MDescricao->setPlainText(u"JUNTAR CPF"_s);
    GetParam().fill(window);
    QTest::mouseClick(window.btSalvar, Qt::LeftButton);
    EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf8(GetParam().warning)});
    // The window's own focusWidget() is asked, which remembers the focus even when the window is
    // not the active one.
    EXPECT_EQ(window.focusWidget(), GetParam().focus(window));
    EXPECT_TRUE(central_->requests().empty());
}

// The cases also fix the order of the checks by leaving two fields bad at once. With both dates
// unset the warning is about the requirement date; with the deadline unset and the description
// empty it is about the deadline.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewRequirementChecks,
    ::testing::Values(
        CheckCase{"RequirementDate",
                  [](TFCadastrarExigencia& w) {
                      // The minimum date of the field counts as no date given.
                      w.pkDtExigencia->setDate(w.pkDtExigencia->minimumDate());
                      w.pkDtPrazo->setDate(w.pkDtPrazo->minimumDate());
                  },
                  "INFORME A DATA DA EXIGÊNCIA!",
                  [](TFCadastrarExigencia& w) -> QWidget* { return w.pkDtExigencia; }},
        CheckCase{"Deadline",
                  [](TFCadastrarExigencia& w) {
                      w.pkDtPrazo->setDate(w.pkDtPrazo->minimumDate());
                      w.MDescricao->clear();
                  },
                  "INFORME A DATA DO PRAZO PARA CONCLUSÃO!",
                  [](TFCadastrarExigencia& w) -> QWidget* { return w.pkDtPrazo; }},
        CheckCase{"Description", [](TFCadastrarExigencia& w) { w.MDescricao->clear(); },
                  "INFORME DESCRIÇÃO DA EXIGÊNCIA!",
                  [](TFCadastrarExigencia& w) -> QWidget* { return w.MDescricao; }}),
    CaseName{});

TEST_F(WindowsTest, TheNewRequirementWindowMovesOnWithEnterAndFormatsTheAmount) {
    iniciar(semente({}));
    TFCadastrarExigencia window(contexto(), kCerp, {});
    window.show();
    // A new requirement starts with a date already filled in.
    EXPECT_EQ(window.exigencia().dtExigencia, QDate(2017, 1, 5));
    // Each pair is a field and the one that Enter must lead to.
    const std::pair<QWidget*, QWidget*> steps[] = {{window.pkDtExigencia, window.pkDtPrazo},
                                                   {window.pkDtPrazo, window.edValor},
                                                   {window.edValor, window.MDescricao}};
    for (const auto& [from, to] : steps) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(window.focusWidget(), to) << from->metaObject()->className();
    }
    window.edValor->setText(u"1234,5"_s);
    // setText does not emit editingFinished, so the signal is sent by hand to trigger the
    // formatting: 1234,5 becomes 1.234,50.
    emit window.edValor->editingFinished();
    EXPECT_EQ(window.edValor->text(), u"1.234,50"_s);
    window.MDescricao->setPlainText(QString(300, u'X'));
    // Of the 300 characters set, the memo keeps 255.
    EXPECT_EQ(window.MDescricao->toPlainText().size(), 255);
}

// Shows the window active, as on screen, with the focus on `start`.
void showActive(QWidget& window, QWidget& start) {
    window.show();
    QApplication::setActiveWindow(&window);
    // Must come before setFocus: the keyboard tests send keys to the focused window, so the window
    // has to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    start.setFocus();
}

void type(const char* text) {
    // Each char becomes one key click on the window that has the focus, so the text must be plain
    // ASCII and showActive must have run before. An empty text types nothing.
    for (; *text != '\0'; ++text)
        QTest::keyClick(QGuiApplication::focusWindow(), *text);
}

TEST_F(WindowsTest, AReplyIsWrittenAndSavedFromTheKeyboard) {
    iniciar(semente({exigencia(57, 1)}));
    sincronizar();
    // Opened after sincronizar(), which puts the requirement into the local database that this
    // reads.
    const db::Dataset lista = requirements::abrirExigencias(local(), kCerp);
    bool saved = false;
    TFResponderMensagem window(contexto(), kCerp, lista, [&saved] { saved = true; });
    showActive(window, *window.MDescricao);
    type("RG");
    // Tab leaves the memo for "Salvar" (no tab typed); Ctrl+Enter in the memo saves.
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), window.btSalvar);
    EXPECT_EQ(window.MDescricao->toPlainText(), u"RG"_s);
    window.MDescricao->setFocus();
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'|').toStdString();
    // Exactly one call: Ctrl+Enter neither misses the save nor does it twice.
    EXPECT_EQ(chamadas(u"responderExigencia"_s).size(), 1);
}

TEST_F(WindowsTest, ANewRequirementIsFilledAndSavedFromTheKeyboard) {
    iniciar(semente({}));
    bool saved = false;
    TFCadastrarExigencia window(contexto(), kCerp, [&saved] { saved = true; });
    showActive(window, *window.edValor);
    // The keypad's decimal key types the comma; leaving the field shows the amount in full.
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_2})
        ASSERT_TRUE(testkit::pressKey(key));
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Period, Qt::KeypadModifier));
    ASSERT_TRUE(testkit::pressKey(Qt::Key_5));
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), window.MDescricao);
    // The keys 1, 2, decimal and 5 give 12,5, and leaving the field completes it to 12,50.
    EXPECT_EQ(window.edValor->text(), u"12,50"_s);
    type("CPF");
    ASSERT_TRUE(testkit::pressKey(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier));
    EXPECT_TRUE(saved) << ui.messageTexts().join(u'|').toStdString();
    // The amount is handed over as the formatted text, not as a number.
    EXPECT_EQ(window.exigencia().valor, u"12,50"_s);
}

TEST_F(WindowsTest, AnEmptyReplyWarnsAndFocusesTheText) {
    iniciar(semente({exigencia(57, 1)}));
    sincronizar();
    const db::Dataset lista = requirements::abrirExigencias(local(), kCerp);
    TFResponderMensagem window(contexto(), kCerp, lista, {});
    window.show();
    QTest::mouseClick(window.btSalvar, Qt::LeftButton);
    EXPECT_EQ(ui.messageTexts(), QStringList{u"INFORME DESCRIÇÃO DA MENSAGEM!"_s});
    EXPECT_EQ(window.focusWidget(), window.MDescricao);
    // The empty text stops the reply before any call is made.
    EXPECT_TRUE(chamadas(u"responderExigencia"_s).isEmpty());
}

} // namespace
} // namespace requirements_test
