// The schema toolkit against a real embedded database: each operation on absent and present
// objects, its idempotence and its exact error or warning text.

#include "db/schema_toolkit.h"

#include "platform/interaction.h"
#include "platform/scripted_interaction.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::ScopedInteraction;
using platform::ScriptedInteraction;

// Reads the literal's bytes as UTF-8, so accented text such as "Não" arrives in the same form as
// the messages it is compared with. It also lets the case tables hold plain const char* fields.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Two related tables with a key, a foreign key and ordinary indices; a table without a key but
// with a unique constraint; a table to read values from; an empty table; a generator at 41.
const char* const kSetup[] = {
    "CREATE TABLE GRUPOS (ID_GRUPO INTEGER NOT NULL, CONSTRAINT PK_GRUPOS PRIMARY KEY (ID_GRUPO))",
    "CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(20), CIDADE VARCHAR(20), "
    "ID_GRUPO INTEGER, CONSTRAINT PK_CLIENTES PRIMARY KEY (ID), "
    "CONSTRAINT FK_CLIENTES_GRUPO FOREIGN KEY (ID_GRUPO) REFERENCES GRUPOS (ID_GRUPO))",
    "CREATE INDEX IX_CLIENTES_NOME ON CLIENTES (NOME)",
    "CREATE DESCENDING INDEX IX_CLIENTES_CIDADE ON CLIENTES (CIDADE)",
    "CREATE INDEX \"ix_clientes_nome_cidade\" ON CLIENTES (NOME, CIDADE)",
    "CREATE TABLE VENDAS (ID_VENDA INTEGER NOT NULL, LOJA SMALLINT NOT NULL, CODIGO VARCHAR(10), "
    "CONSTRAINT UK_VENDAS_CODIGO UNIQUE (CODIGO))",
    "CREATE TABLE VALORES (ID INTEGER, TEXTO VARCHAR(20), VALOR NUMERIC(18,2), "
    "MEDIDA DOUBLE PRECISION, NULO INTEGER)",
    "CREATE TABLE VAZIA (ID INTEGER, TEXTO VARCHAR(20))",
    "CREATE GENERATOR G_CLIENTES",
    "SET GENERATOR G_CLIENTES TO 41",
    "INSERT INTO GRUPOS VALUES (7)",
    "INSERT INTO CLIENTES (ID, NOME, CIDADE, ID_GRUPO) VALUES (1, 'ANA', NULL, 7)",
    "INSERT INTO VALORES VALUES (1, 'UM', 10.55, 0.25, NULL)",
    "INSERT INTO VALORES VALUES (2, 'DOIS', 20.25, 1.5, NULL)",
};

