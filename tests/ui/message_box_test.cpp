/*
 * Opens the message boxes of platform::TGeral with real Qt widgets and checks their look, their
 * text and the answer they give back. A box blocks its caller in an event loop of its own, so each
 * test first hands the driver an action and only then makes the call. The action runs inside that
 * loop, where it inspects or answers the box, and the values it captured are checked after the
 * call returns. Tables of cases cover the button sets and the ways to answer a question.
 */
#include "case_name.h"
#include "ui_fixture.h"

#include "platform/dialogs.h"
#include "ui/processing_window.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

using platform::DialogButton;
using platform::DialogKind;

// Sorted so that the comparison does not depend on the order in which the box lists its buttons.
// The sort goes by character code: "&Sim" comes before "A&juda", which comes before "OK".
QStringList captions(const QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// The caption must match exactly, with its "&" shortcut mark. The box keeps ownership of the
// button, and null means that no button has this caption.
QAbstractButton* buttonCaptioned(const QMessageBox& box, const QString& caption) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

struct BoxCase {
    const char* name;
    DialogKind kind;
    QList<DialogButton> buttons;
    QMessageBox::Icon icon;
    QStringList captions; // sorted
    // Left empty where the case makes no check on the default button.
    QString defaultCaption;
    QString pressCaption;
    DialogButton pressed;
};

class MessageBoxCases : public UiTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxCases, ShowsKindButtonsAndDefaultAndReturnsThePressedButton) {
    const BoxCase& c = GetParam();
    // Set before the call below, which returns only when the box closes. Capturing by reference
    // works because the box closes within this test.
    driver.onNextModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        // A failed ASSERT leaves only this lambda, not the test. The driver then rejects the box
        // that is still open, so the call below returns.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("KELVO SONDRELIA"));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(captions(*box), c.captions);
        if (!c.defaultCaption.isEmpty()) {
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->defaultButton()->text(), c.defaultCaption);
        }
        QAbstractButton* press = buttonCaptioned(*box, c.pressCaption);
        ASSERT_NE(press, nullptr);
        press->click();
    });
    EXPECT_EQ(platform::TGeral::MensagemDlg(QStringLiteral("TEXTO"), c.kind, c.buttons), c.pressed);
    // Without this, an action that never ran would take all its checks with it unnoticed.
    EXPECT_TRUE(driver.acted());
}

// Several cases press a button other than the default, so returning the default would not pass:
// YesNo defaults to "&Sim" but presses "&Não". OkIsDefaultOverYes lists Ok last, to show that the
// default does not follow the order of the list.
INSTANTIATE_TEST_SUITE_P(
    Sets, MessageBoxCases,
    testing::Values(BoxCase{"WarningOk",
                            DialogKind::Warning,
                            {DialogButton::Ok},
                            QMessageBox::Warning,
                            {u"OK"_s},
                            u"OK"_s,
                            u"OK"_s,
                            DialogButton::Ok},
                    BoxCase{"YesNo",
                            DialogKind::Confirmation,
                            {DialogButton::Yes, DialogButton::No},
                            QMessageBox::Question,
                            {u"&Não"_s, u"&Sim"_s},
                            u"&Sim"_s,
                            u"&Não"_s,
                            DialogButton::No},
                    BoxCase{"OkIsDefaultOverYes",
                            DialogKind::Confirmation,
                            {DialogButton::Yes, DialogButton::No, DialogButton::Cancel,
                             DialogButton::Ok},
                            QMessageBox::Question,
                            {u"&Cancelar"_s, u"&Não"_s, u"&Sim"_s, u"OK"_s},
                            u"OK"_s,
                            u"&Cancelar"_s,
                            DialogButton::Cancel},
                    BoxCase{"AllTheOthers",
                            DialogKind::Warning,
                            {DialogButton::Abort, DialogButton::Retry, DialogButton::Ignore,
                             DialogButton::All, DialogButton::Help},
                            QMessageBox::Warning,
                            {u"&Abortar"_s, u"&Ignorar"_s, u"&Repetir"_s, u"&Todos"_s, u"A&juda"_s},
                            {},
                            u"&Todos"_s,
                            DialogButton::All},
                    BoxCase{"HelpWithoutDefault",
                            DialogKind::Warning,
                            {DialogButton::Retry, DialogButton::Help},
                            QMessageBox::Warning,
                            {u"&Repetir"_s, u"A&juda"_s},
                            {},
                            u"A&juda"_s,
                            DialogButton::Help}),
    CaseName());

