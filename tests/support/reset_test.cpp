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

namespace {

const QByteArray kSecret("segredo-do-suporte");
const QDateTime kNow(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC);
const QString kQuestion =
    QStringLiteral("TODOS OS DADOS SERÃO EXCLUÍDOS DO BANCO DE DADOS!\r\rCONFIRMA?");
const central::CentralSettings kCentral{
    QStringLiteral("central.example"), QStringLiteral("homologacao.central.example"), {}, {}};

class Reset : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setClock([] { return kNow; });
        db::createLocalDatabase(testkit::embeddedParams(path()));
        local.setParams(testkit::embeddedParams(path()));
        local.connect();
        fill();
    }
    void TearDown() override { platform::setClock({}); }

    QString path() const { return dir.filePath(QStringLiteral("SONDRELIA.FDB")); }
    QString code() const { return platform::supportCode(kSecret, kNow); }

    // Working rows in every table the reset touches and in those it must leave alone.
    void fill() {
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

    testkit::TempDir dir;
    db::Connection local;
    platform::ScriptedInteraction ui;
    platform::ScopedInteraction seam{ui};
};

TEST_F(Reset, EmptiesWorkingDataRestartsNumberingAndReturnsToHomologation) {
    ui.answerPasswords({code()});
    ui.answerQuestions({true});
    ASSERT_TRUE(support::LimparBancoDados(local, kSecret, kCentral));

    EXPECT_EQ(counts(), (std::map<std::string, int>{{"PEDIDOS", 0},
                                                    {"EXIGENCIAS", 0},
                                                    {"MENSAGENS", 0},
                                                    {"MAQUINAS", 0},
                                                    {"LOG", 1},
                                                    {"TABELA_CUSTAS", 1}}));
    EXPECT_EQ(TGeral::ProximoId(QStringLiteral("ID_PEDIDO"), local), 1);
    EXPECT_EQ(TGeral::ProximoId(QStringLiteral("ID_MENSAGEM"), local), 1);
    EXPECT_EQ(TGeral::ProximoId(QStringLiteral("ID_LOG"), local), 2); // left as it was
    EXPECT_EQ(parameter("AMBIENTE"), QStringLiteral("H"));
    EXPECT_EQ(parameter("URLWSDL"), central::homologationWsdlAddress(kCentral));
    EXPECT_EQ(parameter("RTD"), QStringLiteral("N"));
    EXPECT_EQ(parameter("VERIFICADO"), QStringLiteral("N"));
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{kQuestion, QStringLiteral("LIMPEZA EFETUADA COM SUCESSO!\r\rO SISTEMA "
                                                     "SERÁ ENCERRADO.")}));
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
    const auto before = counts();
    for (const auto& c : cases) {
        ui.clear();
        ui.answerPasswords({c.typed});
        ui.answerQuestions({c.confirm});
        EXPECT_FALSE(support::LimparBancoDados(local, kSecret, kCentral)) << c.what;
        // Silent, also for a wrong code: at most the question.
        EXPECT_EQ(ui.messageTexts(), QStringList(c.questions, kQuestion)) << c.what;
        EXPECT_EQ(counts(), before) << c.what;
        EXPECT_EQ(parameter("AMBIENTE"), QStringLiteral("P")) << c.what;
        EXPECT_TRUE(ui.processingTexts().isEmpty()) << c.what;
    }
}

TEST_F(Reset, FailingStatementKeepsTheEarlierOnesCommitted) {
    // Another workstation holds a change to a MAQUINAS row: the fourth statement fails.
    db::Connection other(testkit::embeddedParams(path()));
    other.connect();
    db::Transaction holding(other);
    db::Statement(holding, QStringLiteral("UPDATE MAQUINAS SET LOGIN = 'BRUNO'")).execute();

    ui.answerPasswords({code()});
    ui.answerQuestions({true});
    EXPECT_THROW(support::LimparBancoDados(local, kSecret, kCentral), db::Error);
    holding.rollback();

    EXPECT_EQ(count("EXIGENCIAS"), 0);
    EXPECT_EQ(count("MENSAGENS"), 0);
    EXPECT_EQ(count("PEDIDOS"), 0);
    EXPECT_EQ(count("MAQUINAS"), 1);
    EXPECT_EQ(TGeral::ProximoId(QStringLiteral("ID_PEDIDO"), local), 3); // not restarted
    EXPECT_EQ(parameter("AMBIENTE"), QStringLiteral("P"));
    EXPECT_FALSE(ui.processingVisible());
    EXPECT_EQ(ui.messageTexts(), QStringList{kQuestion}); // the caller shows the error
}

} // namespace