class SchemaToolkitTest : public testkit::EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        // The base class goes first because the loop below already works on the connection that
        // db() returns.
        EmbeddedDatabaseTest::SetUp();
        // The order of kSetup matters: GRUPOS must exist before the foreign key of CLIENTES refers
        // to it, the generator before it is set, and group 7 before the client row that names it.
        for (const char* sql : kSetup)
            db().execute(QString::fromUtf8(sql));
    }

    // Returns the first column of all rows. Each call starts a new transaction, so it sees only
    // what earlier operations have committed; a change left uncommitted elsewhere would not show
    // up here.
    QVariantList column(const QString& sql, const QVariantMap& params = {}) {
        db::Transaction transaction(db());
        QVariantList values;
        {
            // The inner block ends the statement's life before the commit, so no open cursor hangs
            // on a transaction that is being closed.
            db::Statement statement(transaction, sql);
            statement.bindAll(params);
            statement.execute();
            while (statement.next())
                values << statement.value(0);
        }
        transaction.commit();
        return values;
    }

    // No row gives an invalid QVariant. indexExists depends on that to mean "absent", while
    // toInt() and toString() turn it into 0 and an empty string.
    QVariant value(const QString& sql, const QVariantMap& params = {}) {
        const QVariantList values = column(sql, params);
        return values.isEmpty() ? QVariant() : values.front();
    }

    // Columns of the table in their stored order.
    QStringList fieldOrder(const QString& table) {
        QStringList names;
        for (const QVariant& v :
             column(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                   "RDB$RELATION_NAME = :T ORDER BY RDB$FIELD_POSITION"),
                    {{QStringLiteral("T"), table}}))
            names << v.toString().trimmed();
        // The server pads catalog names with blanks because these columns are of type CHAR;
        // without trimmed() above, no comparison with a plain name would match.
        return names;
    }

    // The attribute is pasted in as an SQL expression and must use the aliases: RF is the column's
    // own row and F its domain, where type and length live. Table and column are bound as values,
    // so they must match the stored spelling exactly, including case.
    QVariant fieldAttribute(const QString& attribute, const QString& table, const QString& field) {
        return value(QStringLiteral("SELECT ") + attribute +
                         QStringLiteral(" FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                                        "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
                                        "RF.RDB$RELATION_NAME = :T AND RF.RDB$FIELD_NAME = :C"),
                     {{QStringLiteral("T"), table}, {QStringLiteral("C"), field}});
    }

    // The catalog may hold null instead of 0 for an active index, hence the COALESCE. A name
    // without a row also ends as 0 through the invalid QVariant, so ask only about indices known
    // to exist.
    bool indexActive(const QString& index) {
        return value(QStringLiteral("SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES "
                                    "WHERE RDB$INDEX_NAME = :I"),
                     {{QStringLiteral("I"), index}})
                   .toInt() == 0;
    }

    // Selecting the constant 1 makes a found row always valid, whatever its columns hold. It works
    // for keys too, since the server names a key's index after its constraint when no other name
    // is given.
    bool indexExists(const QString& index) {
        return value(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :I"),
                     {{QStringLiteral("I"), index}})
            .isValid();
    }

    // A table without a primary key gives an empty string, which compares equal to QString().
    QString primaryKeyOf(const QString& table) {
        return value(QStringLiteral("SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS "
                                    "WHERE RDB$RELATION_NAME = :T AND "
                                    "RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                     {{QStringLiteral("T"), table}})
            .toString()
            .trimmed();
    }

    // The server's own text for a statement that fails, to compare wrapped messages exactly.
    QString serverError(const QString& sql) {
        // The statement is really executed, so it must be one that the server refuses. Callers run
        // it before the toolkit operation; since a refused statement changes nothing, the
        // operation then meets the same state and the same error.
        try {
            db().execute(sql);
        } catch (const db::Error& e) {
            return e.text();
        }
        // A statement that unexpectedly succeeds is recorded as a failure, but the test goes on
        // with an empty cause.
        ADD_FAILURE() << "expected a failure from " << sql.toStdString();
        return {};
    }

    // Declared before scoped_, which takes a reference to it. Members are destroyed in reverse
    // order, so the scope ends while the object it refers to still exists.
    ScriptedInteraction interaction_;
    ScopedInteraction scoped_{interaction_};
};

// --- Reading and executing ------------------------------------------------------------------

TEST_F(SchemaToolkitTest, ExecutarSqlCommitsEachStatementAndLetsErrorsThrough) {
    db::TGeral::ExecutarSQL(QStringLiteral("INSERT INTO GRUPOS VALUES (8)"), db());
    // Group 7 from the setup plus the new 8. The count is read in another transaction, so 2 proves
    // that ExecutarSQL committed.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GRUPOS")).toInt(), 2);

    // The duplicate key is refused and nothing of the statement stays.
    EXPECT_THROW(db::TGeral::ExecutarSQL(QStringLiteral("INSERT INTO GRUPOS VALUES (8)"), db()),
                 db::Error);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GRUPOS")).toInt(), 2);
}

// The setup leaves the generator at 41 and each call advances it by one before returning, so the
// first number is 42 and not 41.
TEST_F(SchemaToolkitTest, ProximoIdGivesConsecutiveNumbersAfterTheCurrentValue) {
    EXPECT_EQ(db::TGeral::ProximoId(QStringLiteral("G_CLIENTES"), db()), 42);
    EXPECT_EQ(db::TGeral::ProximoId(QStringLiteral("G_CLIENTES"), db()), 43);
}

TEST_F(SchemaToolkitTest, ProximoIdOnAnUnknownGeneratorFailsWithTheServersText) {
    try {
        db::TGeral::ProximoId(QStringLiteral("G_NENHUM"), db());
        FAIL() << "expected db::Error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("G_NENHUM"))) << e.text().toStdString();
    }
}

// One call of LerValor and its result. The expected value carries its type as well, since the loop
// compares both. prefixo is select-list text with its own trailing comma, and campoResultado names
// the column to read when that is not campo.
struct LerValorCase {
    const char* label;
    const char* tabela;
    const char* campo;
    char16_t tipo;
    const char* filtro;
    const char* prefixo;
    const char* campoResultado;
    QVariant expected;
};

TEST_F(SchemaToolkitTest, LerValorReadsTheFirstRowAsTheKindSays) {
    // Null and missing rows both give the kind's zero value, 0, 0.0 or an empty text, while an
    // unknown kind gives an invalid QVariant. In the prefix case the row with ID 2 yields DEZ = 2
    // * 10 = 20; reading campo instead would give 2, so the two columns can be told apart.
    const LerValorCase cases[] = {
        {"integer", "VALORES", "ID", u'I', "ID = 2", "", "", 2},
        {"text", "VALORES", "TEXTO", u'S', "ID = 2", "", "", s("DOIS")},
        {"ansi text", "VALORES", "TEXTO", u'A', "ID = 1", "", "", s("UM")},
        {"lower-case kind", "VALORES", "TEXTO", u's', "ID = 2", "", "", s("DOIS")},
        {"numeric as float", "VALORES", "VALOR", u'F', "ID = 1", "", "", 10.55},
        {"double as float", "VALORES", "MEDIDA", u'f', "ID = 2", "", "", 1.5},
        {"numeric as text", "VALORES", "VALOR", u'S', "ID = 2", "", "", s("20.25")},
        {"null integer", "VALORES", "NULO", u'I', "ID = 1", "", "", 0},
        {"null text", "VALORES", "NULO", u'S', "ID = 1", "", "", QString()},
        {"null float", "VALORES", "NULO", u'F', "ID = 1", "", "", 0.0},
        {"no rows, integer", "VAZIA", "ID", u'I', "", "", "", 0},
        {"no rows, text", "VAZIA", "TEXTO", u'A', "", "", "", QString()},
        {"no rows, float", "VAZIA", "ID", u'F', "", "", "", 0.0},
        {"filter with order", "VALORES", "TEXTO", u'S', "ID > 0 ORDER BY ID DESC", "", "",
         s("DOIS")},
        {"prefix and result column", "VALORES", "ID", u'I', "ID = 2", "ID * 10 AS DEZ, ", "DEZ",
         20},
        {"unknown kind", "VALORES", "ID", u'X', "", "", "", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QVariant got = db::TGeral::LerValor(s(c.tabela), s(c.campo), QChar(c.tipo), db(),
                                                  s(c.filtro), s(c.prefixo), s(c.campoResultado));
        // The type is checked separately because QVariant converts between numeric types when
        // comparing: an integer 2 and a double 2.0 would count as equal.
        EXPECT_EQ(got.metaType(), c.expected.metaType());
        EXPECT_EQ(got, c.expected) << got.toString().toStdString();
    }
}

TEST_F(SchemaToolkitTest, VersaoFirebirdIsTheEngineVersionBeforeTheFirstDot) {
    const QString engine =
        value(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM "
                             "RDB$DATABASE"))
            .toString();
    // An engine version such as "4.0.2" is cut to "4" and must give the number 4.
    EXPECT_EQ(db::TGeral::VersaoFirebird(db()), engine.section(u'.', 0, 0).toInt());
    // This bound keeps the comparison above honest: if the version could not be read, both sides
    // might be 0 and still agree.
    EXPECT_GE(db::TGeral::VersaoFirebird(db()), 3);
}

TEST_F(SchemaToolkitTest, DominioDoCampoNamesTheColumnsDomainOrNothing) {
    const QString domain =
        db::TGeral::DominioDoCampo(QStringLiteral("CLIENTES"), QStringLiteral("NOME"), db());
    // NOME was declared with a plain type, so the server made a domain for it and gave it a name
    // beginning with RDB$.
    EXPECT_TRUE(domain.startsWith(QStringLiteral("RDB$"))) << domain.toStdString();
    EXPECT_EQ(domain, domain.trimmed());
    // An unknown column or table is an ordinary answer here, an empty name, and not an error.
    EXPECT_EQ(db::TGeral::DominioDoCampo(QStringLiteral("CLIENTES"), QStringLiteral("IDADE"), db()),
              QString());
    EXPECT_EQ(db::TGeral::DominioDoCampo(QStringLiteral("NENHUMA"), QStringLiteral("NOME"), db()),
              QString());
}

// --- Existence checks ----------------------------------------------------------------------------

TEST_F(SchemaToolkitTest, ExistenceChecksCompareNamesExactly) {
    // The check is a stored call because the cases use functions with different parameters. The
    // lambdas capture by reference and run inside this test, while everything they refer to is
    // alive.
    struct Case {
        const char* label;
        std::function<bool()> check;
        bool expected;
    };
    // Unquoted names are stored in upper case, so "nome" is a different name from NOME. The case
    // with a quote holds text that could alter a condition if it were pasted into the SQL; the
    // answer must be false, without an error, because the whole text is compared as one name.
    const Case cases[] = {
        {"column present",
         [&] { return db::TGeral::CampoExisteDAC(s("NOME"), s("CLIENTES"), db()); }, true},
        {"column absent",
         [&] { return db::TGeral::CampoExisteDAC(s("IDADE"), s("CLIENTES"), db()); }, false},
        {"column of another table",
         [&] { return db::TGeral::CampoExisteDAC(s("CODIGO"), s("CLIENTES"), db()); }, false},
        {"column in lower case",
         [&] { return db::TGeral::CampoExisteDAC(s("nome"), s("CLIENTES"), db()); }, false},
        {"quote in the name",
         [&] { return db::TGeral::CampoExisteDAC(s("NOME' OR 'A'='A"), s("CLIENTES"), db()); },
         false},
        {"generator present", [&] { return db::TGeral::GeneratorExiste(s("G_CLIENTES"), db()); },
         true},
        {"generator absent", [&] { return db::TGeral::GeneratorExiste(s("G_NENHUM"), db()); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.check(), c.expected);
    }
    // GeneratorExiste also returns false when its query fails, but then it shows a warning. No
    // messages means that the false above is a real "absent".
    EXPECT_TRUE(interaction_.messages().isEmpty());
}

// --- Failures: the exact texts -----------------------------------------------------------------

// On a connection that was never attached every statement fails; the operation's own text
// wraps the cause.
TEST(SchemaToolkitFailureTest, RaisingOperationsWrapTheCauseInTheirText) {
    // No database is needed, so these tests do without the fixture. The names passed are valid
    // ones, which leaves the connection as the reason for failing.
    db::Connection closed;
    struct Case {
        const char* label;
        std::function<void()> run;
        const char* prefix;
    };
    // The prefixes are matched character by character, with \r as the line separator and the
    // differing labels "Mensagem", "Erro" and "MSG". A change to any of these texts in the toolkit
    // has to be made here too.
    const Case cases[] = {
        {"CampoExisteDAC", [&] { db::TGeral::CampoExisteDAC(s("NOME"), s("CLIENTES"), closed); },
         "Não foi possível verificar se o campo existe: NOME\rMétodo: GR.CampoExisteDAC\r"
         "Mensagem: "},
        {"CriarCampoDAC",
         [&] { db::TGeral::CriarCampoDAC(s("IDADE"), s("CLIENTES"), s("INTEGER"), closed); },
         "Não foi possível criar o campo: IDADE\rMétodo: GR.CriarCampoDAC\rMensagem: "},
        {"CriarChavePrimariaDAC",
         [&] {
             db::TGeral::CriarChavePrimariaDAC(s("VENDAS"), s("PK_VENDAS"), s("ID_VENDA"), closed,
                                               false);
         },
         "Não foi possível criar a chave primária: PK_VENDAS\rMétodo: GR.CriarChavePrimariaDAC\r"
         "Mensagem: "},
        {"RemoverIndiceDAC", [&] { db::TGeral::RemoverIndiceDAC(s("IX_CLIENTES_NOME"), closed); },
         "Não foi possível remover o índice: IX_CLIENTES_NOME\rMétodo: GR.RemoverIndiceDAC\r"
         "Mensagem: "},
        {"DefinirNotNull", [&] { db::TGeral::DefinirNotNull(s("NOME"), s("CLIENTES"), closed); },
         "Não foi possível definir not null: NOME\r\rErro: "},
        {"VersaoFirebird", [&] { db::TGeral::VersaoFirebird(closed); },
         "Não foi possível retornar a versão do Firebird!\r\rErro: "},
        {"CriarTabela", [&] { db::TGeral::CriarTabela(s("NOVA"), s("ID INTEGER"), closed); },
         "ERRO NA CRIAÇÃO DA TABELA: NOVA\r\rMSG: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.run();
            ADD_FAILURE() << "expected db::Error";
        } catch (const db::Error& e) {
            const QString prefix = s(c.prefix);
            EXPECT_TRUE(e.text().startsWith(prefix)) << e.text().toStdString();
            // startsWith would also accept a message that ends right after the prefix, so the
            // length shows that some cause follows. Its wording is left open here; the fixture
            // tests compare the full text with the server's.
            EXPECT_GT(e.text().size(), prefix.size()) << "the cause's text is missing";
        }
    }
}

// Unlike the operations above, these must not throw: the caller goes on after a single warning
// dialog.
TEST(SchemaToolkitFailureTest, WarningOperationsShowTheirTextAndReturn) {
    db::Connection closed;
    ScriptedInteraction interaction;
    ScopedInteraction scoped(interaction);
    struct Case {
        const char* label;
        std::function<void()> run;
        const char* prefix;
    };
    // GeneratorExiste has a result to give as well, and a failed check counts as "does not exist".
    const Case cases[] = {
        {"GeneratorExiste",
         [&] { EXPECT_FALSE(db::TGeral::GeneratorExiste(s("G_CLIENTES"), closed)); },
         "Erro na Verificação da Existência do Generator: G_CLIENTES\r\rMensagem: "},
        {"CriarGenerator", [&] { db::TGeral::CriarGenerator(s("G_NOVO"), 1, closed); },
         "Erro na Criação do Generator: G_NOVO\r\rMensagem: "},
        {"DesativarIndices", [&] { db::TGeral::DesativarIndices(s("CLIENTES"), closed); },
         "ERRO AO DESATIVAR ÍNDICES!\r\rERRO: "},
        {"AtivarIndices", [&] { db::TGeral::AtivarIndices(s("CLIENTES"), closed); },
         "ERRO AO ATIVAR ÍNDICES!\r\rERRO: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The interaction object is shared by all cases, so it is emptied first; otherwise the
        // count below would include warnings of earlier cases.
        interaction.clear();
        EXPECT_NO_THROW(c.run());
        // This has to be an ASSERT, because the next lines call front(), which needs a non-empty
        // list.
        ASSERT_EQ(interaction.messages().size(), 1);
        const QString text = interaction.messages().front().text;
        EXPECT_TRUE(text.startsWith(s(c.prefix))) << text.toStdString();
        EXPECT_GT(text.size(), s(c.prefix).size()) << "the cause's text is missing";
        EXPECT_EQ(interaction.messages().front().kind, platform::DialogKind::Warning);
    }
}

TEST(SchemaToolkitFailureTest, OperationsThatLetErrorsThroughThrowTheCauseAsItIs) {
    db::Connection closed;
    // The cases carry no labels, so a failure is reported by position: 0 is ExecutarSQL and 6 is
    // RemoverConstraint. Keep that in mind when inserting one.
    const std::function<void()> cases[] = {
        [&] { db::TGeral::ExecutarSQL(s("DELETE FROM GRUPOS"), closed); },
        [&] { db::TGeral::ProximoId(s("G_CLIENTES"), closed); },
        [&] { db::TGeral::LerValor(s("VALORES"), s("ID"), u'I', closed); },
        [&] { db::TGeral::DominioDoCampo(s("CLIENTES"), s("NOME"), closed); },
        [&] { db::TGeral::PosicionarCampo(s("CLIENTES"), s("NOME"), closed, 1); },
        [&] { db::TGeral::DefinirPadrao(s("CLIENTES"), s("NOME"), closed, s("'X'")); },
        [&] { db::TGeral::RemoverConstraint(s("CLIENTES"), s("FK_CLIENTES_GRUPO"), closed); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(cases[i](), db::Error);
    }
}

// Names written into DDL must be plain identifiers; anything else is refused before a statement
// runs, so no text can turn into SQL of its own.
TEST_F(SchemaToolkitTest, NamesThatAreNotPlainIdentifiersAreRefused) {
    // The names break the rule in different ways: a second statement after a semicolon, lower
    // case, a leading digit, a blank, a comment marker and a double quote.
    const char* const badNames[] = {
        "CLIENTES; DROP TABLE GRUPOS", "clientes", "", "1ABC", "NO ME", "NOME--", "A\"B"};
    for (const char* bad : badNames) {
        SCOPED_TRACE(bad);
        const QString name = s(bad);
        // The bad name takes a different place in each call, as table, column, key column, index
        // or generator, because every one of these ends up in the SQL text. The other arguments
        // are valid, so the refusal can only come from the bad one.
        const std::function<void()> raising[] = {
            [&] { db::TGeral::CriarCampoDAC(s("NOVO"), name, s("INTEGER"), db()); },
            [&] { db::TGeral::CriarCampoDAC(name, s("CLIENTES"), s("INTEGER"), db()); },
            [&] { db::TGeral::DefinirNotNull(s("NOME"), name, db()); },
            [&] { db::TGeral::DefinirPadrao(s("CLIENTES"), name, db(), s("'X'")); },
            [&] {
                db::TGeral::CriarChavePrimariaDAC(s("VENDAS"), s("PK_VENDAS"), name, db(), false);
            },
            [&] {
                db::TGeral::CriarChavePrimariaDAC(name, s("PK_VENDAS"), s("ID_VENDA"), db(), false);
            },
            [&] { db::TGeral::RemoverIndiceDAC(name, db()); },
            [&] { db::TGeral::RemoverConstraint(name, s("FK_CLIENTES_GRUPO"), db()); },
            [&] { db::TGeral::CriarTabela(name, s("ID INTEGER"), db()); },
            [&] { db::TGeral::ProximoId(name, db()); },
            [&] { db::TGeral::LerValor(name, s("ID"), u'I', db()); },
        };
        for (const auto& run : raising) {
            try {
                run();
                ADD_FAILURE() << "expected db::Error";
            } catch (const db::Error& e) {
                // contains() and not equality, because some operations put their own prefix before
                // this text. The name must appear unchanged between the quotes.
                EXPECT_TRUE(
                    e.text().contains(s("Nome inválido para o banco de dados: \"") + name + u'"'))
                    << e.text().toStdString();
            }
        }
        // CriarGenerator reports by warning and not by exception, so it stands outside the list
        // above. Clearing first makes the single message its own.
        interaction_.clear();
        db::TGeral::CriarGenerator(name, 1, db());
        ASSERT_EQ(interaction_.messages().size(), 1);
        EXPECT_TRUE(interaction_.messages().front().text.contains(
            s("Nome inválido para o banco de dados")));
    }
    // After all names the schema must be as the setup left it. That GRUPOS can still be counted
    // shows that the DROP TABLE inside the first name did not run.
    EXPECT_EQ(fieldOrder(s("CLIENTES")),
              QStringList({s("ID"), s("NOME"), s("CIDADE"), s("ID_GRUPO")}));
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM GRUPOS")).toInt(), 1);
    EXPECT_EQ(primaryKeyOf(s("VENDAS")), QString());
    EXPECT_TRUE(indexExists(s("IX_CLIENTES_NOME")));
}

// --- Changing the schema -------------------------------------------------------------------------

TEST_F(SchemaToolkitTest, CriarCampoDacAddsTheColumnWithDescriptionAndPosition) {
    // Positions count from 1, so 2 puts IDADE directly after ID. The description contains single
    // quotes to show that it reaches the catalog unchanged.
    db::TGeral::CriarCampoDAC(s("IDADE"), s("CLIENTES"), s("SMALLINT DEFAULT 0"), db(),
                              s("Idade do cliente, em anos: 'completos'"), 2);

    EXPECT_EQ(fieldOrder(s("CLIENTES")),
              QStringList({s("ID"), s("IDADE"), s("NOME"), s("CIDADE"), s("ID_GRUPO")}));
    // 7 is the catalog's code for SMALLINT, the type asked for above.
    EXPECT_EQ(fieldAttribute(s("F.RDB$FIELD_TYPE"), s("CLIENTES"), s("IDADE")).toInt(), 7);
    EXPECT_EQ(fieldAttribute(s("RF.RDB$DESCRIPTION"), s("CLIENTES"), s("IDADE")).toString(),
              s("Idade do cliente, em anos: 'completos'"));
    db().execute(s("INSERT INTO CLIENTES (ID) VALUES (2)"));
    EXPECT_EQ(value(s("SELECT IDADE FROM CLIENTES WHERE ID = 2")).toInt(), 0);
}

// Without a position the new column stays last, and without a description the catalog keeps null.
TEST_F(SchemaToolkitTest, CriarCampoDacWithoutOptionsAppendsTheColumn) {
    db::TGeral::CriarCampoDAC(s("OBS"), s("CLIENTES"), s("VARCHAR(40)"), db());
    EXPECT_EQ(fieldOrder(s("CLIENTES")).last(), s("OBS"));
    EXPECT_TRUE(fieldAttribute(s("RF.RDB$DESCRIPTION"), s("CLIENTES"), s("OBS")).isNull());
}

TEST_F(SchemaToolkitTest, CriarCampoDacLeavesAnExistingColumnOfAnotherTypeUntouched) {
    // The type, the description and the position all differ from what exists, so each check below
    // would notice if one of them were applied. Position 1, for instance, would move NOME ahead of
    // ID.
    db::TGeral::CriarCampoDAC(s("NOME"), s("CLIENTES"), s("INTEGER"), db(), s("outra descrição"),
                              1);

    EXPECT_EQ(fieldOrder(s("CLIENTES")),
              QStringList({s("ID"), s("NOME"), s("CIDADE"), s("ID_GRUPO")}));
    // 37 is the catalog's code for VARCHAR; together with the length of 20 it shows the column as
    // the setup declared it.
    EXPECT_EQ(fieldAttribute(s("F.RDB$FIELD_TYPE"), s("CLIENTES"), s("NOME")).toInt(), 37);
    EXPECT_EQ(fieldAttribute(s("F.RDB$CHARACTER_LENGTH"), s("CLIENTES"), s("NOME")).toInt(), 20);
    EXPECT_TRUE(fieldAttribute(s("RF.RDB$DESCRIPTION"), s("CLIENTES"), s("NOME")).isNull());
    EXPECT_TRUE(interaction_.messages().isEmpty());
}

TEST_F(SchemaToolkitTest, CriarCampoDacReportsAStatementTheServerRefuses) {
    // INTEIRO_GRANDE is neither a type nor a domain, so the server refuses the statement and IDADE
    // is not created. The toolkit therefore finds the column absent and tries the same change.
    const QString cause = serverError(s("ALTER TABLE CLIENTES ADD IDADE INTEIRO_GRANDE"));
    try {
        db::TGeral::CriarCampoDAC(s("IDADE"), s("CLIENTES"), s("INTEIRO_GRANDE"), db());
        FAIL() << "expected db::Error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.text(), s("Não foi possível criar o campo: IDADE\rMétodo: GR.CriarCampoDAC\r"
                              "Mensagem: ") +
                                cause);
    }
}

TEST_F(SchemaToolkitTest, PosicionarCampoMovesAnExistingColumnAndIgnoresAnAbsentOne) {
    // Position 1 is the first place; the other three columns keep their order and move back by
    // one.
    db::TGeral::PosicionarCampo(s("CLIENTES"), s("ID_GRUPO"), db(), 1);
    EXPECT_EQ(fieldOrder(s("CLIENTES")),
              QStringList({s("ID_GRUPO"), s("ID"), s("NOME"), s("CIDADE")}));
    // IDADE does not exist, so the call must return without an exception and leave the order
    // alone.
    db::TGeral::PosicionarCampo(s("CLIENTES"), s("IDADE"), db(), 1);
    EXPECT_EQ(fieldOrder(s("CLIENTES")).first(), s("ID_GRUPO"));
}

TEST_F(SchemaToolkitTest, DefinirNotNullMakesTheColumnRequiredAndCanRunAgain) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        db::TGeral::DefinirNotNull(s("NOME"), s("CLIENTES"), db());
        // The flag can sit on the column or on its domain, and COALESCE takes the first that is
        // set. The second run must neither fail nor clear it.
        EXPECT_EQ(fieldAttribute(s("COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG)"), s("CLIENTES"),
                                 s("NOME"))
                      .toInt(),
                  1);
    }
    // The insert leaves NOME out and the column has no default, so the server would have to store
    // null and refuses.
    EXPECT_THROW(db().execute(s("INSERT INTO CLIENTES (ID) VALUES (2)")), db::Error);
}

