/*
 * Runs LimparBancoDados, which empties a local database, against a real embedded Firebird file
 * with a fixed clock and scripted answers in place of a user. The fixture fills the tables, and
 * the tests then look at what was deleted, kept, restarted and said. On success the working tables
 * are empty and the parameters are back at their homologation values. For refusals a State is
 * taken before and compared after, so a reset that stops half-way shows up as a difference in a
 * count, parameter or generator.
 */
#include "central/addresses.h"
#include "db/error.h"
#include "db/local_schema.h"
#include "db/schema_toolkit.h"
#include "platform/clock.h"
#include "platform/scripted_interaction.h"
#include "platform/support_code.h"
#include "support/reset_database.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace {

const QByteArray kSecret("segredo-do-suporte");
// A fixed time makes the support code repeatable, since the code is worked out from the secret and
// the time.
const QDateTime kNow(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC);
const QString kQuestion =
    QStringLiteral("TODOS OS DADOS SERÃO EXCLUÍDOS DO BANCO DE DADOS!\r\rCONFIRMA?");
const central::CentralSettings kCentral{
    QStringLiteral("central.example"), QStringLiteral("homologacao.central.example"), {}, {}};

class Reset : public ::testing::Test {
protected:
    // The clock is set first so that everything after it sees kNow. The database file must exist
    // before the connection opens it, and fill needs the connection.
    void SetUp() override {
        platform::setClock([] { return kNow; });
        db::createLocalDatabase(testkit::embeddedParams(path()));
        local.setParams(testkit::embeddedParams(path()));
        local.connect();
        fill();
    }
    // The clock set in SetUp is not a member of the fixture, so it has to be given up explicitly
    // or the fixed time would reach later tests.
    void TearDown() override { platform::setClock({}); }

    QString path() const { return dir.filePath(QStringLiteral("SONDRELIA.FDB")); }
    // The code the guard should accept at this moment, made from the same secret the guard is
    // given.
    QString code() const { return platform::supportCode(kSecret, kNow); }

    // Working rows in every table the reset touches and in those it must leave alone.
    void fill() {
        // GEN_ID(..., 1) advances the generators as it inserts, leaving ID_PEDIDO at 2 and
        // ID_MENSAGEM and ID_LOG at 1. The parameters get values other than those the reset must
        // leave, such as 'P' where 'H' is expected; otherwise a reset that skipped them would
        // still pass.
        for (const char* sql :
             {"INSERT INTO PEDIDOS (ID_PEDIDO, ID_CERP) VALUES (GEN_ID(ID_PEDIDO, 1), 'a')",
              "INSERT INTO PEDIDOS (ID_PEDIDO, ID_CERP) VALUES (GEN_ID(ID_PEDIDO, 1), 'b')",
              "INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, DT_EXIGENCIA) "
              "VALUES (GEN_ID(ID_EXI_KELVO, 1), 7, 'a', CURRENT_DATE)",
              "INSERT INTO MENSAGENS (ID_MENSAGEM, ID_EXIGENCIA, ORDEM, CHAVE, DS_MENSAGEM, "
              "DT_MENSAGEM, HR_MENSAGEM, AUTOR) VALUES (GEN_ID(ID_MENSAGEM, 1), 7, 1, 'k', "
              "'texto', CURRENT_DATE, CURRENT_TIME, 'ANA')",
              "INSERT INTO MAQUINAS (NOME, SALVAR, LOGIN) VALUES ('ESTACAO-01', 'S', 'ANA')",
              "INSERT INTO LOG (ID_LOG, TELA, DESCRICAO) VALUES (GEN_ID(ID_LOG, 1), 'T', 'x')",
              "INSERT INTO TABELA_CUSTAS (ID_TABELA_CUSTAS, ID_TIPO_PEDIDO, DESCRICAO, "
              "EMOLUMENTOS, FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL) VALUES "
              "(GEN_ID(ID_TABELA_CUSTAS, 1), 1, 'C', 1, 1, 1, 1, 1, 1, 1, 7)",
              "UPDATE PARAMETROS SET AMBIENTE = 'P', URLWSDL = 'https://p/x', RTD = 'S', "
              "VERIFICADO = 'S'"})
            local.execute(QString::fromLatin1(sql));
    }

