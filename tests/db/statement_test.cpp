/*
 * Exercises db::Statement on an embedded Firebird database: named parameters, nulls, reading by
 * cursor, row counts and stored procedures. The usual path is to prepare a text, bind its
 * parameters, execute, call next() and then read values. The fixture creates a table and a
 * sequence and only then opens the one transaction that a test's statements share, so rows
 * inserted by a test are read back before any commit. Tests that create procedures first commit
 * that transaction and start it again afterwards.
 */
#include "db/firebird.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Statements : public testkit::EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        EmbeddedDatabaseTest::SetUp();
        db().execute(u"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), "
                     u"FLAG CHAR(1))"_s);
        db().execute(u"CREATE SEQUENCE ID_T"_s);
        // Opened after the table and sequence exist, so that the transaction can see them.
        transaction_.emplace(db());
    }
    void TearDown() override {
        // The transaction refers to the connection, so it has to end before the base class takes
        // the database down.
        transaction_.reset();
        EmbeddedDatabaseTest::TearDown();
    }

    db::Transaction& tr() { return *transaction_; }

    // Prepares once and runs again with new values for each row, giving IDs 1 to count and names
    // N1, N2 and so on. The IDs are primary keys, so a second call in the same test would collide.
    void insertRows(int count) {
        db::Statement insert(tr(), u"INSERT INTO T (ID, NOME, FLAG) VALUES (:ID, :NOME, 'S')"_s);
        for (int id = 1; id <= count; ++id) {
            insert.bind(u"ID"_s, id).bind(u"NOME"_s, u"N%1"_s.arg(id)).execute();
        }
    }

private:
    std::optional<db::Transaction> transaction_;
};

TEST_F(Statements, RepeatedNameTakesOneValueEverywhere) {
    db::Statement select(tr(), u"SELECT CAST(:A AS INTEGER) + CAST(:b AS INTEGER) * CAST(:a AS "
                               u"INTEGER) FROM RDB$DATABASE"_s);
    // Names match regardless of case and are listed once, in the spelling first seen, so :a adds
    // nothing to :A. With A = 3 and b = 10 the result below is 3 + 10 * 3 = 33.
    EXPECT_EQ(select.parameterNames(), (QStringList{u"A"_s, u"b"_s}));
    select.bind(u"a"_s, 3).bind(u"B"_s, 10).execute();
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value(0).toLongLong(), 33);
}

TEST_F(Statements, PositionsLookedUpOnceBindLikeNames) {
    db::Statement select(tr(), u"SELECT CAST(:A AS INTEGER) - CAST(:B AS INTEGER) + "
                               u"CAST(:a AS INTEGER) FROM RDB$DATABASE"_s);
    const int b = select.parameterIndex(u"b"_s);
    // Positions count distinct names from 0, so A is 0 and B is 1 although three markers appear in
    // the text. The sum is 5 - 1 + 5 = 9, and 2 is already out of range.
    EXPECT_EQ(b, 1);
    select.bind(select.parameterIndex(u"A"_s), 5).bind(b, 1).execute();
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value(0).toLongLong(), 9);
    EXPECT_THROW(select.parameterIndex(u"C"_s), db::Error);
    EXPECT_THROW(select.bind(2, 1), db::Error);
    EXPECT_THROW(select.bind(-1, 1), db::Error);
}

TEST_F(Statements, NullBindsAndReadsAsNull) {
    insertRows(1);
    db::Statement update(tr(), u"UPDATE T SET NOME = :NOME WHERE ID = 1"_s);
    update.bind(u"NOME"_s, QVariant()).execute();
    db::Statement select(tr(), u"SELECT ID FROM T WHERE NOME IS NULL AND "
                               u"(:FILTRO IS NULL OR ID = :FILTRO)"_s);
    // A null filter passes through the first half of the OR, the value 1 through the second. The
    // value 2, tried afterwards, satisfies neither.
    for (const QVariant& filter : {QVariant(), QVariant(1)}) {
        select.bind(u"FILTRO"_s, filter).execute();
        ASSERT_TRUE(select.next()) << testing::PrintToString(filter);
        EXPECT_EQ(select.value(u"id"_s), 1);
    }
    select.bind(u"FILTRO"_s, 2).execute();
    EXPECT_FALSE(select.next());
}

TEST_F(Statements, ColonsInLiteralsAndCommentsAreText) {
    // A colon inside a string, a quoted alias, a block comment or a line comment must not be taken
    // for a parameter.
    db::Statement select(tr(), u"SELECT ':X' AS \"a:b\" /* :Y */ FROM RDB$DATABASE -- :Z"_s);
    EXPECT_TRUE(select.parameterNames().isEmpty());
    select.execute();
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value(u"a:b"_s), u":X"_s);
}

TEST_F(Statements, ParameterMistakesAreErrorsNamingThem) {
    db::Statement insert(tr(), u"INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)"_s);
    try {
        insert.bind(u"NAO_HA"_s, 1);
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(u"NAO_HA"_s)) << e.text().toStdString();
    }
    insert.bind(u"ID"_s, 1);
    try {
        insert.execute();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(u"NOME"_s)) << e.text().toStdString();
    }
    // ID is not bound again: its value survives the failed execute, and only clearBindings()
    // removes it.
    insert.bind(u"NOME"_s, u"x"_s).execute();
    insert.clearBindings();
    EXPECT_THROW(insert.execute(), db::Error);
    EXPECT_THROW(db::Statement(tr(), u"SELECT 1 FROM T WHERE ID = ?"_s), db::Error);
}

