/*
 * Exercises transactions and prepared statements on a Firebird database: what commit, rollback and
 * their retaining forms leave behind, how a statement follows its transaction through restarts and
 * moves, and what remains after an error or a lost connection. The fixture gives the tests one
 * table, T. Most tests write through db() and then judge the outcome through a second attachment,
 * which sees committed rows alone, so work still pending cannot pass for stored work. The last two
 * tests apply the same idea to a run split into units that share their statements.
 */
#include "db/firebird.h"
#include "db/prepared_statements.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Transactions : public testkit::EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        EmbeddedDatabaseTest::SetUp();
        // V holds at most five characters. The tests lean on that width: "longer" has six and is
        // refused, while "longer than five" is stored only once cutting is switched on.
        db().execute(u"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(5))"_s);
    }

    // The ids another attachment sees committed.
    QList<int> committedIds() {
        // A separate connection is needed here: a query inside the writer's own transaction would
        // also return its uncommitted rows. The connection, transaction and statement live for
        // this call alone, so each call sees what is committed at that moment.
        db::Connection other(db().params());
        other.connect();
        db::Transaction transaction(other);
        db::Statement select(transaction, u"SELECT ID FROM T ORDER BY ID"_s);
        select.execute();
        QList<int> ids;
        while (select.next()) {
            ids.append(select.value(0).toInt());
        }
        return ids;
    }

    // The statement stays prepared between calls, so a test can insert through it before and after
    // a commit, a restart or a move. Errors pass through to the caller, and some tests expect
    // them.
    static void insert(db::Statement& statement, int id) { statement.bind(u"ID"_s, id).execute(); }
};

TEST_F(Transactions, CommitRetainingKeepsTheTransactionAndItsStatementsUsable) {
    db::Transaction transaction(db());
    db::Statement statement(transaction, u"INSERT INTO T (ID) VALUES (:ID)"_s);
    insert(statement, 1);
    transaction.commitRetaining();
    EXPECT_TRUE(transaction.active());
    EXPECT_EQ(committedIds(), QList<int>{1});
    // Row 2 is written after the retaining commit, so the rollback takes back this row alone and
    // row 1 stays.
    insert(statement, 2);
    transaction.rollback();
    EXPECT_FALSE(transaction.active());
    EXPECT_EQ(committedIds(), QList<int>{1});
}

TEST_F(Transactions, RollbackRetainingUndoesAndKeepsTheTransactionUsable) {
    db::Transaction transaction(db());
    db::Statement statement(transaction, u"INSERT INTO T (ID) VALUES (:ID)"_s);
    insert(statement, 1);
    transaction.rollbackRetaining();
    EXPECT_TRUE(transaction.active());
    // No start() comes before this insert: the retaining rollback dropped row 1 but left the
    // transaction open and the statement prepared.
    insert(statement, 2);
    transaction.commit();
    EXPECT_EQ(committedIds(), QList<int>{2});
}

TEST_F(Transactions, CursorStaysOpenAcrossCommitRetaining) {
    // RDB$DATABASE has exactly one row, so each SELECT yields one row and the union inserts ids 1
    // and 2. Two rows are needed: one to fetch before the commit and one after it.
    db().execute(u"INSERT INTO T (ID) SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM "
                 u"RDB$DATABASE"_s);
    db::Transaction transaction(db());
    db::Statement select(transaction, u"SELECT ID FROM T ORDER BY ID"_s);
    select.execute();
    ASSERT_TRUE(select.next());
    transaction.commitRetaining();
    // A plain commit closes open cursors in Firebird. This fetch shows that the retaining form
    // keeps the cursor and its position, since it yields 2 and not 1 again.
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value(0), 2);
}

TEST_F(Transactions, ActiveTransactionRollsBackWhenDestroyed) {
    {
        // The inner scope ends with no commit, so both objects are gone, the statement first,
        // before committedIds() looks.
        db::Transaction transaction(db());
        db::Statement statement(transaction, u"INSERT INTO T (ID) VALUES (:ID)"_s);
        insert(statement, 1);
    }
    EXPECT_TRUE(committedIds().isEmpty());
}

TEST_F(Transactions, StatementServesTheTransactionAgainAfterARestart) {
    db::Transaction transaction(db());
    db::Statement statement(transaction, u"INSERT INTO T (ID) VALUES (:ID)"_s);
    insert(statement, 1);
    transaction.commit();
    EXPECT_THROW(insert(statement, 2), db::Error); // not active
    // The statement is not built again after this. Id 2 was refused between the two transactions,
    // so the final list is 1 and 3.
    transaction.start();
    insert(statement, 3);
    transaction.commit();
    EXPECT_EQ(committedIds(), (QList<int>{1, 3}));
}

TEST_F(Transactions, MisuseIsAnErrorAndRollbackOfNothingIsHarmless) {
    // With false the object is built without starting a transaction, which is the state that the
    // next checks need.
    db::Transaction transaction(db(), false);
    EXPECT_FALSE(transaction.active());
    EXPECT_THROW(transaction.commit(), db::Error);
    EXPECT_THROW(transaction.commitRetaining(), db::Error);
    // Unlike commit, both rollbacks accept having nothing to undo, so clean-up code can call them
    // without asking active() first.
    EXPECT_NO_THROW(transaction.rollback());
    EXPECT_NO_THROW(transaction.rollbackRetaining());
    transaction.start();
    EXPECT_THROW(transaction.start(), db::Error);
    EXPECT_EQ(&transaction.connection(), &db());
}