    // The table name is joined into the text because SQL cannot bind an identifier as a parameter.
    // The names come from literals in this fixture.
    int count(const char* table) {
        db::Transaction read(local);
        return db::scalar(read, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
            ->toInt();
    }
    QString parameter(const char* column) {
        db::Transaction read(local);
        return db::scalar(read, QStringLiteral("SELECT ") + QLatin1String(column) +
                                    QStringLiteral(" FROM PARAMETROS"))
            ->toString();
    }
    std::map<std::string, int> counts() {
        std::map<std::string, int> all;
        for (const char* table :
             {"PEDIDOS", "EXIGENCIAS", "MENSAGENS", "MAQUINAS", "LOG", "TABELA_CUSTAS"})
            all[table] = count(table);
        return all;
    }

    // What the reset may change, and the generators it restarts: all of it as it was after a
    // refusal.
    struct State {
        std::map<std::string, int> counts;
        QStringList parameters;
        int nextOrder = 0;
        int nextMessage = 0;
        // The defaulted comparison covers all four members, so a field added here is compared
        // without further work, but state() must fill it.
        bool operator==(const State&) const = default;
    };
    State state() {
        db::Transaction read(local);
        const auto generator = [&read](const char* name) {
            // A step of 0 reads the generator without moving it, so taking a snapshot does not
            // change what the next one sees. RDB$DATABASE serves as a table with exactly one row.
            // After fill, ID_PEDIDO reads 2.
            return db::scalar(read, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE")
                                        .arg(QLatin1String(name)))
                ->toInt();
        };
        // The guard's lines in LOG are not the reset's business.
        auto counted = counts();
        // The guard writes to LOG even when the reset is refused, so keeping this count would make
        // two snapshots differ for the wrong reason.
        counted.erase("LOG");
        QStringList parameters;
        for (const char* column : {"AMBIENTE", "URLWSDL", "RTD", "VERIFICADO"})
            parameters << parameter(column);
        return {counted, parameters, generator("ID_PEDIDO"), generator("ID_MENSAGEM")};
    }

    // The order of these members matters. They are built from the top down, and guard needs local
    // just as seam needs ui. They are destroyed in reverse, so the connection goes before the
    // folder that holds its database.
    testkit::TempDir dir;
    db::Connection local;
    const support::SupportCodeGuard guard{local, kSecret, QStringLiteral("ANA"),
                                          QStringLiteral("ESTACAO-01")};
    platform::ScriptedInteraction ui;
    platform::ScopedInteraction seam{ui};
};

TEST_F(Reset, EmptiesWorkingDataRestartsNumberingAndReturnsToHomologation) {
    ui.answerPasswords({code()});
    ui.answerQuestions({true});
    ASSERT_TRUE(support::LimparBancoDados(local, guard, kCentral));

    // LOG starts with one row from fill and is not emptied, which makes 2 with the code's line.
    // TABELA_CUSTAS keeps its row because it is not working data.
    EXPECT_EQ(counts(), (std::map<std::string, int>{{"PEDIDOS", 0},
                                                    {"EXIGENCIAS", 0},
                                                    {"MENSAGENS", 0},
                                                    {"MAQUINAS", 0},
                                                    {"LOG", 2}, // and the code's line
                                                    {"TABELA_CUSTAS", 1}}));
    // ProximoId advances the generator, so a result of 1 means it was set back to 0; without the
    // restart the next order would be 3.
    EXPECT_EQ(db::TGeral::ProximoId(QStringLiteral("ID_PEDIDO"), local), 1);
    EXPECT_EQ(db::TGeral::ProximoId(QStringLiteral("ID_MENSAGEM"), local), 1);
    EXPECT_EQ(db::TGeral::ProximoId(QStringLiteral("ID_LOG"), local), 3); // left going on
    EXPECT_EQ(parameter("AMBIENTE"), QStringLiteral("H"));
    EXPECT_EQ(parameter("URLWSDL"), central::homologationWsdlAddress(kCentral));
    EXPECT_EQ(parameter("RTD"), QStringLiteral("N"));
    EXPECT_EQ(parameter("VERIFICADO"), QStringLiteral("N"));
    // The whole list is compared, so an extra message, or the two in another order, also fails.
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{kQuestion, QStringLiteral("LIMPEZA EFETUADA COM SUCESSO!\r\rO SISTEMA "
                                                     "SERÁ ENCERRADO.")}));
    // value(0) gives an empty string when no text was shown, so the check fails cleanly instead of
    // reading past the list.
    EXPECT_EQ(ui.processingTexts().value(0), QStringLiteral("Aguarde..."));
    EXPECT_FALSE(ui.processingVisible());
}

