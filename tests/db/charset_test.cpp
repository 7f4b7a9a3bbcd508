// Text travels as Latin-1: what ISO8859_1 holds round-trips, typographic characters go in as
// their plain equivalents, anything else is an error that names the text, never a silent '?'.
#include "db/firebird.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test here works on table T, which gives the same text two homes: V, limited to 40
// characters, and B, a text blob with no such width. SetUp runs before every test and its CREATE
// TABLE would fail on a second T, so the base fixture has to hand over a database that does not
// hold one yet.
class Charset : public testkit::EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        // Must run first: the CREATE TABLE below already needs the connection that db() returns.
        EmbeddedDatabaseTest::SetUp();
        db().execute(u"CREATE TABLE T (ID INTEGER, V VARCHAR(40), B BLOB SUB_TYPE TEXT)"_s);
    }

    // Counts in a transaction of its own, so it sees just what is already committed. COUNT(*)
    // yields one row even on an empty table, which is why the result is read without a check.
    int rows() {
        db::Transaction transaction(db());
        return db::scalar(transaction, u"SELECT COUNT(*) FROM T"_s)->toInt();
    }
};

TEST_F(Charset, LatinAccentsRoundTripAsOneByteEach) {
    const QString text = u"ÇÃÉ ª º"_s;
    // One bound value serves both places where :V stands.
    db().execute(u"INSERT INTO T (ID, V, B) VALUES (1, :V, :V)"_s, {{u"V"_s, text}});
    db::Transaction transaction(db());
    db::Statement select(transaction, u"SELECT V, B, OCTET_LENGTH(V), V = 'ÇÃÉ ª º' FROM T"_s);
    select.execute();
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value(0), text);
    EXPECT_EQ(select.value(1), text);
    // The text has 7 characters, so 7 bytes are expected. The same text in UTF-8 would take 12, as
    // five of its characters need two bytes there.
    EXPECT_EQ(select.value(2).toInt(), text.size());
    EXPECT_EQ(select.value(3), true); // the literal in the statement was sent as Latin-1 too
}

TEST_F(Charset, CharacterOutsideLatin1IsAnErrorNamingTheText) {
    // The first text also holds the euro sign, which has a plain equivalent, and ó, which Latin-1
    // has, so Ł is the first character with nowhere to go. The emoji is two UTF-16 units and must
    // be quoted as one whole character.
    const std::pair<QString, QString> cases[] = {
        {u"Preço: 10 € em Łódź"_s, u"Ł"_s}, {u"emoji 😀"_s, u"😀"_s}, {u"☃"_s, u"☃"_s}};
    for (const auto& [text, character] : cases) {
        SCOPED_TRACE(text.toStdString());
        for (const char* column : {"V", "B"}) {
            try {
                db().execute(
                    u"INSERT INTO T (ID, %1) VALUES (1, :TEXTO)"_s.arg(QString::fromLatin1(column)),
                    {{u"TEXTO"_s, text}});
                ADD_FAILURE() << "accepted";
            } catch (const db::Error& e) {
                // The message has to lead a user to the spot: the full text, the offending
                // character in quotes, the parameter's name and the character set.
                EXPECT_TRUE(e.text().contains(text)) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(u"\"%1\""_s.arg(character)))
                    << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(u"TEXTO"_s)) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(u"ISO8859_1"_s)) << e.text().toStdString();
                EXPECT_EQ(e.sqlState(), u"22021"_s); // the value, not the database, is at fault
            }
        }
    }
    EXPECT_EQ(rows(), 0);
}

TEST_F(Charset, TypographicCharactersGoInAsTheirPlainEquivalents) {
    // An equivalent may be longer or shorter than what was typed: the ellipsis becomes three
    // characters, the thin space an ordinary one, and the zero-width space disappears. The
    // no-break space U+00A0 stays as it is because Latin-1 has it.
    const std::pair<QString, QString> cases[] = {
        {u"JOANA D’ÁVILA"_s, u"JOANA D'ÁVILA"_s},
        {u"‘aspas’ “duplas” „baixas‟"_s, u"'aspas' \"duplas\" \"baixas\""_s},
        {u"10–20 — fim…"_s, u"10-20 - fim..."_s},
        {u"R$ 5 ou 1 €"_s, u"R$ 5 ou 1 EUR"_s},
        {u"Œuvre™ • item\u00A0ok\u2009fino\u200B"_s, u"OEuvreTM - item\u00A0ok fino"_s},
    };
    int id = 0;
    for (const auto& [typed, plain] : cases) {
        SCOPED_TRACE(typed.toStdString());
        ++id;
        db().execute(u"INSERT INTO T (ID, V, B) VALUES (:ID, :V, :V)"_s,
                     {{u"ID"_s, id}, {u"V"_s, typed}});
        db::Transaction transaction(db());
        db::Statement select(transaction, u"SELECT V, B FROM T WHERE ID = :ID"_s);
        select.bind(u"ID"_s, id).execute();
        ASSERT_TRUE(select.next());
        EXPECT_EQ(select.value(0).toString(), plain);
        EXPECT_EQ(select.value(1).toString(), plain);
    }
}