TEST_F(Transactions, MovedTransactionKeepsItsWork) {
    db::Transaction first(db());
    db::Statement statement(first, u"INSERT INTO T (ID) VALUES (:ID)"_s);
    insert(statement, 1);
    db::Transaction second = std::move(first);
    // The statement was built on first, yet it must now write into the transaction held by second.
    // Otherwise row 2 would be missing after the commit.
    insert(statement, 2);
    second.commit();
    EXPECT_EQ(committedIds(), (QList<int>{1, 2}));
}

TEST_F(Transactions, AutocommitExecuteCommitsOrLeavesNothing) {
    // No Transaction appears here: execute() on the connection commits by itself, so the other
    // attachment sees the row at once.
    db().execute(u"INSERT INTO T (ID, V) VALUES (:ID, :V)"_s, {{u"ID"_s, 1}, {u"V"_s, u"a"_s}});
    EXPECT_EQ(committedIds(), QList<int>{1});
    // The server refuses the second row of one statement: the first is not kept either.
    EXPECT_THROW(db().execute(u"INSERT INTO T (ID) SELECT 2 FROM RDB$DATABASE UNION ALL "
                              u"SELECT 1 FROM RDB$DATABASE"_s),
                 db::Error);
    EXPECT_THROW(db().execute(u"INSERT INTO T (ID, V) VALUES (:ID, :V)"_s,
                              {{u"ID"_s, 3}, {u"V"_s, u"longer"_s}}),
                 db::Error);
    EXPECT_EQ(committedIds(), QList<int>{1});
}

TEST_F(Transactions, FailedStatementLeavesTheTransactionsEarlierWorkToTheCaller) {
    db::Transaction transaction(db());
    db::Statement statement(transaction, u"INSERT INTO T (ID) VALUES (:ID)"_s);
    insert(statement, 1);
    // The refused insert undoes itself alone. Row 1 is still pending and is committed later
    // together with row 2.
    EXPECT_THROW(insert(statement, 1), db::Error); // duplicate key
    EXPECT_TRUE(transaction.active());
    insert(statement, 2);
    transaction.commit();
    EXPECT_EQ(committedIds(), (QList<int>{1, 2}));
}

TEST_F(Transactions, ConflictingWriteFailsAtOnceInsteadOfWaiting) {
    db().execute(u"INSERT INTO T (ID) VALUES (1)"_s);
    db::Transaction first(db());
    db::Statement update(first, u"UPDATE T SET V = 'a' WHERE ID = 1"_s);
    update.execute();
    db::Transaction second(db());
    db::Statement other(second, u"UPDATE T SET V = 'b' WHERE ID = 1"_s);
    try {
        // Both transactions belong to this one thread, so if this update waited for the first to
        // end, the test would hang instead of failing.
        other.execute();
        FAIL() << "no conflict";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(u"update conflicts with concurrent update"_s))
            << e.text().toStdString();
    }
}

TEST_F(Transactions, OutlivingItsConnectionIsAnErrorNotACrash) {
    // Held by pointer so that the test can destroy the connection while the transaction and
    // statement built on it still exist.
    auto connection = std::make_unique<db::Connection>(db().params());
    connection->connect();
    db::Transaction transaction(*connection);
    db::Statement statement(transaction, u"INSERT INTO T (ID) VALUES (:ID)"_s);
    insert(statement, 1);
    connection.reset(); // rolls the transaction back
    EXPECT_FALSE(transaction.active());
    EXPECT_THROW(transaction.start(), db::Error);
    EXPECT_THROW(insert(statement, 2), db::Error);
    EXPECT_TRUE(committedIds().isEmpty());
}

const QString kInsertIdV = u"INSERT INTO T (ID, V) VALUES (:ID, :V)"_s;

// Units in turn: the one committed stays, the one ended by a failure leaves nothing, and the run's
// statement serves every unit.
TEST_F(Transactions, EachUnitOfARunCommitsWholeOrLeavesNothing) {
    db::RunTransaction run(db());
    struct Case {
        int id;
        bool fails;
    };
    // The order matters. Unit 1 commits id 1; unit 2 inserts id 2, then collides with id 1 and
    // throws before commit(), so its id 2 is dropped too; unit 3 then commits id 3.
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, false}}) {
        try {
            db::RunTransaction::Unit unit(run);
            unit.statements()(kInsertIdV).bind(u"ID"_s, c.id).bind(u"V"_s, u"a"_s).execute();
            if (c.fails) // the unit's second row is refused by the key
                unit.statements()(kInsertIdV).bind(u"ID"_s, 1).bind(u"V"_s, u"b"_s).execute();
            unit.commit();
        } catch (const db::Error& e) {
            EXPECT_TRUE(c.fails) << e.text().toStdString();
        }
    }
    EXPECT_EQ(committedIds(), (QList<int>{1, 3}));
}

TEST_F(Transactions, AStatementTakenAgainHasNoBindingsNorCutsOfItsLastUse) {
    db::RunTransaction run(db());
    {
        db::RunTransaction::Unit unit(run);
        db::Statement& insert = unit.statements()(kInsertIdV);
        insert.cutLongTexts(true);
        insert.bind(u"ID"_s, 1).bind(u"V"_s, u"longer than five"_s).execute();
        unit.commit();
    }
    db::RunTransaction::Unit unit(run);
    db::Statement& again = unit.statements()(kInsertIdV);
    // The first unit cut a text and never collected the record of it, so a statement handed out
    // without a reset would report that cut here.
    EXPECT_TRUE(again.takeTextCuts().empty());
    again.bind(u"ID"_s, 2);
    // Had the binding of V survived from the first unit, this execute would succeed and store an
    // old text under id 2.
    EXPECT_THROW(again.execute(), db::Error); // V left unbound
    EXPECT_EQ(db::scalar(unit.statements(), u"SELECT COUNT(*) FROM T"_s).value_or(0).toInt(), 1);
}

} // namespace