// The setup row has 'ANA' as NOME but null as CIDADE, which is why the previous test can succeed
// on one column and this one fails on the other.
TEST_F(SchemaToolkitTest, DefinirNotNullFailsOnAColumnHoldingNulls) {
    const QString cause = serverError(s("ALTER TABLE CLIENTES ALTER CIDADE SET NOT NULL"));
    try {
        db::TGeral::DefinirNotNull(s("CIDADE"), s("CLIENTES"), db());
        FAIL() << "expected db::Error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.text(), s("Não foi possível definir not null: CIDADE\r\rErro: ") + cause);
    }
    EXPECT_EQ(
        fieldAttribute(s("COALESCE(RF.RDB$NULL_FLAG, 0)"), s("CLIENTES"), s("CIDADE")).toInt(), 0);
}

TEST_F(SchemaToolkitTest, DefinirPadraoGivesNewRowsTheValue) {
    // The default is passed as SQL text, so a string must bring its own single quotes.
    db::TGeral::DefinirPadrao(s("CLIENTES"), s("CIDADE"), db(), s("'NITERÓI'"));
    db().execute(s("INSERT INTO CLIENTES (ID) VALUES (2)"));
    EXPECT_EQ(value(s("SELECT CIDADE FROM CLIENTES WHERE ID = 2")).toString(), s("NITERÓI"));
}

