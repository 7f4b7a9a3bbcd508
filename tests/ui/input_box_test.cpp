/*
 * Tests the text and password input boxes in three layers: the conversion of dialog units to
 * pixels, the answers given to callers, and the placement of the controls. The answer tests go
 * through platform::TGeral, with a handler registered beforehand that checks the modal box, types
 * into it and ends it. The layout tests build a box directly and compare its geometry with units
 * taken from the box's own font. Both answer suites share the Ending cases and the key and button
 * actions.
 */
#include "case_name.h"
#include "ui_fixture.h"

#include "platform/dialogs.h"
#include "ui/dialog_units.h"
#include "ui/input_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

// One conversion: x is units * averageWidth / 4 and y is units * lineHeight / 8, each rounded to a
// whole pixel. With a width of 7 and a height of 13, 50 units give 87.5, so 88, across and 81.25,
// so 81, down.
struct UnitCase {
    int averageWidth;
    int lineHeight;
    int units;
    int x;
    int y;
};

class DialogUnitsArithmetic : public testing::TestWithParam<UnitCase> {};

TEST_P(DialogUnitsArithmetic, MultipliesThenDividesWithRounding) {
    const UnitCase& c = GetParam();
    const ui::DialogUnits units(c.averageWidth, c.lineHeight);
    EXPECT_EQ(units.x(c.units), c.x);
    EXPECT_EQ(units.y(c.units), c.y);
}

// The 66.5 case tells rounding halves up, which gives 67, from rounding halves to even, which
// would give 66.
INSTANTIATE_TEST_SUITE_P(Values, DialogUnitsArithmetic,
                         testing::Values(UnitCase{6, 13, 8, 12, 13},     // 13.0
                                         UnitCase{7, 13, 50, 88, 81},    // 87.5, 81.25
                                         UnitCase{7, 13, 38, 67, 62},    // 66.5, 61.75
                                         UnitCase{6, 13, 41, 62, 67},    // 61.5, 66.625
                                         UnitCase{7, 16, 180, 315, 360}, // exact
                                         UnitCase{5, 15, 63, 79, 118})); // 78.75, 118.125

// Throws on a wrong window, because the callers need a reference and could not go on without a
// box.
ui::InputBox& inputBox(QWidget& modal) {
    auto* box = qobject_cast<ui::InputBox*>(&modal);
    if (!box)
        throw std::logic_error("the modal window is not an input box");
    return *box;
}

