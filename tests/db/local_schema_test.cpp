// A new local database read back from the system tables and compared with the schema it must
// have at version 12; its parameters row; the refusal to overwrite; the data rules the schema
// carries (no foreign key, duplicates allowed, defaults of the fee table).

#include "db/local_adjustments.h"
#include "db/local_schema.h"
#include "db/sql_script.h"

#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <map>
#include <optional>

namespace {

// Builds the string from UTF-8, so the accented Portuguese texts below compare correctly.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each column as "NAME TYPE[ DEFAULT x][ NOT NULL]", in stored order. Text columns are
// ISO8859_1; any other character set shows as " CHARACTER SET <id>" and fails the comparison.
const std::map<QString, QStringList> kExpectedColumns = {
    {s("PEDIDOS"),
     {s("ID_PEDIDO INTEGER NOT NULL"),
      s("ID_ATO INTEGER"),
      s("CD_ORIGEM VARCHAR(10)"),
      s("DS_BAIRRO VARCHAR(40)"),
      s("DS_COMPLEMENTO_A VARCHAR(20)"),
      s("DS_COMPLEMENTO_B VARCHAR(20)"),
      s("DS_LOGRADOURO VARCHAR(80)"),
      s("DS_OBS_ATO VARCHAR(100)"),
      s("DS_PD_DS_TIPO_DOC_EXT VARCHAR(30)"),
      s("DS_PD_DS_TIPO_PEDIDO_EXT VARCHAR(60)"),
      s("DS_PD_FINALIDADE_EXT VARCHAR(60)"),
      s("DS_PD_STATUS_PEDIDO_EXT VARCHAR(30)"),
      s("DS_PD_TIPO_ATO_EXT VARCHAR(20)"),
      s("DS_REQUERENTE VARCHAR(100)"),
      s("DT_ATO DATE"),
      s("HR_ATO TIME"),
      s("DT_PEDIDO DATE"),
      s("HR_PEDIDO TIME"),
      s("DT_SLA DATE"),
      s("HR_SLA TIME"),
      s("DT_STATUS DATE"),
      s("HR_STATUS TIME"),
      s("DT_SINCRONIA DATE"),
      s("HR_SINCRONIA TIME"),
      s("ID_CERP VARCHAR(36) NOT NULL"),
      s("ID_CERP_ORIGINAL VARCHAR(36)"),
      s("ID_PD_TIPO_ATO INTEGER"),
      s("ID_REQUISICAO INTEGER"),
      s("ID_SERVICO INTEGER"),
      s("NM_BUSCA VARCHAR(100)"),
      s("NM_LIVRO VARCHAR(10)"),
      s("NM_MAE VARCHAR(100)"),
      s("NM_NATUREZA_ATO VARCHAR(100)"),
      s("NM_PAI VARCHAR(100)"),
      s("NU_ATO_ORIGEM INTEGER"),
      s("NU_RGI VARCHAR(50)"),
      s("NU_ALEATORIO_ORIGINAL VARCHAR(3)"),
      s("NU_ATO VARCHAR(10)"),
      s("NU_CPF_CNPJ VARCHAR(18)"),
      s("NU_CPF_CNPJ_BUSCA VARCHAR(18)"),
      s("NU_FOLHA VARCHAR(10)"),
      s("NU_LOGRADOURO VARCHAR(80)"),
      s("NU_NUMERO_A VARCHAR(5)"),
      s("NU_NUMERO_B VARCHAR(5)"),
      s("NU_REQUISICAO VARCHAR(20)"),
      s("NU_PEDIDO VARCHAR(20)"),
      s("NU_SELO_ORIGINAL VARCHAR(20)"),
      s("NU_VALOR_TOTAL NUMERIC(18,2)"),
      s("TP_LOGRADOURO VARCHAR(10)"),
      s("EXIGENCIA CHAR(1)"),
      s("DT_PAGAMENTO DATE"),
      s("HR_PAGAMENTO TIME"),
      s("DT_REPASSE DATE"),
      s("HR_REPASSE TIME"),
      s("DS_COMPLEMENTO_C VARCHAR(20)"),
      s("DS_COMPLEMENTO_D VARCHAR(20)"),
      s("DS_COMPLEMENTO_E VARCHAR(20)"),
      s("DS_COMPLEMENTO_F VARCHAR(20)"),
      s("NU_NUMERO_C VARCHAR(5)"),
      s("NU_NUMERO_D VARCHAR(5)"),
      s("NU_NUMERO_E VARCHAR(5)"),
      s("NU_NUMERO_F VARCHAR(5)"),
      s("ATO_GRATUITO CHAR(1)")}},
    {s("EXIGENCIAS"),
     {s("ID_EXI_KELVO INTEGER NOT NULL"), s("ID_EXIGENCIA INTEGER NOT NULL"),
      s("ID_CERP VARCHAR(36) NOT NULL"), s("ID_PEDIDO INTEGER"), s("NUMERO INTEGER"),
      s("DESCRICAO VARCHAR(255)"), s("DT_EXIGENCIA DATE NOT NULL"), s("DT_PRAZO DATE"),
      s("DT_CONCLUSAO DATE"), s("FINANCEIRO CHAR(1)"), s("VALOR NUMERIC(18,2)")}},
    {s("MENSAGENS"),
     {s("ID_MENSAGEM INTEGER NOT NULL"), s("ID_EXIGENCIA INTEGER NOT NULL"),
      s("ORDEM INTEGER NOT NULL"), s("CHAVE VARCHAR(100) NOT NULL"),
      s("DS_MENSAGEM BLOB SUB_TYPE TEXT NOT NULL"), s("DT_MENSAGEM DATE NOT NULL"),
      s("HR_MENSAGEM TIME NOT NULL"), s("AUTOR VARCHAR(60) NOT NULL")}},
    {s("TABELA_CUSTAS"),
     {s("ID_TABELA_CUSTAS INTEGER NOT NULL"), s("ID_TIPO_PEDIDO INTEGER NOT NULL"),
      s("DESCRICAO VARCHAR(100) NOT NULL"), s("EMOLUMENTOS NUMERIC(18,2) NOT NULL"),
      s("FETJ NUMERIC(18,2) NOT NULL"), s("FUNDPERJ NUMERIC(18,2) NOT NULL"),
      s("FUNPERJ NUMERIC(18,2) NOT NULL"), s("FUNARPEN NUMERIC(18,2) NOT NULL"),
      s("PMCMV NUMERIC(18,2) NOT NULL"), s("FUNPGALERJ NUMERIC(10,2) DEFAULT 0 NOT NULL"),
      s("FUNPGT NUMERIC(10,2) DEFAULT 0 NOT NULL"),
      s("FUNDAC_PGUERJ NUMERIC(10,2) DEFAULT 0 NOT NULL"), s("ISS NUMERIC(18,2) NOT NULL"),
      s("VALOR_SELO NUMERIC(10,2) DEFAULT 0 NOT NULL"), s("TOTAL NUMERIC(18,2) NOT NULL")}},
    {s("PARAMETROS"),
     {s("VERSAO INTEGER NOT NULL"), s("AMBIENTE CHAR(1)"), s("URLWSDL VARCHAR(60)"),
      s("RTD CHAR(1)"), s("VERIFICADO CHAR(1)")}},
    {s("MAQUINAS"), {s("NOME VARCHAR(40) NOT NULL"), s("SALVAR CHAR(1)"), s("LOGIN VARCHAR(20)")}},
    {s("IMPORTACOES"),
     {s("ID_CERP VARCHAR(36) NOT NULL"), s("MAQUINA VARCHAR(40)"), s("DT_IMPORTACAO DATE"),
      s("HR_IMPORTACAO TIME")}},
    {s("DIARIO_IMPORTACAO"),
     {s("ID_CERP VARCHAR(36) NOT NULL"), s("ID_CONEXAO BIGINT NOT NULL"), s("MAQUINA VARCHAR(40)"),
      s("DT_REGISTRO DATE"), s("HR_REGISTRO TIME"), s("NU_REQUISICAO VARCHAR(20)"),
      s("ATO_GRATUITO CHAR(1)")}},
    {s("LOG"),
     {s("ID_LOG INTEGER NOT NULL"), s("TELA VARCHAR(30)"), s("DATA DATE"), s("HORA TIME"),
      s("DESCRICAO VARCHAR(255)"), s("USUARIO VARCHAR(40)"), s("MAQUINA VARCHAR(40)")}},
    {s("FINALIDADES"), {s("ID_FINALIDADE INTEGER NOT NULL"), s("DESCRICAO VARCHAR(100) NOT NULL")}},
    {s("TIPO_DOCUMENTO"),
     {s("CD_DOMINIO VARCHAR(4) NOT NULL"), s("ID_TIPO_DOCUMENTO INTEGER NOT NULL"),
      s("DESCRICAO VARCHAR(100) NOT NULL")}},
    {s("STATUS_TRANSACAO"),
     {s("CD_DOMINIO VARCHAR(4) NOT NULL"), s("ID_STATUS_TRANSACAO INTEGER NOT NULL"),
      s("DESCRICAO VARCHAR(20) NOT NULL")}},
    {s("TIPO_PEDIDO"),
     {s("CD_DOMINIO VARCHAR(30) NOT NULL"), s("ID_TIPO_PEDIDO INTEGER NOT NULL"),
      s("DESCRICAO VARCHAR(100) NOT NULL")}},
    {s("STATUS_PEDIDO"),
     {s("CD_DOMINIO INTEGER NOT NULL"), s("ID_STATUS_PEDIDO INTEGER NOT NULL"),
      s("DESCRICAO VARCHAR(40) NOT NULL")}},
};

// Every key, unique and foreign-key constraint: "TABLE CONSTRAINT TYPE (COLUMNS)".
const QStringList kExpectedConstraints = {
    s("DIARIO_IMPORTACAO PK_DIARIO_IMPORTACAO PRIMARY KEY (ID_CERP, ID_CONEXAO)"),
    s("EXIGENCIAS PK_EXIGENCIAS_KELVO PRIMARY KEY (ID_EXI_KELVO)"),
    s("FINALIDADES PK_FINALIDADES PRIMARY KEY (ID_FINALIDADE)"),
    s("IMPORTACOES PK_IMPORTACOES PRIMARY KEY (ID_CERP)"),
    s("LOG PK_LOG PRIMARY KEY (ID_LOG)"),
    s("MAQUINAS PK_MAQUINAS PRIMARY KEY (NOME)"),
    s("MENSAGENS PK_MENSAGENS PRIMARY KEY (ID_MENSAGEM)"),
    s("PARAMETROS PK_PARAMETROS PRIMARY KEY (VERSAO)"),
    s("PEDIDOS PK_PEDIDOS PRIMARY KEY (ID_PEDIDO)"),
    s("STATUS_PEDIDO PK_STATUS_PEDIDO PRIMARY KEY (ID_STATUS_PEDIDO)"),
    s("STATUS_TRANSACAO PK_STATUS_TRANSACAO PRIMARY KEY (ID_STATUS_TRANSACAO)"),
    s("TABELA_CUSTAS PK_TABELA_CUSTAS PRIMARY KEY (ID_TABELA_CUSTAS)"),
    s("TIPO_DOCUMENTO PK_TIPO_DOCUMENTO PRIMARY KEY (ID_TIPO_DOCUMENTO)"),
    s("TIPO_PEDIDO PK_TIPO_PEDIDO PRIMARY KEY (ID_TIPO_PEDIDO)"),
};

// Kept in alphabetical order, because the query that is compared with it sorts by name.
const QStringList kExpectedGenerators = {s("ID_EXI_KELVO"), s("ID_LOG"), s("ID_MENSAGEM"),
                                         s("ID_PEDIDO"), s("ID_TABELA_CUSTAS")};

// The column's type as it would be declared, from its domain in RDB$FIELDS.
QString declaredType(int type, int subType, int length, int precision, int scale) {
    // The codes are those of RDB$FIELD_TYPE. Firebird stores NUMERIC and DECIMAL as scaled
    // integers, so for codes 7, 8 and 16 the subtype must be looked at before the plain integer
    // name is given. The scale is stored as a negative number: type 16, subtype 1, precision 18
    // and scale -2 give NUMERIC(18,2).
    switch (type) {
    case 7:
    case 8:
    case 16:
        if (subType == 1 || subType == 2)
            return s(subType == 1 ? "NUMERIC(%1,%2)" : "DECIMAL(%1,%2)").arg(precision).arg(-scale);
        return s(type == 7 ? "SMALLINT" : type == 8 ? "INTEGER" : "BIGINT");
    case 12:
        return s("DATE");
    case 13:
        return s("TIME");
    case 35:
        return s("TIMESTAMP");
    case 27:
        return s("DOUBLE PRECISION");
    case 14:
        return s("CHAR(%1)").arg(length);
    case 37:
        return s("VARCHAR(%1)").arg(length);
    case 261:
        return subType == 1 ? s("BLOB SUB_TYPE TEXT") : s("BLOB SUB_TYPE %1").arg(subType);
    default:
        // An unlisted code becomes a text that no expected column has, so the comparison fails and
        // shows the code.
        return s("TYPE %1").arg(type);
    }
}

// Holds a database made by createLocalDatabase and a connection to it, shared through static
// members. GoogleTest calls the two static methods once per suite, and the data suite derived from
// this class counts as a suite of its own, so it gets a separate, newly made database. Reusing the
// same pointers works because suites run one after the other and the tear-down clears them.
class LocalSchemaTest : public ::testing::Test {
protected:
    // One database for the whole suite: the read-back tests only look, and the data tests roll
    // back what they write.
    static void SetUpTestSuite() {
        // The folder comes first, as the path of the database lies in it.
        dir_ = new testkit::TempDir;
        const auto params = testkit::embeddedParams(dir_->filePath(s("SONDRELIA.FDB")));
        db::createLocalDatabase(params);
        connection_ = new db::Connection(params);
        // This is a fresh connection, so the tests read what was really stored in the file.
        connection_->connect();
    }

