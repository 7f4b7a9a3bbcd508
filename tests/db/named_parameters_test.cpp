/*
 * Checks how named parameters such as ":ID" become the "?" markers Firebird expects, and how the
 * parser records which name each marker takes. Every Case runs through the same test body, which
 * parses its SQL and compares the rewritten text, the names and the marker indexes. No database is
 * involved.
 */
#include "db/fb_sql.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case {
    QString sql;
    QString firebird;
    QStringList names;
    // One index into names for each "?", left to right. For :A, :b, :a it is {0, 1, 0}: names
    // match regardless of case, and the first spelling is kept.
    std::vector<int> marker;
};

class NamedParameters : public testing::TestWithParam<Case> {};

TEST_P(NamedParameters, BecomeQuestionMarks) {
    const auto& c = GetParam();
    const db::fb::NamedSql parsed = db::fb::parseNamedParameters(c.sql);
    EXPECT_EQ(parsed.sql, c.firebird);
    EXPECT_EQ(parsed.names, c.names);
    EXPECT_EQ(parsed.marker, c.marker);
}

// Colons inside literals, quoted identifiers and comments stay, as does one with no name after it.
// Procedure and trigger definitions are left whole, since a colon there marks a variable of the
// body. EXECUTE BLOCK is split: its header's parameters are replaced, its body's are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParameters,
    testing::Values(
        Case{u"SELECT * FROM T WHERE A = :A AND B = :b OR A = :a"_s,
             u"SELECT * FROM T WHERE A = ? AND B = ? OR A = ?"_s,
             {u"A"_s, u"b"_s},
             {0, 1, 0}},
        Case{u"UPDATE T SET A=:NOVO WHERE ID=:ID_1$X"_s,
             u"UPDATE T SET A=? WHERE ID=?"_s,
             {u"NOVO"_s, u"ID_1$X"_s},
             {0, 1}},
        Case{u"SELECT ':X', \"A:B\", 'it''s :Y' FROM T -- :C\nWHERE X = /* :D */ :E"_s,
             u"SELECT ':X', \"A:B\", 'it''s :Y' FROM T -- :C\nWHERE X = /* :D */ ?"_s,
             {u"E"_s},
             {0}},
        Case{u"SELECT 'unterminated :X"_s, u"SELECT 'unterminated :X"_s, {}, {}},
        Case{u"SELECT 1 FROM T WHERE A = 1 : 2"_s, u"SELECT 1 FROM T WHERE A = 1 : 2"_s, {}, {}},
        Case{u"/* lead */ create or alter procedure P (A INTEGER) AS BEGIN X = :A; END"_s,
             u"/* lead */ create or alter procedure P (A INTEGER) AS BEGIN X = :A; END"_s,
             {},
             {}},
        Case{u"RECREATE TRIGGER TG FOR T BEFORE INSERT AS BEGIN NEW.A = :B; END"_s,
             u"RECREATE TRIGGER TG FOR T BEFORE INSERT AS BEGIN NEW.A = :B; END"_s,
             {},
             {}},
        Case{u"EXECUTE BLOCK (A INTEGER = :A, B INTEGER = :B) RETURNS (R INTEGER) AS "
             u"BEGIN R = :A + :B; SUSPEND; END"_s,
             u"EXECUTE BLOCK (A INTEGER = ?, B INTEGER = ?) RETURNS (R INTEGER) AS "
             u"BEGIN R = :A + :B; SUSPEND; END"_s,
             {u"A"_s, u"B"_s},
             {0, 1}},
        Case{u"SELECT CAST(:NOME AS VARCHAR(10)) AS \"BAS\" FROM RDB$DATABASE"_s,
             u"SELECT CAST(? AS VARCHAR(10)) AS \"BAS\" FROM RDB$DATABASE"_s,
             {u"NOME"_s},
             {0}}));

} // namespace
