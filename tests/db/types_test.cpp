// Every column type the program uses, written through a parameter and read back.
#include "db/firebird.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One case of the table: bound goes into the named column of T through a parameter, and read is
// what a later SELECT must return, in type as well as in value.
struct RoundTrip {
    const char* column;
    QVariant bound;
    QVariant read; // what comes back: the same value, as the column's own type
};

// units counts the smallest decimal step: decimal(30, 2) is 0.30 and decimal(-1050, 2) is -10.50.
QVariant decimal(std::int64_t units, int scale) {
    return QVariant::fromValue(db::Decimal(units, scale));
}

// Runs through the values 0 to 255 in order, times over, zero bytes included. With 300 it gives
// 76,800 bytes, which is more than 64 KB.
QByteArray everyByte(int times) {
    QByteArray bytes;
    for (int i = 0; i < 256 * times; ++i) {
        bytes.append(static_cast<char>(i % 256));
    }
    return bytes;
}

std::vector<RoundTrip> roundTrips() {
    const QString bigText = u"Matrícula nº 123, Ônus: NENHUM. "_s.repeated(3000); // > 64 KB
    const QDateTime moment(QDate(2023, 12, 31), QTime(13, 45, 10, 123));
    // Several rows feed one column from different C++ types, so they pin the conversions as well
    // as the storage. 0.1 + 0.2 is slightly above 0.3 as a double and must come back as exactly
    // 0.30; 0.125 sent with three decimals becomes 0.13 in a column with two; a date and time sent
    // to a DATE column loses its time. The smallest int is written as a subtraction because
    // 2147483648 does not fit in an int literal.
    return {
        {"I", 42, 42},
        {"I", -2147483647 - 1, -2147483647 - 1},
        {"I", u"17"_s, 17},
        {"I", 2.5, 3}, // rounded half away from zero, as Firebird casts
        {"I", QVariant(), QVariant()},
        {"S", 32767, 32767},
        {"B", Q_INT64_C(9223372036854775807), Q_INT64_C(9223372036854775807)},
        {"N18", 0.1 + 0.2, decimal(30, 2)},
        {"N18", 10.99, decimal(1099, 2)},
        {"N18", u"9999999999999999.99"_s, decimal(999999999999999999, 2)},
        {"N18", decimal(-1050, 2), decimal(-1050, 2)},
        {"N18", 7, decimal(700, 2)},
        {"N18", u"-0,07"_s, decimal(-7, 2)},
        {"N10", 10.99, decimal(1099, 2)},
        {"N10", decimal(1234567891, 2), decimal(1234567891, 2)},
        {"N10", decimal(125, 3), decimal(13, 2)},
        {"D", 0.1, 0.1},
        {"D", decimal(1099, 2), 10.99},
        {"D", -1e300, -1e300},
        {"DT", QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {"DT", QDate(1858, 11, 17), QDate(1858, 11, 17)},
        {"DT", QDate(1, 1, 1), QDate(1, 1, 1)},
        {"DT", moment, QDate(2023, 12, 31)},
        {"TM", QTime(23, 59, 59, 999), QTime(23, 59, 59, 999)},
        {"TM", QTime(0, 0), QTime(0, 0)},
        {"TS", moment, moment},
        {"TS", QDate(2024, 1, 2), QDateTime(QDate(2024, 1, 2), QTime(0, 0))},
        {"C", u"S"_s, u"S"_s},   // CHAR comes back without its padding
        {"C", u" A"_s, u" A"_s}, // but keeps leading blanks
        {"V", u""_s, u""_s},     // empty is not NULL
        {"V", QString(), u""_s}, // nor is a null QString: only an empty QVariant is
        {"V", u"ÇÃÉ ª º àü"_s, u"ÇÃÉ ª º àü"_s},
        {"V", decimal(1099, 2), u"10.99"_s},
        {"TB", bigText, bigText},
        {"TB", u""_s, u""_s},
        {"BB", everyByte(300), everyByte(300)},
        {"O", QByteArray("\x00\x01\xff", 3), QByteArray("\x00\x01\xff", 3)},
    };
}

class Types : public testkit::EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        EmbeddedDatabaseTest::SetUp();
        // Every column but ID accepts NULL, so a test can fill one and leave the others out. The
        // sizes set the limits that the refusals probe: 5 characters for C, 40 for V, 32767 for S.
        // The OCTETS character set makes O a column of raw bytes, read back as a QByteArray.
        db().execute(u"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, S SMALLINT, "
                     u"B BIGINT, N18 NUMERIC(18,2), N10 NUMERIC(10,2), D DOUBLE PRECISION, "
                     u"DT DATE, TM TIME, TS TIMESTAMP, C CHAR(5), V VARCHAR(40), "
                     u"TB BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY, "
                     u"O VARCHAR(10) CHARACTER SET OCTETS)"_s);
    }
};