TEST_F(Reset, WrongCodeOrNoLeavesEveryTableUntouched) {
    struct Case {
        const char* what;
        QString typed;
        bool confirm;
        int questions;
    } cases[] = {
        {"confirmation answered no", code(), false, 1},
        {"wrong code", code() == u"0000" ? QStringLiteral("1111") : QStringLiteral("0000"), true,
         0},
        {"cancelled prompt", QString(), true, 0},
        {"code of an hour ago", platform::supportCode(kSecret, kNow.addSecs(-3600)), true, 0},
    };
    // Taken once for all the cases, since none of them may change anything.
    const State before = state();
    for (const auto& c : cases) {
        // Drops the texts of the previous case, so the checks below see only this one's.
        ui.clear();
        ui.answerPasswords({c.typed});
        ui.answerQuestions({c.confirm});
        EXPECT_FALSE(support::LimparBancoDados(local, guard, kCentral)) << c.what;
        // Silent, also for a wrong code: at most the question.
        EXPECT_EQ(ui.messageTexts(), QStringList(c.questions, kQuestion)) << c.what;
        EXPECT_TRUE(state() == before) << c.what;
        EXPECT_TRUE(ui.processingTexts().isEmpty()) << c.what;
    }
}

// Whatever stops the reset, before its first delete or half-way, leaves every row, parameter and
// generator as it was: the checks come first, the statements run in one transaction.
TEST_F(Reset, AnyRefusalLeavesTheDatabaseAsItWas) {
    // Holds the second connection outside the lambda that opens it, so that it is still attached
    // while the reset runs.
    std::optional<db::Connection> other;
    const central::CentralSettings longAddress{{},
                                               QStringLiteral("homologacao.") + QString(300, u'h') +
                                                   QStringLiteral(".example"),
                                               {},
                                               {}};
    struct Case {
        const char* what;
        std::function<void()> arrange;
        central::CentralSettings central;
        QStringList messages; // besides the confirmation
        bool raises;
    } cases[] = {
        {"homologation address longer than URLWSDL holds", {}, longAddress, {}, true},
        {"another workstation attached",
         [&] {
             other.emplace(testkit::embeddedParams(path()));
             other->connect();
         },
         kCentral,
         {QStringLiteral("O SISTEMA DEVE SER FECHADO NAS OUTRAS MÁQUINAS!")},
         false},
        {"a workstation's row refusing its delete, after three deletes ran",
         [&] {
             // The exception made here is used again by the trigger of the next case, so these two
             // cases must stay in this order.
             local.execute(QStringLiteral("CREATE EXCEPTION RECUSADO 'recusado'"));
             local.execute(QStringLiteral("CREATE TRIGGER RECUSA_MAQUINAS FOR MAQUINAS BEFORE "
                                          "DELETE AS BEGIN EXCEPTION RECUSADO; END"));
         },
         kCentral,
         {},
         true},
        {"the parameters row refusing its change, after every delete and restart ran",
         [&] {
             // This trigger fires on the update of the parameters, when the deletes and the
             // generator restarts have run, so it tests that those are undone too.
             local.execute(QStringLiteral("CREATE TRIGGER RECUSA_PARAMETROS FOR PARAMETROS "
                                          "BEFORE UPDATE AS BEGIN EXCEPTION RECUSADO; END"));
         },
         kCentral,
         {},
         true},
    };
    for (auto& c : cases) {
        if (c.arrange)
            c.arrange();
        // Taken after the preparation, so the comparison covers the reset alone.
        const State before = state();
        ui.clear();
        ui.answerPasswords({code()});
        ui.answerQuestions({true});
        bool raised = false;
        try {
            // When the reset raises, this check is skipped and the catch takes over. Comparing
            // raised with c.raises then tells a refusal by return value from one by error.
            EXPECT_FALSE(support::LimparBancoDados(local, guard, c.central)) << c.what;
        } catch (const db::Error&) {
            raised = true;
        }
        EXPECT_EQ(raised, c.raises) << c.what;
        // Detaches the other workstation before the next case, which would otherwise be refused
        // for that reason and never reach its trigger.
        other.reset();
        EXPECT_TRUE(state() == before) << c.what;
        // The question comes first in all four cases, so these obstacles are met only after the
        // user has confirmed.
        EXPECT_EQ(ui.messageTexts(), QStringList{kQuestion} + c.messages) << c.what;
        EXPECT_FALSE(ui.processingVisible()) << c.what;
        // Left in place, this trigger would stop the next case at MAQUINAS, before the update of
        // the parameters it is meant to test. The last case's trigger can stay, as no case follows
        // it.
        if (std::string_view(c.what).starts_with("a workstation's row"))
            local.execute(QStringLiteral("DROP TRIGGER RECUSA_MAQUINAS"));
    }
}

} // namespace
