// What a move leaves behind: a connection, transaction or statement that says it cannot be used,
// while the object it moved into goes on.

#include "db/dataset.h"
#include "db/firebird.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Gives each test an empty table T beside the fixture's own connection. CREATE TABLE fails if T
// already exists, so a test must start on a database without it.
class MovedFrom : public testkit::EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        EmbeddedDatabaseTest::SetUp();
        db().execute(u"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"_s);
    }

    // Every use raises a db::Error that says the object was moved.
    static void
    expectRefused(const std::vector<std::pair<const char*, std::function<void()>>>& uses,
                  const QString& says) {
        // A failed check doesn't stop the loop: the remaining uses still run, and the trace names
        // the one that failed.
        for (const auto& [name, use] : uses) {
            SCOPED_TRACE(name);
            // Only db::Error is caught; an exception of another type leaves the helper and fails
            // the test.
            try {
                use();
                ADD_FAILURE() << "no error";
            } catch (const db::Error& e) {
                // Matching on part of the text lets the message carry more, yet still tells a
                // refusal due to the move from another database error.
                EXPECT_TRUE(e.text().contains(says)) << e.text().toStdString();
            }
        }
    }
};

TEST_F(MovedFrom, AConnectionSaysItIsDisconnectedAndRefusesEveryUse) {
    // A second connection, so that db() remains usable to check the outcome from outside.
    db::Connection left(db().params());
    // Connected before the move, so that there is a live attachment to hand over.
    left.connect();
    db::Connection moved = std::move(left);

    EXPECT_FALSE(left.connected());
    // The lambdas capture by reference and so act on the moved-from object itself. Results are
    // cast to void because only the exception matters.
    expectRefused({{"params", [&] { (void)left.params(); }},
                   {"setParams", [&] { left.setParams(db().params()); }},
                   {"connect", [&] { left.connect(); }},
                   {"disconnect", [&] { left.disconnect(); }},
                   {"execute", [&] { left.execute(u"DELETE FROM T"_s); }},
                   {"transaction", [&] { db::Transaction t(left); }},
                   {"attachmentCount", [&] { (void)left.attachmentCount(); }},
                   {"dropDatabase", [&] { left.dropDatabase(); }}},
                  u"A CONEXÃO FOI MOVIDA"_s);

    // The row is counted through db(), another connection, so it is seen only if execute() on the
    // new owner also committed it.
    moved.execute(u"INSERT INTO T (ID) VALUES (1)"_s);
    EXPECT_EQ(db::query(db(), u"SELECT ID FROM T"_s).rowCount(), 1);
}

TEST_F(MovedFrom, ATransactionSaysItIsInactiveRefusesWorkAndRollsBackNothing) {
    db::Transaction left(db());
    // The row is inserted but not yet committed when the transaction moves, so there is pending
    // work that a stray rollback could lose.
    db::Statement insert(left, u"INSERT INTO T (ID) VALUES (1)"_s);
    insert.execute();
    db::Transaction moved = std::move(left);

    EXPECT_FALSE(left.active());
    EXPECT_NO_THROW(left.rollback()); // a failure handler may always roll back
    EXPECT_NO_THROW(left.rollbackRetaining());
    expectRefused({{"start", [&] { left.start(); }},
                   {"commit", [&] { left.commit(); }},
                   {"commitRetaining", [&] { left.commitRetaining(); }},
                   {"connection", [&] { (void)left.connection(); }},
                   {"statement", [&] { db::Statement s(left, u"SELECT 1 FROM RDB$DATABASE"_s); }}},
                  u"A TRANSAÇÃO FOI MOVIDA"_s);

    EXPECT_TRUE(moved.active());
    // Commits the row inserted before the move. Had either rollback on the old object reached the
    // database, the count below would be 0 instead of 1.
    moved.commit();
    EXPECT_EQ(db::query(db(), u"SELECT ID FROM T"_s).rowCount(), 1);
}

TEST_F(MovedFrom, AStatementRefusesEveryUse) {
    db::Transaction transaction(db());
    db::Statement left(transaction, u"SELECT ID FROM T WHERE ID = :ID"_s);
    // Moved before its parameter is bound or it is executed. Such a statement might fail for other
    // reasons too, so the message is what ties each error to the move.
    db::Statement moved = std::move(left);

    expectRefused({{"bind", [&] { left.bind(u"ID"_s, 1); }},
                   {"execute", [&] { left.execute(); }},
                   {"next", [&] { (void)left.next(); }},
                   {"columns", [&] { (void)left.columns(); }},
                   {"value", [&] { (void)left.value(0); }},
                   {"affectedRows", [&] { (void)left.affectedRows(); }}},
                  u"O COMANDO FOI MOVIDO"_s);

    // The parameter is still known after the move. T is empty in this test, so a successful run
    // finds no row.
    moved.bind(u"ID"_s, 1).execute();
    EXPECT_FALSE(moved.next());
}

} // namespace