TEST_F(SchemaToolkitTest, CriarChavePrimariaDacCreatesTheKeyOnceAndRecreatesOnRequest) {
    // VENDAS has a unique constraint but no primary key. Its columns ID_VENDA and LOJA are
    // declared NOT NULL, as key columns must be.
    db::TGeral::CriarChavePrimariaDAC(s("VENDAS"), s("PK_VENDAS"), s("ID_VENDA"), db(), false);
    EXPECT_EQ(primaryKeyOf(s("VENDAS")), s("PK_VENDAS"));

    // Present: without the flag nothing changes; with it the key is dropped and added again.
    db::TGeral::CriarChavePrimariaDAC(s("VENDAS"), s("PK_VENDAS"), s("ID_VENDA"), db(), false);
    db::TGeral::CriarChavePrimariaDAC(s("VENDAS"), s("PK_VENDAS"), s("ID_VENDA, LOJA"), db(), true);
    EXPECT_EQ(primaryKeyOf(s("VENDAS")), s("PK_VENDAS"));
    // The name is the same before and after, so only the number of index segments shows that the
    // key was rebuilt: one for ID_VENDA alone, two for ID_VENDA with LOJA.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = 'PK_VENDAS'"))
                  .toInt(),
              2);
}

// The toolkit looks for the constraint by name. PK_CLIENTES_NOVA is absent, so it tries to add it,
// and the server refuses because a table can have only one primary key.
TEST_F(SchemaToolkitTest, CriarChavePrimariaDacFailsWhenTheTableHasAnotherKey) {
    const QString cause =
        serverError(s("ALTER TABLE CLIENTES ADD CONSTRAINT PK_CLIENTES_NOVA PRIMARY KEY (ID)"));
    try {
        db::TGeral::CriarChavePrimariaDAC(s("CLIENTES"), s("PK_CLIENTES_NOVA"), s("ID"), db(),
                                          false);
        FAIL() << "expected db::Error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.text(), s("Não foi possível criar a chave primária: PK_CLIENTES_NOVA\r"
                              "Método: GR.CriarChavePrimariaDAC\rMensagem: ") +
                                cause);
    }
    EXPECT_EQ(primaryKeyOf(s("CLIENTES")), s("PK_CLIENTES"));
}