TEST_F(Charset, TextLongerThanItsColumnIsRefusedOrCutWhenAsked) {
    // 54 characters for a column of 40. The dash stands at position 46, beyond the cut.
    const QString whole = u"ESCRITURA DE COMPRA E VENDA DE IMÓVEL URBANO — LOTE 12"_s;
    try {
        db().execute(u"INSERT INTO T (ID, V) VALUES (1, :V)"_s, {{u"V"_s, whole}});
        ADD_FAILURE() << "accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.sqlState(), u"22001"_s);
    }
    db::Transaction transaction(db());
    db::Statement insert(transaction, u"INSERT INTO T (ID, V, B) VALUES (2, :V, :V)"_s);
    // Cutting is asked for on this one statement; the same text was refused above with SQLSTATE
    // 22001, the code for data too long.
    insert.cutLongTexts(true);
    insert.bind(u"V"_s, whole).execute();
    const auto cuts = insert.takeTextCuts();
    ASSERT_EQ(cuts.size(), 1u); // the blob holds it whole
    EXPECT_EQ(cuts[0].parameter, u"V"_s);
    // The record keeps the text as typed, with its long dash, not the converted or shortened form.
    EXPECT_EQ(cuts[0].value, whole);
    EXPECT_EQ(cuts[0].width, 40);
    // Taking the cuts also empties the list, so a caller gets each one once.
    EXPECT_TRUE(insert.takeTextCuts().empty());
    EXPECT_EQ(db::scalar(transaction, u"SELECT V FROM T WHERE ID = 2"_s),
              u"ESCRITURA DE COMPRA E VENDA DE IMÓVEL UR"_s);
}

TEST_F(Charset, StatementTextOutsideLatin1IsAnError) {
    try {
        db().execute(u"INSERT INTO T (ID, V) VALUES (1, 'ł')"_s);
        FAIL() << "accepted";
    } catch (const db::Error& e) {
        // There is no parameter to name here, so the message says COMANDO SQL where a parameter's
        // name would stand.
        EXPECT_TRUE(e.text().contains(u"'ł'"_s)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(u"COMANDO SQL"_s)) << e.text().toStdString();
    }
    EXPECT_EQ(rows(), 0);
}

TEST_F(Charset, NoneConnectionReadsAndWritesTheSameLatin1Bytes) {
    db().execute(u"INSERT INTO T (ID, V) VALUES (1, :V)"_s, {{u"V"_s, u"São João"_s}});
    db::ConnectionParams params = db().params();
    params.charset = QString::fromLatin1(db::kCharsetNone);
    db::Connection none(params);
    none.connect();
    none.execute(u"INSERT INTO T (ID, V) VALUES (2, :V)"_s, {{u"V"_s, u"Ação Ç"_s}});
    // NONE does not widen what may be written: text is still turned into Latin-1, where Ł has no
    // byte.
    EXPECT_THROW(none.execute(u"INSERT INTO T (ID, V) VALUES (3, :V)"_s, {{u"V"_s, u"Ł"_s}}),
                 db::Error);
    {
        db::Transaction transaction(none);
        EXPECT_EQ(db::scalar(transaction, u"SELECT V FROM T WHERE ID = 1"_s), u"São João"_s);
    }
    // Reading row 2 through the ISO8859_1 connection shows that the NONE connection stored the
    // very same bytes.
    db::Transaction transaction(db());
    EXPECT_EQ(db::scalar(transaction, u"SELECT V FROM T WHERE ID = 2"_s), u"Ação Ç"_s);
}

TEST_F(Charset, SystemTablesTextComesBackInLatin1Too) {
    db().execute(u"COMMENT ON TABLE T IS 'Descrição: ação'"_s);
    db::Transaction transaction(db());
    db::Statement select(transaction, u"SELECT RDB$RELATION_NAME, RDB$DESCRIPTION FROM "
                                      u"RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"_s);
    select.bind(u"NOME"_s, u"T"_s).execute();
    ASSERT_TRUE(select.next());
    // Firebird pads names in its system tables with blanks, yet the value is compared with a bare
    // T, so the padding must be gone by the time it gets here.
    EXPECT_EQ(select.value(0), u"T"_s);
    EXPECT_EQ(select.value(1), u"Descrição: ação"_s);
}

TEST_F(Charset, OtherCharsetsAreRefused) {
    db::ConnectionParams params = db().params();
    params.charset = u"UTF8"_s;
    db::Connection utf8(params);
    // The refusal comes from connect(); building the Connection with these parameters is still
    // allowed.
    EXPECT_THROW(utf8.connect(), db::Error);
}

} // namespace