    static void TearDownTestSuite() {
        // The connection closes before the folder that holds its file is removed.
        delete connection_;
        connection_ = nullptr;
        delete dir_;
        dir_ = nullptr;
    }

    // Runs a query in a transaction of its own and returns every row, with the values in the order
    // of the select list. It therefore does not see what another transaction has written and not
    // committed, so the data tests read through one() instead.
    static QList<QVariantList> rows(const QString& sql) {
        db::Transaction transaction(*connection_);
        QList<QVariantList> result;
        {
            // The inner block destroys the statement before the commit, so no open cursor is left
            // on the transaction.
            db::Statement statement(transaction, sql);
            statement.execute();
            while (statement.next()) {
                QVariantList row;
                for (int i = 0; i < static_cast<int>(statement.columns().size()); ++i)
                    row << statement.value(i);
                result << row;
            }
        }
        transaction.commit();
        return result;
    }

    // Returns the first column of each row. The trim is needed because names in the system tables
    // come padded with blanks.
    static QStringList texts(const QString& sql) {
        QStringList result;
        for (const auto& row : rows(sql))
            result << row.front().toString().trimmed();
        return result;
    }

    // Both are null outside the span from SetUpTestSuite to TearDownTestSuite, so rows() and
    // texts() may be used just by tests, not while statics are initialized.
    static testkit::TempDir* dir_;
    static db::Connection* connection_;
};

testkit::TempDir* LocalSchemaTest::dir_ = nullptr;
db::Connection* LocalSchemaTest::connection_ = nullptr;

TEST_F(LocalSchemaTest, HasExactlyTheTablesOfTheSchema) {
    QStringList expected;
    // The map gives its keys in sorted order, which for these upper-case names agrees with the
    // server's ORDER BY. That lets the two lists be compared place by place.
    for (const auto& [table, columns] : kExpectedColumns)
        expected << table;
    // A null system flag counts as 0, a user table, and the condition on RDB$VIEW_BLR leaves views
    // out. An extra table fails here as much as a missing one.
    EXPECT_EQ(texts(s("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE "
                      "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                      "ORDER BY RDB$RELATION_NAME")),
              expected);
}

TEST_F(LocalSchemaTest, EveryTableHasItsColumnsInOrderWithTypeNullabilityAndDefault) {
    // The loop below reads these columns by index, so their order matters. A column takes its type
    // from a domain in RDB$FIELDS, joined by RDB$FIELD_SOURCE. NOT NULL and DEFAULT may sit on the
    // column or on that domain, so the column's own value is tried first. The length is counted in
    // characters, with the byte length as a fallback for types that have no character length.
    const auto found = rows(
        s("SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
          "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), F.RDB$FIELD_PRECISION, "
          "F.RDB$FIELD_SCALE, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
          "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), F.RDB$CHARACTER_SET_ID "
          "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
          "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
          "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
          "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"));
    // Groups the columns by table. Inside a table they keep the order of RDB$FIELD_POSITION from
    // the query, which is what makes a column in the wrong place fail.
    std::map<QString, QStringList> actual;
    for (const auto& r : found) {
        // The text grows in a fixed order: name and type, then the default, then NOT NULL.
        // FUNPGALERJ begins as "FUNPGALERJ NUMERIC(10,2)", gets " DEFAULT 0" and ends with " NOT
        // NULL". The expected list must be written in the same order.
        QString column =
            r[1].toString().trimmed() + u' ' +
            declaredType(r[2].toInt(), r[3].toInt(), r[4].toInt(), r[5].toInt(), r[6].toInt());
        // The stored source already includes the word DEFAULT, so a blank is all that is added.
        if (!r[8].isNull())
            column += u' ' + r[8].toString().trimmed();
        if (r[7].toInt() == 1)
            column += s(" NOT NULL");
        const int type = r[2].toInt();
        // 14, 37 and 261 are CHAR, VARCHAR and BLOB, the types that have a character set; 21 is
        // Firebird's id for ISO8859_1. A missing id reads as 0 and so shows up as a difference.
        if ((type == 14 || type == 37 || type == 261) && r[9].toInt() != 21)
            column += s(" CHARACTER SET %1").arg(r[9].toInt());
        actual[r[0].toString().trimmed()] << column;
    }
    // Walks the expected tables alone; a table that should not exist is caught by the test before
    // this one. For a table that was not found, actual[table] gives an empty list, so the check
    // fails without throwing.
    for (const auto& [table, columns] : kExpectedColumns) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(actual[table], columns) << actual[table].join(u'\n').toStdString();
    }
    // This guards the list written above, not the database: a line lost from it would otherwise go
    // unnoticed until the comparison failed for an unclear reason.
    EXPECT_EQ(kExpectedColumns.at(s("PEDIDOS")).size(), 63);
}

TEST_F(LocalSchemaTest, HasExactlyTheNamedKeysAndNoOtherConstraint) {
    QStringList actual;
    // The query gives one row for each column of a key. The LEFT JOIN keeps constraints that have
    // no index, such as CHECK, so one of those would appear with empty parentheses and fail the
    // comparison. NOT NULL is also a constraint in Firebird, but it is left out here because the
    // column test covers it.
    for (const auto& r :
         rows(s("SELECT C.RDB$RELATION_NAME, C.RDB$CONSTRAINT_NAME, C.RDB$CONSTRAINT_TYPE, "
                "S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = C.RDB$RELATION_NAME "
                "LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND C.RDB$CONSTRAINT_TYPE IN ('PRIMARY "
                "KEY', 'UNIQUE', 'FOREIGN KEY', 'CHECK') "
                "ORDER BY C.RDB$RELATION_NAME, C.RDB$CONSTRAINT_NAME, S.RDB$FIELD_POSITION"))) {
        // The head identifies the constraint, and rows of one key are adjacent thanks to the ORDER
        // BY. For PK_DIARIO_IMPORTACAO the first row makes "... (ID_CERP)". The second has the
        // same head, so ", ID_CONEXAO" goes in just before the closing parenthesis.
        const QString head = s("%1 %2 %3 (")
                                 .arg(r[0].toString().trimmed(), r[1].toString().trimmed(),
                                      r[2].toString().trimmed());
        const QString field = r[3].toString().trimmed();
        // The columns of one key, in their order, inside its parentheses.
        if (!actual.isEmpty() && actual.last().startsWith(head))
            actual.last().insert(actual.last().size() - 1, s(", ") + field);
        else
            actual << head + field + u')';
    }
    EXPECT_EQ(actual, kExpectedConstraints) << actual.join(u'\n').toStdString();

    // The constraints that the migrations drop are gone, index and all.
    for (const char* gone : {"UK_TIPO_PEDIDO", "FK_MENSAGENS_1", "PK_EXIGENCIAS"}) {
        SCOPED_TRACE(gone);
        EXPECT_TRUE(rows(s("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = '") +
                         s(gone) + u'\'')
                        .isEmpty());
        // Firebird gives the index behind a named key the constraint's own name, so a leftover
        // index would be found under the same name.
        EXPECT_TRUE(rows(s("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = '") + s(gone) + u'\'')
                        .isEmpty());
    }
}

TEST_F(LocalSchemaTest, HasTheGeneratorsAtZeroAndTheDefaultCharacterSet) {
    EXPECT_EQ(texts(s("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE "
                      "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$GENERATOR_NAME")),
              kExpectedGenerators);
    for (const QString& generator : kExpectedGenerators) {
        SCOPED_TRACE(generator.toStdString());
        // A step of 0 reads a generator without moving it. Generators are outside transaction
        // control, so a step of 1 here would stay in the shared database even after a rollback.
        EXPECT_EQ(rows(s("SELECT GEN_ID(") + generator + s(", 0) FROM RDB$DATABASE"))
                      .front()
                      .front()
                      .toLongLong(),
                  0);
    }
    EXPECT_EQ(texts(s("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")),
              QStringList({s("ISO8859_1")}));
}

TEST_F(LocalSchemaTest, HasItsOneParametersRowAtVersion12) {
    const auto found = rows(s("SELECT VERSAO, AMBIENTE, URLWSDL, RTD, VERIFICADO FROM PARAMETROS"));
    // ASSERT stops the test here, because front() below needs at least one row; the schema is
    // expected to hold exactly one.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front(),
              QVariantList({12, s("H"), s(db::kDemoHomologationWsdl), s("N"), s("N")}));
    EXPECT_TRUE(s(db::kDemoHomologationWsdl).endsWith(s("/Public/Service.svc?Wsdl")));
    EXPECT_TRUE(s(db::kDemoHomologationWsdl).startsWith(s("https://")));
}

// --- Data rules the schema carries ---------------------------------------------------------------

class LocalSchemaDataTest : public LocalSchemaTest {
protected:
    // Each case runs in a transaction that is rolled back, so the shared database stays fresh.
    void TearDown() override {
        // A test that never called run() has no transaction to roll back.
        if (transaction_)
            transaction_->rollback();
    }