TEST_F(SchemaToolkitTest, RemoverIndiceDacDropsAnIndexOnceAndReportsARefusal) {
    db::TGeral::RemoverIndiceDAC(s("IX_CLIENTES_NOME"), db());
    EXPECT_FALSE(indexExists(s("IX_CLIENTES_NOME")));
    // The index is already gone, so a second call finds nothing to do and stays silent.
    EXPECT_NO_THROW(db::TGeral::RemoverIndiceDAC(s("IX_CLIENTES_NOME"), db()));

    // The index of a key belongs to its constraint: the server refuses to drop it alone.
    const QString cause = serverError(s("DROP INDEX PK_CLIENTES"));
    try {
        db::TGeral::RemoverIndiceDAC(s("PK_CLIENTES"), db());
        FAIL() << "expected db::Error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.text(), s("Não foi possível remover o índice: PK_CLIENTES\r"
                              "Método: GR.RemoverIndiceDAC\rMensagem: ") +
                                cause);
    }
    EXPECT_TRUE(indexExists(s("PK_CLIENTES")));
}

TEST_F(SchemaToolkitTest, RemoverConstraintDropsAConstraintWhoseIndexExists) {
    db::TGeral::RemoverConstraint(s("CLIENTES"), s("FK_CLIENTES_GRUPO"), db());
    EXPECT_FALSE(indexExists(s("FK_CLIENTES_GRUPO")));
    // There is no group 99, only 7, so this insert can succeed only if the foreign key is really
    // gone and not just its index.
    db().execute(s("INSERT INTO CLIENTES (ID, ID_GRUPO) VALUES (2, 99)"));

    // With its index gone the constraint counts as absent, and the repeated call does nothing.
    EXPECT_NO_THROW(db::TGeral::RemoverConstraint(s("CLIENTES"), s("FK_CLIENTES_GRUPO"), db()));
}