TEST_F(Statements, CursorWalksRowsAndColumnsByNameOrIndex) {
    insertRows(3);
    db::Statement select(tr(), u"SELECT ID, NOME AS APELIDO, FLAG FROM T ORDER BY ID"_s);
    ASSERT_EQ(select.columns().size(), 3u);
    EXPECT_EQ(select.columns()[1].name, u"APELIDO"_s);
    EXPECT_EQ(select.columns()[1].field, u"NOME"_s);
    EXPECT_EQ(select.columns()[1].relation, u"T"_s);
    EXPECT_FALSE(select.columns()[0].nullable);
    // An alias replaces the column's own name for lookups, so NOME gives -1 here. columnIndex
    // reports a miss that way, while value() throws.
    EXPECT_EQ(select.columnIndex(u"apelido"_s), 1);
    EXPECT_EQ(select.columnIndex(u"NOME"_s), -1);
    select.execute();
    QStringList names;
    while (select.next()) {
        names.append(select.value(u"APELIDO"_s).toString());
        EXPECT_EQ(select.value(2), u"S"_s);
    }
    EXPECT_EQ(names, (QStringList{u"N1"_s, u"N2"_s, u"N3"_s}));
    EXPECT_THROW(select.value(0), db::Error); // past the last row
    select.execute();                         // runs again from the start
    ASSERT_TRUE(select.next());
    EXPECT_THROW(select.value(u"NAO_HA"_s), db::Error);
    EXPECT_THROW(select.value(3), db::Error);
}

TEST_F(Statements, AffectedRowsCountsTheLastChange) {
    insertRows(3);
    db::Statement update(tr(), u"UPDATE T SET FLAG = 'N' WHERE ID >= :DESDE"_s);
    // IDs 2 and 3 match, so two rows change; from 9 on there are none, and the count must fall to
    // 0 and not keep the earlier 2.
    update.bind(u"DESDE"_s, 2).execute();
    EXPECT_EQ(update.affectedRows(), 2);
    update.bind(u"DESDE"_s, 9).execute();
    EXPECT_EQ(update.affectedRows(), 0);
}

TEST_F(Statements, ReturningAndGeneratorsGiveOneRow) {
    db::Statement insert(tr(), u"INSERT INTO T (ID, NOME) VALUES (GEN_ID(ID_T, 1), :NOME) "
                               u"RETURNING ID"_s);
    // RETURNING gives exactly one row per execution, and the same statement can run again for the
    // next ID.
    for (int expected = 1; expected <= 2; ++expected) {
        insert.bind(u"NOME"_s, u"x"_s).execute();
        ASSERT_TRUE(insert.next());
        EXPECT_EQ(insert.value(0), expected);
        EXPECT_FALSE(insert.next());
    }
    // A step of 0 reads the sequence without advancing it, so it still stands at 2.
    EXPECT_EQ(db::scalar(tr(), u"SELECT GEN_ID(ID_T, 0) FROM RDB$DATABASE"_s), Q_INT64_C(2));
    EXPECT_EQ(db::scalar(tr(), u"SELECT ID FROM T WHERE ID < 0"_s), std::nullopt);
}

TEST_F(Statements, PsqlKeepsItsVariablesAndExecuteBlockTakesParameters) {
    // The procedure is created outside this transaction, so the transaction ends first and a new
    // one, started afterwards, can see it.
    tr().commit();
    db().execute(u"CREATE PROCEDURE DOBRO (A INTEGER) RETURNS (R INTEGER) AS "
                 u"DECLARE X INTEGER; BEGIN X = :A; R = :X * 2; SUSPEND; END"_s);
    tr().start();
    EXPECT_EQ(db::scalar(tr(), u"SELECT R FROM DOBRO(:A)"_s, {{u"A"_s, 21}}), 42);
    // Only the :A in the parameter list is bound from outside; the one in the body is the block's
    // own variable and must reach the server as written. With 9 the result is 10.
    db::Statement block(tr(), u"EXECUTE BLOCK (A INTEGER = :A) RETURNS (R INTEGER) AS "
                              u"BEGIN R = :A + 1; SUSPEND; END"_s);
    block.bind(u"A"_s, 9).execute();
    ASSERT_TRUE(block.next());
    EXPECT_EQ(block.value(0), 10);
}

TEST_F(Statements, ExecuteProcedureReturnsItsOutputs) {
    tr().commit();
    db().execute(u"CREATE PROCEDURE SOMA (A INTEGER, B INTEGER) RETURNS (R INTEGER) AS "
                 u"BEGIN R = A + B; END"_s);
    tr().start();
    db::Statement call(tr(), u"EXECUTE PROCEDURE SOMA(:A, :B)"_s);
    call.bind(u"A"_s, 2).bind(u"B"_s, 3).execute();
    // The outputs are read like a row of a query, after next() and by name.
    ASSERT_TRUE(call.next());
    EXPECT_EQ(call.value(u"R"_s), 5);
}

} // namespace