    // Opens the transaction on the first call and keeps it for the later ones, so all statements
    // of a test work on the same uncommitted data.
    void run(const QString& sql) {
        if (!transaction_)
            transaction_.emplace(*connection_);
        db::Statement statement(*transaction_, sql);
        statement.execute();
    }

    // Reads inside the same transaction, so it sees the uncommitted rows. run() must have been
    // called before, as nothing here opens a transaction. A query without rows gives an invalid
    // QVariant, whose toInt() is 0.
    QVariant one(const QString& sql) {
        db::Statement statement(*transaction_, sql);
        statement.execute();
        return statement.next() ? statement.value(0) : QVariant();
    }

    // Empty until the first run(). GoogleTest builds a new fixture object for each test, so none
    // inherits the transaction of another.
    std::optional<db::Transaction> transaction_;
};

TEST_F(LocalSchemaDataTest, TheSameCentralRequirementOnTwoRequestsIsTwoRows) {
    run(s("INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, DT_EXIGENCIA) "
          "VALUES (GEN_ID(ID_EXI_KELVO, 1), 5, 'A', CURRENT_DATE)"));
    run(s("INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, DT_EXIGENCIA) "
          "VALUES (GEN_ID(ID_EXI_KELVO, 1), 5, 'B', CURRENT_DATE)"));
    // Both rows carry 5 in ID_EXIGENCIA. They can live together because the primary key is
    // ID_EXI_KELVO, which the generator fills with a new number each time; a key on ID_EXIGENCIA
    // would refuse the second insert.
    EXPECT_EQ(one(s("SELECT COUNT(DISTINCT ID_EXI_KELVO) FROM EXIGENCIAS WHERE ID_EXIGENCIA = 5"))
                  .toInt(),
              2);
}

TEST_F(LocalSchemaDataTest, AMessageOutlivesItsRequirement) {
    run(s("INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, DT_EXIGENCIA) "
          "VALUES (1000, 6, 'A', CURRENT_DATE)"));
    // There is no column list, so the values follow the stored order of MENSAGENS: 6 is
    // ID_EXIGENCIA, the link to the requirement above.
    run(s(
        "INSERT INTO MENSAGENS VALUES (1, 6, 1, 'K', 'texto', CURRENT_DATE, CURRENT_TIME, 'EU')"));
    // With a foreign key this DELETE would either be refused or, if it cascaded, take the message
    // with it.
    run(s("DELETE FROM EXIGENCIAS WHERE ID_EXIGENCIA = 6"));
    EXPECT_EQ(one(s("SELECT COUNT(*) FROM MENSAGENS WHERE ID_EXIGENCIA = 6")).toInt(), 1);
}

TEST_F(LocalSchemaDataTest, AFeeRowWithoutTheLastFourComponentsGetsZeroInEach) {
    // The four fee columns left out are NOT NULL, so the insert succeeds just because each has a
    // default of 0. The seven amounts given add up to the total of 14.1.
    run(s("INSERT INTO TABELA_CUSTAS (ID_TABELA_CUSTAS, ID_TIPO_PEDIDO, DESCRICAO, EMOLUMENTOS, "
          "FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL) "
          "VALUES (1, 1, 'CERTIDÃO', 10, 2, 0.5, 0.5, 0.4, 0.2, 0.5, 14.1)"));
    // A sum with a null in it is null, so a zero here already shows that all four columns hold a
    // value. Amounts could still cancel each other out, which is why the next query checks each
    // column by itself.
    EXPECT_EQ(one(s("SELECT FUNPGALERJ + FUNPGT + FUNDAC_PGUERJ + VALOR_SELO FROM TABELA_CUSTAS"))
                  .value<db::Decimal>(),
              db::Decimal(0, 2));
    EXPECT_EQ(one(s("SELECT COUNT(*) FROM TABELA_CUSTAS WHERE FUNPGALERJ = 0 AND FUNPGT = 0 AND "
                    "FUNDAC_PGUERJ = 0 AND VALOR_SELO = 0"))
                  .toInt(),
              1);
}

TEST_F(LocalSchemaDataTest, RequestTypesAcceptRepeatedCodesAndDescriptions) {
    run(s("INSERT INTO TIPO_PEDIDO VALUES ('CERTIDAO', 1, 'CERTIDÃO DE ÔNUS')"));
    // Code and description repeat those of the first row, and the id alone differs; a unique
    // constraint on either would refuse this insert.
    run(s("INSERT INTO TIPO_PEDIDO VALUES ('CERTIDAO', 2, 'CERTIDÃO DE ÔNUS')"));
    EXPECT_EQ(one(s("SELECT COUNT(*) FROM TIPO_PEDIDO")).toInt(), 2);
}

// --- The script reader -------------------------------------------------------------------------

TEST(SqlScriptTest, SplitsAtSemicolonsOutsideCommentsAndQuotes) {
    struct Case {
        const char* label;
        const char* script;
        QStringList expected;
    };
    // Statements come back without their semicolon and without blanks around them. A block comment
    // is replaced by one blank, which with the blanks on either side gives the three in the
    // expected text. In 'it''s; ok' the doubled quote does not end the literal, so the semicolon
    // after it does not split. Pieces that hold nothing but blanks or comments give no statement.
    const Case cases[] = {
        {"two statements",
         "CREATE TABLE A (X INTEGER);\nCREATE GENERATOR G;\n",
         {s("CREATE TABLE A (X INTEGER)"), s("CREATE GENERATOR G")}},
        {"line comment with a semicolon",
         "-- one; two\nCREATE GENERATOR G; -- after;\n",
         {s("CREATE GENERATOR G")}},
        {"block comment", "CREATE /* a; b */ GENERATOR G;", {s("CREATE   GENERATOR G")}},
        {"literal with semicolon and doubled quote",
         "INSERT INTO T VALUES ('a;b', 'it''s; ok');",
         {s("INSERT INTO T VALUES ('a;b', 'it''s; ok')")}},
        {"delimited identifier",
         "CREATE TABLE \"a;b\" (X INTEGER);",
         {s("CREATE TABLE \"a;b\" (X INTEGER)")}},
        {"no final semicolon",
         "CREATE GENERATOR G;\nCREATE GENERATOR H",
         {s("CREATE GENERATOR G"), s("CREATE GENERATOR H")}},
        {"empty statements", ";;  \n; -- nothing\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(db::splitSqlScript(s(c.script)), c.expected);
    }
}

TEST(SqlScriptTest, TheLocalSchemaIsTwelveTablesAndFiveGenerators) {
    const QStringList statements = db::localSchemaStatements();
    // 12 tables and 5 generators make up the 17, so there is no room for a statement of another
    // kind. The expected map above has 14 tables: createLocalDatabase ends with two more than this
    // list creates.
    ASSERT_EQ(statements.size(), 17);
    EXPECT_EQ(statements.filter(QRegularExpression(s("^CREATE TABLE "))).size(), 12);
    EXPECT_EQ(statements.filter(QRegularExpression(s("^CREATE GENERATOR "))).size(), 5);
}

// --- Creation ------------------------------------------------------------------------------------

TEST(LocalSchemaCreationTest, RefusesAnExistingFileAndLeavesItAsItWas) {
    const testkit::TempDir dir;
    const QString path = dir.filePath(s("SONDRELIA.FDB"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is not a database, so what counts is that a file exists, whatever is in it.
    file.write("not a database");
    file.close();

    try {
        db::createLocalDatabase(testkit::embeddedParams(path));
        FAIL() << "expected db::Error";
    } catch (const db::Error& e) {
        // The full text is compared: this refusal has a message of its own, without the general
        // prefix that other creation failures get.
        EXPECT_EQ(e.text(), s("O BANCO DE DADOS JÁ EXISTE E NÃO SERÁ SUBSTITUÍDO: ") + path);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Shows that the refusal came before anything was written to the file.
    EXPECT_EQ(file.readAll(), QByteArray("not a database"));
}

TEST(LocalSchemaCreationTest, AFailureHalfWayLeavesNoDatabaseBehind) {
    const testkit::TempDir dir;
    const auto params = testkit::embeddedParams(dir.filePath(s("SONDRELIA.FDB")));
    // URLWSDL holds 60 characters: one more makes the parameters row fail after the schema.
    const QString tooLong = s("https://") + QString(52, u'h') + u'/';
    try {
        db::createLocalDatabase(params, tooLong);
        FAIL() << "expected db::Error";
    } catch (const db::Error& e) {
        // A failure during creation gets this prefix with the path, followed by two carriage
        // returns and the underlying error, whose wording is not checked.
        EXPECT_TRUE(e.text().startsWith(s("NÃO FOI POSSÍVEL CRIAR O BANCO DE DADOS LOCAL: ") +
                                        params.database + s("\r\rERRO: ")))
            << e.text().toStdString();
    }
    // The tables already existed when the row failed, so a file had been made and must have been
    // removed again. Left in place, it would block the next attempt, which refuses an existing
    // file.
    EXPECT_FALSE(QFile::exists(params.database));
}

TEST(LocalSchemaCreationTest, TakesTheGivenServiceAddress) {
    const testkit::TempDir dir;
    const auto params = testkit::embeddedParams(dir.filePath(s("SONDRELIA.FDB")));
    const QString address = s("https://127.0.0.1:44321/Public/Service.svc?Wsdl");
    db::createLocalDatabase(params, address);

    db::Connection connection(params);
    connection.connect();
    db::Transaction transaction(connection);
    // value_or turns "no row" into a null QVariant, so an empty table fails the comparison and
    // does not raise an exception.
    EXPECT_EQ(db::scalar(transaction, s("SELECT URLWSDL FROM PARAMETROS")).value_or(QVariant()),
              QVariant(address));
    // Ends the transaction before the database is dropped, as the drop needs it free of work in
    // progress.
    transaction.commit();
    connection.dropDatabase();
}

// Through the server the file is the server's to check: the engine refuses to create over it.
TEST(LocalSchemaCreationTest, ThroughTheServerCreatesOnceAndThenRefuses) {
    // Without a server account on this machine the test is skipped, not failed.
    const auto account = testkit::serverAccount();
    if (!account)
        GTEST_SKIP() << testkit::kNoServerReason;
    const testkit::TempDir dir;
    const auto params = testkit::serverParams(*account, dir.filePath(s("SONDRELIA.FDB")));
    db::createLocalDatabase(params);

    // This connection stays open through the second attempt, so the refusal is also tested against
    // a database in use.
    db::Connection connection(params);
    connection.connect();
    {
        db::Transaction transaction(connection);
        EXPECT_EQ(db::scalar(transaction, s("SELECT VERSAO FROM PARAMETROS")).value_or(QVariant()),
                  QVariant(db::kLocalSchemaVersion));
        transaction.commit();
    }
    try {
        db::createLocalDatabase(params);
        // FAIL would leave the function here and skip the drop at the end, so the failure is just
        // recorded.
        ADD_FAILURE() << "expected db::Error";
    } catch (const db::Error& e) {
        // The general prefix appears here, unlike with an embedded file: the refusal is the
        // server's error wrapped by the creation code, not a check made beforehand.
        EXPECT_TRUE(e.text().startsWith(s("NÃO FOI POSSÍVEL CRIAR O BANCO DE DADOS LOCAL: ") +
                                        params.database + s("\r\rERRO: ")))
            << e.text().toStdString();
    }
    // The first database is intact.
    {
        db::Transaction transaction(connection);
        // A creation that had gone on over the old database could have added a second parameters
        // row or replaced the first.
        EXPECT_EQ(
            db::scalar(transaction, s("SELECT COUNT(*) FROM PARAMETROS")).value_or(QVariant()),
            QVariant(1));
        transaction.commit();
    }
    // The file was made through the server, so it is also removed through it, before the temporary
    // folder is cleaned up.
    connection.dropDatabase();
}

// --- The command-line tool ---------------------------------------------------------------------

struct ToolRun {
    // As the cases below expect: 0 when the database was made, 1 when the creation or the version
    // number is refused, 2 when the arguments or the environment do not allow a start.
    int exitCode;
    QString errors;
};

// Starts the tool as a separate process, waits for its end and returns the exit code and the
// decoded error output. The path of the program comes from a macro that the build must define.
ToolRun runTool(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(s(SONDRELIA_CREATE_LOCAL_DB), arguments);
    // The limit is in milliseconds, so two minutes. Running past it marks the test as failed, but
    // the function still returns, and the exit code then says nothing about the tool.
    EXPECT_TRUE(tool.waitForFinished(120000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

TEST(CreateLocalDbToolTest, CreatesOnceThenRefusesAndTakesNoPasswordOnTheCommandLine) {
    const testkit::TempDir dir;
    const QString path = dir.filePath(s("SONDRELIA.FDB"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A password set on the developer's machine would make the last run below go further than the
    // missing password.
    environment.remove(s("ISC_PASSWORD"));

    const ToolRun created = runTool({path}, environment);
    EXPECT_EQ(created.exitCode, 0) << created.errors.toStdString();
    {
        // The block closes this connection before the tool runs a second time on the same file.
        db::Connection connection(testkit::embeddedParams(path));
        connection.connect();
        db::Transaction transaction(connection);
        EXPECT_EQ(db::scalar(transaction, s("SELECT VERSAO FROM PARAMETROS")).value_or(QVariant()),
                  QVariant(db::kLocalSchemaVersion));
        transaction.commit();
    }

    const ToolRun again = runTool({path}, environment);
    EXPECT_EQ(again.exitCode, 1);
    // An exact comparison: the message and one line end must be all that the tool writes to its
    // error output.
    EXPECT_EQ(again.errors,
              s("O BANCO DE DADOS JÁ EXISTE E NÃO SERÁ SUBSTITUÍDO: ") + path + u'\n');

    // Through a server the password must come from the environment.
    const ToolRun noPassword =
        runTool({dir.filePath(s("OUTRO.FDB")), s("--server"), s("127.0.0.1")}, environment);
    // 2 and not 1: the tool stops at the missing password, before any attempt to create, which is
    // why no file may exist either.
    EXPECT_EQ(noPassword.exitCode, 2);
    EXPECT_TRUE(noPassword.errors.contains(s("ISC_PASSWORD")));
    EXPECT_FALSE(QFile::exists(dir.filePath(s("OUTRO.FDB"))));
}

// A database of this version made before the adjustments: they widen its columns and add the
// claim table, and a second start-up (or another workstation) changes nothing more.
TEST(LocalAdjustments, WidenTheOrderColumnsAndAddTheClaimTableOnce) {
    testkit::TempDatabase database;
    db::Connection& local = database.connection();
    // Runs the plain schema statements and not createLocalDatabase, whose result already has the
    // wide columns. This gives the narrow state that the adjustment has to start from.
    for (const QString& statement : db::localSchemaStatements())
        local.execute(statement);
    // Asks the system tables for a column's length in characters. Each call opens and ends its own
    // transaction, so it sees the latest committed definition and leaves nothing open while the
    // tables are altered. A column that does not exist gives 0, which matches no expected width.
    auto width = [&](const QString& table, const QString& column) {
        db::Transaction read(local);
        const auto found = db::scalar(
            read,
            s("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
              "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = :T AND "
              "R.RDB$FIELD_NAME = :C"),
            {{s("T"), table}, {s("C"), column}});
        return found ? found->toInt() : 0;
    };
    // The value has exactly 10 characters and so fills the column at its old width.
    local.execute(s("INSERT INTO PEDIDOS (ID_PEDIDO, ID_CERP, NU_SELO_ORIGINAL) "
                    "VALUES (1, 'A', 'EDSA 31877')"));
    EXPECT_EQ(width(s("PEDIDOS"), s("NU_SELO_ORIGINAL")), 10);
    // The second pass stands for the next start-up: it must neither throw on a table that already
    // exists nor change the widths.
    for (int run = 0; run < 2; ++run) {
        db::AjustarBancoLocal(local);
        for (const auto& [column, wide] : db::widenedOrderColumns())
            EXPECT_EQ(width(s("PEDIDOS"), QString(column)), wide) << run;
        EXPECT_EQ(width(s("IMPORTACOES"), s("ID_CERP")), 36) << run;
    }
    // The rows stored before are kept as they were.
    db::Transaction read(local);
    // Altering a column's length must not touch the stored text, blanks included.
    EXPECT_EQ(db::scalar(read, s("SELECT NU_SELO_ORIGINAL FROM PEDIDOS")), s("EDSA 31877"));
}

} // namespace

namespace {

struct VersionRun {
    // Passed to the tool as typed, so that a value that is not a number can be tried as well.
    const char* argument;
    int exitCode;
    // A statement whose first value tells the version's shape, and that value.
    const char* probe;
    // Not looked at when exitCode is not 0, so the refused cases leave it empty.
    QVariant shape;
};

class CreateOlderLocalDbTest : public ::testing::TestWithParam<VersionRun> {};

// Runs the tool once per case, each in its own folder, and opens the result directly to look at
// it. The version row alone would not show that the tables have the old form, so a second query,
// different per case, looks at a detail of that version.
TEST_P(CreateOlderLocalDbTest, MakesTheVersionAskedForOrRefusesClearly) {
    const VersionRun& run = GetParam();
    const testkit::TempDir dir;
    const QString path = dir.filePath(s("SONDRELIA.FDB"));
    const ToolRun made = runTool({path, s("--version"), QString::fromLatin1(run.argument)},
                                 QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(made.exitCode, run.exitCode) << made.errors.toStdString();
    // A refusal has to explain itself and leave no file; there is then no database to open, so the
    // test ends here.
    if (run.exitCode != 0) {
        EXPECT_FALSE(made.errors.isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        return;
    }
    db::Connection connection(testkit::embeddedParams(path));
    connection.connect();
    db::Transaction transaction(connection);
    // The expected number is read from the argument itself, so a case cannot state two different
    // versions.
    EXPECT_EQ(db::scalar(transaction, s("SELECT VERSAO FROM PARAMETROS")).value_or(QVariant()),
              QVariant(QString::fromLatin1(run.argument).toInt()));
    EXPECT_EQ(db::scalar(transaction, QString::fromLatin1(run.probe)).value_or(QVariant()),
              run.shape)
        << run.probe;
}

// Field type 8 is INTEGER, 37 VARCHAR.
const char* const kOrderNumberType =
    "SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
    "R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'PEDIDOS' AND R.RDB$FIELD_NAME = 'NU_PEDIDO'";
// RDB$FIELD_POSITION counts from 0.
const char* const kRequisitionPosition =
    "SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PEDIDOS' AND "
    "RDB$FIELD_NAME = 'NU_REQUISICAO'";

// The probes mark where versions differ. NU_PEDIDO is an INTEGER in version 1 and a VARCHAR by
// version 6. Version 1 has no LOG table and still has the three constraints that version 12 must
// not have. NU_REQUISICAO stands at 45 in version 2 but at 44 in the version 12 list, just before
// NU_PEDIDO. Numbers outside the range, 0 and 13, exit with 1, while x, which is not a number,
// exits with 2.
INSTANTIATE_TEST_SUITE_P(
    Versions, CreateOlderLocalDbTest,
    ::testing::Values(
        VersionRun{"1", 0, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'LOG'",
                   QVariant(0)},
        VersionRun{"1", 0, kOrderNumberType, QVariant(8)},
        VersionRun{"1", 0,
                   "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME IN "
                   "('UK_TIPO_PEDIDO', 'FK_MENSAGENS_1', 'PK_EXIGENCIAS')",
                   QVariant(3)},
        // Earlier programs left the requisition number after the order number (0-based 45).
        VersionRun{"2", 0, kRequisitionPosition, QVariant(45)},
        VersionRun{"6", 0, kOrderNumberType, QVariant(37)},
        VersionRun{"10", 0,
                   "SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                   "'EXIGENCIAS' AND RDB$FIELD_NAME = 'ID_EXI_KELVO'",
                   QVariant(0)},
        VersionRun{"11", 0,
                   "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                   "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'PEDIDOS' "
                   "AND R.RDB$FIELD_NAME = 'NU_RGI'",
                   QVariant(50)},
        VersionRun{"0", 1, "", {}}, VersionRun{"13", 1, "", {}}, VersionRun{"x", 2, "", {}}));

} // namespace