TEST_F(SchemaToolkitTest, DesativarAndAtivarIndicesSwitchOnlyTheOrdinaryIndices) {
    db::TGeral::DesativarIndices(s("CLIENTES"), db());
    EXPECT_FALSE(indexActive(s("IX_CLIENTES_NOME")));
    EXPECT_FALSE(indexActive(s("IX_CLIENTES_CIDADE")));
    // This index was created with a quoted lower-case name. Its name must be quoted again when it
    // is altered, or the server would read it as upper case and not find it.
    EXPECT_FALSE(indexActive(s("ix_clientes_nome_cidade")));
    EXPECT_TRUE(indexActive(s("PK_CLIENTES")));
    EXPECT_TRUE(indexActive(s("FK_CLIENTES_GRUPO")));
    // PK_GRUPOS belongs to another table and checks that the operation stays within CLIENTES.
    EXPECT_TRUE(indexActive(s("PK_GRUPOS")));

    db::TGeral::AtivarIndices(s("CLIENTES"), db());
    for (const char* index : {"IX_CLIENTES_NOME", "IX_CLIENTES_CIDADE", "ix_clientes_nome_cidade",
                              "PK_CLIENTES", "FK_CLIENTES_GRUPO"}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(indexActive(s(index)));
    }
    // The server refuses to switch off a key's index, and that would have shown a warning. An
    // empty list therefore means that the key indices were left out, not tried and refused.
    EXPECT_TRUE(interaction_.messages().isEmpty());
}