TEST_F(Types, RoundTripThroughParameters) {
    int id = 0;
    for (const RoundTrip& c : roundTrips()) {
        SCOPED_TRACE(testing::Message() << c.column << " <- " << testing::PrintToString(c.bound));
        // Each case has a row of its own, so the cases share one table without clearing it.
        ++id;
        // A column name cannot be a parameter in SQL, so it is put into the statement text, while
        // the value still travels as :VALOR.
        const QString column = QString::fromLatin1(c.column);
        {
            db::Transaction transaction(db());
            db::Statement insert(transaction,
                                 u"INSERT INTO T (ID, %1) VALUES (:ID, :VALOR)"_s.arg(column));
            insert.bind(u"ID"_s, id).bind(u"VALOR"_s, c.bound).execute();
            transaction.commit();
        }
        // The insert has been committed and its transaction is gone, so the value read here comes
        // from the stored row.
        db::Transaction transaction(db());
        db::Statement select(transaction, u"SELECT %1 FROM T WHERE ID = :ID"_s.arg(column));
        select.bind(u"ID"_s, id).execute();
        ASSERT_TRUE(select.next());
        const QVariant read = select.value(0);
        // Compared separately because QVariant's equality converts between numeric types: an int
        // 42 equals a 64-bit 42, and the wrong type would pass unnoticed.
        EXPECT_EQ(read.metaType(), c.read.metaType());
        EXPECT_EQ(read, c.read);
        // Tells NULL from empty: the case bound to an empty QVariant must read as null, while
        // those that return an empty text must not.
        EXPECT_EQ(select.isNull(0), c.read.isNull());
        EXPECT_FALSE(select.next());
    }
}

// A value that the column cannot take, with a piece of text that lets the user recognise it in the
// message.
struct Refusal {
    const char* column;
    QVariant bound;
    QString named; // a piece the error must show
};

TEST_F(Types, ValuesThatDoNotFitAreErrorsNamingTheParameter) {
    // The cases cover length, range, syntax and calendar. The largest 64-bit integer fails in N18
    // because two decimals would multiply it by 100 and overflow, and 31/02/2024 is well formed
    // but no such day exists.
    const Refusal refusals[] = {
        {"C", u"TOO LONG"_s, u"TOO LONG"_s},
        {"V", u"x"_s.repeated(41), u"41"_s},
        {"S", 40000, u"40000"_s},
        {"I", u"12a"_s, u"12a"_s},
        {"N18", decimal(std::numeric_limits<std::int64_t>::max(), 0), u"9223372036854775807"_s},
        {"DT", u"31/02/2024"_s, u"31/02/2024"_s},
        // Dates a column cannot hold are refused, not sent.
        {"DT", QDate(10000, 1, 1), u"DATA"_s},
        {"DT", QDate(-1, 12, 31), u"DATA"_s},
        {"TS", QDateTime(QDate(-1, 12, 31), QTime(21, 0)), u"DATA E HORA"_s},
        {"TM", u"25:00"_s, u"25:00"_s},
        {"D", u"dez"_s, u"dez"_s},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(testing::Message() << r.column << " <- " << testing::PrintToString(r.bound));
        db::Transaction transaction(db());
        db::Statement insert(transaction, u"INSERT INTO T (ID, %1) VALUES (1, :VALOR)"_s.arg(
                                              QString::fromLatin1(r.column)));
        try {
            // The statement is never executed: bind() itself must throw, before the value goes
            // into a row. This is also why the fixed ID of 1 can serve every case.
            insert.bind(u"VALOR"_s, r.bound);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.text().contains(u"VALOR"_s)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(r.named)) << e.text().toStdString();
        }
    }
}

} // namespace
