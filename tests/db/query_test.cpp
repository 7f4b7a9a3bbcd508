// Reading a whole query into a dataset, on a connection or within a transaction.

#include "db/dataset.h"
#include "db/firebird.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Queries : public testkit::EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        EmbeddedDatabaseTest::SetUp();
        db().execute(u"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(5))"_s);
        // RDB$DATABASE holds a single row, so each SELECT yields one row and a single statement
        // inserts all three. Row 2 has a NULL and row 3 a non-ASCII letter, which the tests below
        // rely on.
        db().execute(u"INSERT INTO T (ID, V) SELECT 1, 'um' FROM RDB$DATABASE UNION ALL "
                     "SELECT 2, NULL FROM RDB$DATABASE UNION ALL SELECT 3, 'três' FROM "
                     "RDB$DATABASE"_s);
    }

    // Reads by row number from a const dataset, so the current row stays where the query left it.
    static QStringList ids(const db::Dataset& rows) {
        QStringList found;
        for (int row = 0; row < rows.rowCount(); ++row)
            found << rows.value(row, u"ID"_s).toString();
        return found;
    }
};

// The named-twice case binds ID = 2 once for both markers: the conditions become ID = 2 and ID =
// 3, and the descending order gives 3, 2.
TEST_F(Queries, ReadEveryRowWithTheFirstCurrent) {
    struct Case {
        const char* name;
        QString sql;
        QVariantMap params;
        QStringList ids;
    } cases[] = {
        {"all", u"SELECT * FROM T ORDER BY ID"_s, {}, {u"1"_s, u"2"_s, u"3"_s}},
        {"a parameter named twice",
         u"SELECT * FROM T WHERE ID = :ID OR ID = :ID + 1 ORDER BY ID DESC"_s,
         {{u"ID"_s, 2}},
         {u"3"_s, u"2"_s}},
        {"a text crossing the charset",
         u"SELECT * FROM T WHERE V = :V"_s,
         {{u"V"_s, u"três"_s}},
         {u"3"_s}},
        {"no row", u"SELECT * FROM T WHERE ID > :ID"_s, {{u"ID"_s, 3}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const db::Dataset rows = db::query(db(), c.sql, c.params);
        // Checked for the empty result as well: the column names must be there even when no row
        // is.
        EXPECT_EQ(rows.columns(), (QStringList{u"ID"_s, u"V"_s}));
        EXPECT_EQ(ids(rows), c.ids);
        // A new dataset stands on its first row, so it is at the end only if it has none.
        EXPECT_EQ(rows.eof(), c.ids.isEmpty());
        if (!c.ids.isEmpty()) {
            // field() takes no row number: it reads the current row, which must be the first.
            EXPECT_EQ(rows.field(u"ID"_s).toString(), c.ids.front());
        }
    }
}

TEST_F(Queries, WithinATransactionTheySeeItsWorkAndLeaveItOpen) {
    db::Transaction transaction(db());
    db::Statement insert(transaction, u"INSERT INTO T (ID, V) VALUES (4, 'novo')"_s);
    insert.execute();

    // Passing the transaction instead of the connection lets the query see row 4 before it is
    // committed.
    const db::Dataset inside =
        db::query(transaction, u"SELECT * FROM T WHERE ID = :ID"_s, {{u"ID"_s, 4}});
    EXPECT_EQ(inside.field(u"V"_s).toString(), u"novo"_s);
    // The query must neither commit nor end a transaction it was given; that is left to the
    // caller.
    EXPECT_TRUE(transaction.active());
    // A query on the connection reads only what is committed.
    EXPECT_TRUE(db::query(db(), u"SELECT * FROM T WHERE ID = 4"_s).isEmpty());

    // Had the query committed, row 4 would survive this rollback and the next check would fail.
    transaction.rollback();
    EXPECT_TRUE(db::query(db(), u"SELECT * FROM T WHERE ID = 4"_s).isEmpty());
}

TEST_F(Queries, FailuresAreDatabaseErrorsAndLeaveTheConnectionUsable) {
    EXPECT_THROW(db::query(db(), u"SELECT * FROM MISSING"_s), db::Error);
    // The SQL asks for ID but the value is given under OTHER; the mismatch must raise an error
    // rather than run with ID unset.
    EXPECT_THROW(db::query(db(), u"SELECT * FROM T WHERE ID = :ID"_s, {{u"OTHER"_s, 1}}),
                 db::Error);
    // Runs on the same connection after both failures. Only row 2 has a NULL in V.
    EXPECT_EQ(ids(db::query(db(), u"SELECT ID FROM T WHERE V IS NULL"_s)), QStringList{u"2"_s});
}

} // namespace