TEST_F(SchemaToolkitTest, DesativarIndicesWarnsWhenTheServerRefusesAnIndex) {
    // A unique constraint's index is selected by the name rule, and the server keeps it active.
    const QString cause = serverError(s("ALTER INDEX UK_VENDAS_CODIGO INACTIVE"));
    db::TGeral::DesativarIndices(s("VENDAS"), db());
    // Comparing the whole list checks the number of warnings, exactly one, along with the text.
    EXPECT_EQ(interaction_.messageTexts(),
              QStringList({s("ERRO AO DESATIVAR ÍNDICES!\r\rERRO: ") + cause}));
    EXPECT_TRUE(indexActive(s("UK_VENDAS_CODIGO")));
}

TEST_F(SchemaToolkitTest, CriarGeneratorCreatesAtTheStartValueAndKeepsAnExistingValue) {
    db::TGeral::CriarGenerator(s("G_NOVO"), 0, db());
    // Starting at 0, the first number handed out is 1.
    EXPECT_EQ(db::TGeral::ProximoId(s("G_NOVO"), db()), 1);

    db::TGeral::CriarGenerator(s("G_CLIENTES"), 1, db());
    // The start value 1 is ignored for an existing generator: 41 goes on to 42, whereas a reset
    // would have given 2.
    EXPECT_EQ(db::TGeral::ProximoId(s("G_CLIENTES"), db()), 42);
    EXPECT_TRUE(interaction_.messages().isEmpty());
}

