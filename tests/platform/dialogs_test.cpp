/*
 * Drives the static dialog functions of platform::TGeral with no user present: the fixture
 * installs a scripted interaction that hands out queued answers and records messages and the state
 * of the processing window. A test queues its answers first, calls the function, then compares the
 * result and the record.
 */
#include "platform/dialogs.h"
#include "platform/scripted_interaction.h"

#include <gtest/gtest.h>

namespace {

using platform::DialogKind;

class Dialogs : public testing::Test {
protected:
    platform::ScriptedInteraction ui;
    // Built from ui, so it stays declared after it: members are built in this order and destroyed
    // in reverse, which keeps ui alive as long as the scope.
    platform::ScopedInteraction scope{ui};
};

TEST_F(Dialogs, PerguntaAppendsQuestionMarkOnce) {
    // Used up in call order: true for the first question, false for the second.
    ui.answerQuestions({true, false});
    EXPECT_TRUE(platform::TGeral::Pergunta(QStringLiteral("CONFIRMA A ATUALIZAÇÃO")));
    EXPECT_FALSE(platform::TGeral::Pergunta(QStringLiteral("DESEJA SAIR?")));
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("CONFIRMA A ATUALIZAÇÃO?"),
                                              QStringLiteral("DESEJA SAIR?")}));
    EXPECT_EQ(ui.messages().first().kind, DialogKind::Confirmation);
}

TEST_F(Dialogs, AvisoHidesTheProcessingWindowFirst) {
    platform::TGeral::Processando(true, QStringLiteral("Aguarde..."));
    EXPECT_TRUE(ui.processingVisible());
    platform::TGeral::Aviso(QStringLiteral("NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\r\rERRO: x"));
    EXPECT_FALSE(ui.processingVisible());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().kind, DialogKind::Warning);
    EXPECT_EQ(ui.messages().first().text,
              QStringLiteral("NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\r\rERRO: x"));
}

TEST_F(Dialogs, CancelledInputsLeaveValueAndGiveEmptyPassword) {
    QString value = QStringLiteral("antes");
    // No answer is queued at this point, which counts as a cancel.
    EXPECT_FALSE(
        platform::TGeral::EntradaTexto(QStringLiteral("C"), QStringLiteral("P"), 10, value));
    EXPECT_EQ(value, QStringLiteral("antes"));
    EXPECT_EQ(platform::TGeral::EntradaSenha(QStringLiteral("C"), QStringLiteral("P")), QString());

    // Thirteen characters against a limit of 10: the answer is cut to its first ten, not refused.
    ui.answerTextInputs({QStringLiteral("0123456789ABC")});
    EXPECT_TRUE(
        platform::TGeral::EntradaTexto(QStringLiteral("C"), QStringLiteral("P"), 10, value));
    EXPECT_EQ(value, QStringLiteral("0123456789"));
}

} // namespace
