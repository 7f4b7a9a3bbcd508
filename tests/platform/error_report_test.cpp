/*
 * Checks how a failure becomes a warning on screen and how the processing window is taken down
 * again. errorMessage builds the text, guarded runs an action and shows that text when it throws,
 * and ProcessingShown ties the window to a scope. The fixture's scripted interaction records the
 * messages and processing texts that the tests compare.
 */
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/processing_shown.h"
#include "platform/scripted_interaction.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

class ErrorReport : public testing::Test {
protected:
    platform::ScriptedInteraction ui;
    // Needs ui already built, and must be gone before ui is destroyed; the order of the two
    // members gives both.
    platform::ScopedInteraction scope{ui};
};

TEST_F(ErrorReport, HeadingThenErrorText) {
    struct Case {
        QString heading;
        QString expected;
    };
    // With an empty heading the text starts at "ERRO: ", without the two carriage returns that
    // otherwise set it apart.
    const Case cases[] = {
        {{}, u"ERRO: SEM CONEXÃO"_s},
        {u"NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!"_s,
         u"NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\r\rERRO: SEM CONEXÃO"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::errorMessage(c.heading, u"SEM CONEXÃO"_s), c.expected);
        // Our errors give their own text; any other exception its what().
        EXPECT_EQ(platform::errorMessage(
                      c.heading, platform::Error(platform::ErrorKind::Input, u"SEM CONEXÃO"_s)),
                  c.expected);
        // The accented letter makes this a check of how the bytes of what() are decoded too.
        EXPECT_EQ(platform::errorMessage(c.heading, std::runtime_error("SEM CONEXÃO")), c.expected);
    }
}

TEST_F(ErrorReport, GuardedShowsOneWarningOnlyWhenTheActionFails) {
    // An action that returns normally gives true and leaves the record empty, so the single
    // message counted below can come only from the second call.
    EXPECT_TRUE(platform::guarded(u"CABEÇALHO"_s, [] {}));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(platform::guarded(u"CABEÇALHO"_s, [] {
        throw platform::Error(platform::ErrorKind::Database, u"TABELA AUSENTE"_s);
    }));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().kind, platform::DialogKind::Warning);
    EXPECT_EQ(ui.messages().first().text, u"CABEÇALHO\r\rERRO: TABELA AUSENTE"_s);
}

TEST_F(ErrorReport, ProcessingWindowHiddenHoweverTheScopeEnds) {
    {
        const platform::ProcessingShown processing(u"Aguarde..."_s);
        EXPECT_TRUE(ui.processingVisible());
    }
    EXPECT_FALSE(ui.processingVisible());
    try {
        const platform::ProcessingShown processing(u"Conectando..."_s);
        // Unwinding destroys the scope object before the handler is entered, so the window must
        // already be hidden there.
        throw std::runtime_error("falhou");
    } catch (const std::runtime_error&) {
        EXPECT_FALSE(ui.processingVisible());
    }
    // A scope whose steps show their own progress hides what the last step showed.
    {
        // Built without a text it shows nothing itself; its destructor still hides what
        // Processando puts up.
        const platform::ProcessingShown processing;
        EXPECT_FALSE(ui.processingVisible());
        platform::TGeral::Processando(true, u"AGUARDE: 1/1"_s);
    }
    EXPECT_FALSE(ui.processingVisible());
    // Hiding adds no entry, nor does the scope without a text: three texts were shown, three are
    // recorded.
    EXPECT_EQ(ui.processingTexts(),
              (QStringList{u"Aguarde..."_s, u"Conectando..."_s, u"AGUARDE: 1/1"_s}));
}

} // namespace