TEST_F(SchemaToolkitTest, CriarGeneratorWarnsWhenTheServerRefuses) {
    const QString cause = serverError(s("CREATE GENERATOR SELECT"));
    // SELECT has the form of a plain identifier and so passes the name check; it is the server
    // that refuses it, as a reserved word.
    db::TGeral::CriarGenerator(s("SELECT"), 1, db());
    EXPECT_EQ(interaction_.messageTexts(),
              QStringList({s("Erro na Criação do Generator: SELECT\r\rMensagem: ") + cause}));
}

TEST_F(SchemaToolkitTest, CriarTabelaCreatesOnceAndLeavesAnExistingTable) {
    // Several column definitions go in as one text, uneven blanks included, and must form the body
    // of the CREATE TABLE.
    const QString definitions = s("ID_LOG     INTEGER NOT NULL,TELA       VARCHAR(30)");
    db::TGeral::CriarTabela(s("REGISTRO"), definitions, db());
    EXPECT_EQ(fieldOrder(s("REGISTRO")), QStringList({s("ID_LOG"), s("TELA")}));

    // The same definitions for a table that exists must change nothing: CLIENTES keeps its four
    // columns and gains neither ID_LOG nor TELA.
    db::TGeral::CriarTabela(s("CLIENTES"), definitions, db());
    EXPECT_EQ(fieldOrder(s("CLIENTES")),
              QStringList({s("ID"), s("NOME"), s("CIDADE"), s("ID_GRUPO")}));
}

TEST_F(SchemaToolkitTest, CriarTabelaReportsDefinitionsTheServerRefuses) {
    // INTEIRO is not a known type, so NOVA is not created here and the toolkit's own attempt below
    // fails for the same reason.
    const QString cause = serverError(s("CREATE TABLE NOVA (ID INTEIRO) "));
    try {
        db::TGeral::CriarTabela(s("NOVA"), s("ID INTEIRO"), db());
        FAIL() << "expected db::Error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.text(), s("ERRO NA CRIAÇÃO DA TABELA: NOVA\r\rMSG: ") + cause);
    }
}

} // namespace