TEST_F(UiTest, MessageParagraphsAreShownAsParagraphsAndNeverAsMarkup) {
    QString shown;
    // Starts at a value other than the expected one, so the last check fails if the action did not
    // run.
    Qt::TextFormat format = Qt::AutoText;
    // Only reads the box and leaves it open; the driver's reject then lets Aviso return.
    driver.onNextModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        format = box->textFormat();
    });
    platform::TGeral::Aviso(
        QStringLiteral("NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\r\rERRO: <b>x</b>\r\n"));
    // Each lone "\r" became one line feed, and the pair "\r\n" became one and not two. The tags
    // stay in the text as typed.
    EXPECT_EQ(shown, QStringLiteral("NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\n\nERRO: <b>x</b>\n"));
    EXPECT_EQ(format, Qt::PlainText);
}

struct AnswerCase {
    const char* name;
    std::function<void(QMessageBox&)> answer;
    bool expected;
};

class PerguntaAnswers : public UiTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(PerguntaAnswers, IsTrueOnlyForSim) {
    QString shown;
    driver.onNextModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        GetParam().answer(*box);
    });
    // The caller passes the question without its mark, and the box shows it with "?" added.
    EXPECT_EQ(platform::TGeral::Pergunta(QStringLiteral("CONFIRMA A ATUALIZAÇÃO")),
              GetParam().expected);
    EXPECT_EQ(shown, QStringLiteral("CONFIRMA A ATUALIZAÇÃO?"));
}

// The two keys go to the box itself and not to a button: Return must count as Sim, and Escape as a
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Answers, PerguntaAnswers,
    testing::Values(
        AnswerCase{"Sim", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, true},
        AnswerCase{"Nao", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, false},
        AnswerCase{"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, true},
        AnswerCase{"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, false}),
    CaseName());

TEST_F(UiTest, AvisoRemovesTheProcessingWindowBeforeTheBoxAppears) {
    platform::TGeral::Processando(true, QStringLiteral("Aguarde..."));
    // Makes sure that there is a window to remove, or the test would prove nothing.
    ASSERT_NE(TFProcessando::find(), nullptr);
    // Starts true, so the test fails if the action never looks.
    bool processingOpen = true;
    driver.onNextModal([&](QWidget&) {
        processingOpen = false;
        // This list also holds hidden windows, so the processing window must be destroyed by now;
        // hiding it would not be enough.
        for (const QWidget* window : QApplication::topLevelWidgets())
            processingOpen |= window->objectName() == u"FProcessando";
    });
    platform::TGeral::Aviso(QStringLiteral("PEDIDOS IMPORTADOS COM SUCESSO!"));
    EXPECT_TRUE(driver.acted());
    EXPECT_FALSE(processingOpen);
    EXPECT_FALSE(qt.processingVisible());
}

TEST_F(UiTest, AShortMessageLeavesRoomForTheWholeCaption) {
    int width = 0;
    // The width is read while the box is on screen, after its layout has settled.
    driver.onNextModal([&](QWidget& modal) { width = modal.width(); });
    platform::TGeral::Aviso(u"OK."_s);
    // Measured in bold, which is usually wider than the plain font, so the bound leaves room for a
    // bold title.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    // The caption, the title bar's icon and three buttons of about 30 pixels.
    EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(u"KELVO SONDRELIA"_s) + 120);
}

} // namespace