// QRect::center() is in whole pixels, so a box cannot always sit exactly in the middle; one pixel
// off on each axis is accepted.
void expectCentred(const QWidget& box) {
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_LE(std::abs(box.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(box.geometry().center().y() - screen.center().y()), 1);
}

// The caption is a parameter because the text box says "Ok" and the password box "OK".
void expectButtons(const ui::InputBox& box, const QString& okCaption) {
    EXPECT_EQ(box.okButton()->text(), okCaption);
    EXPECT_EQ(box.cancelButton()->text(), u"Cancelar"_s);
    EXPECT_TRUE(box.okButton()->isDefault());
    for (const QPushButton* button : {box.okButton(), box.cancelButton()})
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
}

// How the person ends the box: typed keys, then a finishing key or a button.
struct Ending {
    const char* name;
    QString typed;
    // Runs after the typing and has to close the box, or the call that opened it would not return.
    std::function<void(ui::InputBox&)> finish;
    bool accepted;
};

// Keys are sent to the edit and not to the box, so the box has to react to an Enter or Escape that
// its edit receives.
const auto pressEnter = [](ui::InputBox& box) { QTest::keyClick(box.edit(), Qt::Key_Return); };
const auto pressEscape = [](ui::InputBox& box) { QTest::keyClick(box.edit(), Qt::Key_Escape); };
const auto clickOk = [](ui::InputBox& box) { box.okButton()->click(); };
const auto clickCancel = [](ui::InputBox& box) { box.cancelButton()->click(); };

class TextInput : public UiTest, public testing::WithParamInterface<Ending> {};

TEST_P(TextInput, StartsAllSelectedKeepsTheLimitAndAnswersByEnding) {
    const Ending& e = GetParam();
    // Registered before EntradaTexto, which returns only once the box has ended. The check of
    // driver.acted() afterwards proves that a modal window came up and this handler ran.
    driver.onNextModal([&](QWidget& modal) {
        ui::InputBox& box = inputBox(modal);
        EXPECT_EQ(box.windowTitle(), u"Serventia"_s);
        EXPECT_EQ(box.prompt()->text(), u"Código da serventia:"_s);
        EXPECT_EQ(box.edit()->selectedText(), u"antes"_s);
        EXPECT_EQ(box.edit()->maxLength(), 10);
        expectButtons(box, u"Ok"_s);
        // The old text is fully selected, so typing replaces it: "NOVO" gives "NOVO", not
        // "antesNOVO".
        QTest::keyClicks(box.edit(), e.typed);
        e.finish(box);
    });
    QString value = u"antes"_s;
    EXPECT_EQ(platform::TGeral::EntradaTexto(u"Serventia"_s, u"Código da serventia:"_s, 10, value),
              e.accepted);
    EXPECT_TRUE(driver.acted());
    // The limit cuts typed text at ten characters, so "0123456789ABC" is answered as "0123456789".
    // With nothing typed the initial text is the answer, and a cancelled box leaves the caller's
    // variable as it was.
    const QString typedValue = e.typed.isEmpty() ? u"antes"_s : e.typed.left(10);
    EXPECT_EQ(value, e.accepted ? typedValue : u"antes"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TextInput,
    testing::Values(Ending{"EnterUntouched", {}, pressEnter, true},
                    Ending{"EnterReplacesSelection", u"NOVO"_s, pressEnter, true},
                    Ending{"EnterBeyondLimit", u"0123456789ABC"_s, pressEnter, true},
                    Ending{"OkButton", u"12"_s, clickOk, true},
                    Ending{"Escape", u"NOVO"_s, pressEscape, false},
                    Ending{"CancelarButton", u"NOVO"_s, clickCancel, false}),
    CaseName());

class PasswordInput : public UiTest, public testing::WithParamInterface<Ending> {};

TEST_P(PasswordInput, HidesTheTextAndAnswersByEnding) {
    const Ending& e = GetParam();
    driver.onNextModal([&](QWidget& modal) {
        ui::InputBox& box = inputBox(modal);
        EXPECT_EQ(box.windowTitle(), u"Suporte"_s);
        EXPECT_EQ(box.edit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box.edit()->maxLength(), 255);
        // The mask character is decided by the style, so the edit's own style is asked, with the
        // edit passed along for styles that answer per widget.
        EXPECT_EQ(box.edit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                 box.edit()),
                  u'*');
        EXPECT_TRUE(box.edit()->text().isEmpty());
        expectButtons(box, u"OK"_s);
        QTest::keyClicks(box.edit(), e.typed);
        e.finish(box);
    });
    // Cancelling answers with an empty string. QString() also equals an empty string that is not
    // null, so the two are not told apart here.
    EXPECT_EQ(platform::TGeral::EntradaSenha(u"Suporte"_s, u"Senha:"_s),
              e.accepted ? e.typed : QString());
    EXPECT_TRUE(driver.acted());
}

INSTANTIATE_TEST_SUITE_P(Endings, PasswordInput,
                         testing::Values(Ending{"Enter", u"s3nh@"_s, pressEnter, true},
                                         Ending{"OkButton", u"s3nh@"_s, clickOk, true},
                                         Ending{"Escape", u"s3nh@"_s, pressEscape, false},
                                         Ending{"CancelarButton", u"s3nh@"_s, clickCancel, false}),
                         CaseName());

struct PromptCase {
    const char* name;
    QString prompt;
    bool wraps;
};

class InputBoxLayout : public testing::TestWithParam<PromptCase> {};

TEST_P(InputBoxLayout, TextBoxFlowsFromThePromptInArialUnits) {
    const auto box = ui::InputBox::forText(u"Caption"_s, GetParam().prompt, 20, u"valor"_s);
    EXPECT_EQ(box->font().family(), u"Arial"_s);
    const ui::DialogUnits u = ui::DialogUnits::of(box->font());
    const QRect label = box->prompt()->geometry();
    const QRect edit = box->edit()->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(u.x(8), u.y(8)));
    EXPECT_LE(label.width(), u.x(164));
    const int lineHeight = box->prompt()->fontMetrics().height();
    // A prompt counts as wrapped when its label takes the full 164 units and is at least two lines
    // high. The comparison works both ways, so the short prompt must not meet both conditions.
    EXPECT_EQ(label.width() == u.x(164) && label.height() >= 2 * lineHeight, GetParam().wraps);
    EXPECT_GE(label.height(), lineHeight);
    // The edit starts 3 pixels below the label's actual bottom, so a wrapped prompt pushes the
    // edit, the buttons and the box's lower edge down. The edit's height is taken from itself and
    // so is not checked.
    EXPECT_EQ(edit, QRect(u.x(8), label.y() + label.height() + 3, u.x(164), edit.height()));
    const int buttonTop = edit.y() + edit.height() + 15;
    // Across, the buttons are centred: 38 units, a button of 50, a gap of 4, a button of 50 and 38
    // again make the box's 180.
    EXPECT_EQ(box->okButton()->geometry(), QRect(u.x(38), buttonTop, u.x(50), u.y(14)));
    EXPECT_EQ(box->cancelButton()->geometry(), QRect(u.x(92), buttonTop, u.x(50), u.y(14)));
    EXPECT_EQ(box->size(), QSize(u.x(180), buttonTop + u.y(14) + 13));
    expectCentred(*box);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, InputBoxLayout,
    testing::Values(PromptCase{"Short", u"Código:"_s, false},
                    PromptCase{"Wrapping",
                               u"INFORME O NOVO CÓDIGO DA SERVENTIA, COMO CONSTA NO CADASTRO "
                               u"DA CORREGEDORIA GERAL DA JUSTIÇA DO ESTADO:"_s,
                               true}),
    CaseName());

// Unlike the text box, nothing here flows from the prompt's height: the edit stays at 19 units and
// the buttons at 41. The height of 63 is 41 plus the buttons' 14 and a margin of 8.
TEST(InputBoxLayoutFixed, PasswordBoxSitsOnItsUnits) {
    const auto box = ui::InputBox::forPassword(u"Caption"_s, u"Senha de suporte:"_s);
    EXPECT_EQ(box->font().family(), u"Arial"_s);
    const ui::DialogUnits u = ui::DialogUnits::of(box->font());
    EXPECT_EQ(box->prompt()->geometry(), QRect(QPoint(u.x(8), u.y(8)), box->prompt()->sizeHint()));
    EXPECT_EQ(box->edit()->geometry().topLeft(), QPoint(u.x(8), u.y(19)));
    EXPECT_EQ(box->edit()->width(), u.x(164));
    EXPECT_EQ(box->okButton()->geometry(), QRect(u.x(38), u.y(41), u.x(50), u.y(14)));
    EXPECT_EQ(box->cancelButton()->geometry(), QRect(u.x(92), u.y(41), u.x(50), u.y(14)));
    EXPECT_EQ(box->size(), QSize(u.x(180), u.y(63)));
    expectCentred(*box);
}

} // namespace
