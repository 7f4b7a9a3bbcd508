#include "demo/standins.h"
#include "platform/stored_password.h"
#include "schema_probe.h"
#include "shapes.h"
#include "testkit/firebird.h"
#include "testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

using standins::Rows;

namespace {

using Builder = std::function<void(const db::ConnectionParams&, Rows)>;

// One row of the table that drives the tests. The name is both the key for standIn() and part of
// the generated test names; the shape is a function, so it is only built when a test asks for it.
struct StandIn {
    const char* name;
    Builder build;
    std::function<standins_test::DatabaseShape()> shape;
};

// Built on first use and kept for the whole run, so references into it stay valid. The lambdas
// reduce builders that take more arguments to the two that Builder passes.
const std::vector<StandIn>& standIns() {
    static const std::vector<StandIn> all = {
        {"management",
         [](const db::ConnectionParams& p, Rows r) { standins::createManagement(p, r); },
         standins_test::managementShape},
        {"rgiNewer",
         [](const db::ConnectionParams& p, Rows r) {
             // Both RGI entries call the same builder; the layout fixed here has to match the
             // shape function in the same entry.
             standins::createRgi(p, standins::RgiLayout::Newer, r);
         },
         standins_test::rgiNewerShape},
        {"rgiOlder",
         [](const db::ConnectionParams& p, Rows r) {
             standins::createRgi(p, standins::RgiLayout::Older, r);
         },
         standins_test::rgiOlderShape},
        {"notas", standins::createNotas, standins_test::notasShape},
        {"protesto", standins::createProtesto, standins_test::protestoShape},
        {"protestoCentral", standins::createProtestoCentral, standins_test::protestoCentralShape},
    };
    return all;
}

// Compares the text of the names rather than the pointers. An unknown name throws with that name
// in the message, so a mistyped case fails instead of testing another database.
const StandIn& standIn(const char* name) {
    for (const StandIn& s : standIns())
        if (QLatin1StringView(s.name) == QLatin1StringView(name))
            return s;
    throw std::logic_error(name);
}

db::Connection attach(const db::ConnectionParams& params) {
    db::Connection connection(params);
    connection.connect();
    return connection;
}

// --- Shape: tables, columns in order with types and widths, character set, generators ---------

class StandInShapeTest : public ::testing::TestWithParam<std::tuple<StandIn, bool>> {};

TEST_P(StandInShapeTest, HoldsExactlyTheTablesColumnsAndGeneratorsSondreliaUses) {
    const auto& [standin, throughServer] = GetParam();
    std::optional<testkit::ServerAccount> account;
    if (throughServer) {
        // A machine without a server account skips the server half and still runs the embedded
        // one.
        account = testkit::serverAccount();
        if (!account)
            GTEST_SKIP() << testkit::kNoServerReason;
    }
    // Declared before the connection and so destroyed after it: the folder goes only once the
    // connection has ended.
    const testkit::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("standin.fdb"));
    const db::ConnectionParams params =
        account ? testkit::serverParams(*account, path) : testkit::embeddedParams(path);

    standin.build(params, Rows::None);

    db::Connection connection = attach(params);
    const standins_test::DatabaseShape expected = standin.shape();
    QStringList expectedTables;
    // The columns are compared table by table, with the table name attached to a failure; each
    // text column must also be ISO8859_1.
    for (const auto& table : expected.tables) {
        const QString name = QString::fromLatin1(table.table);
        expectedTables << name;
        EXPECT_EQ(standins_test::columns(connection, name), table.columns) << table.table;
        EXPECT_EQ(standins_test::columnsNotInLatin1(connection, name), QStringList())
            << table.table;
    }
    // Comparing the complete lists catches an extra table or generator as well as an absent one.
    EXPECT_EQ(standins_test::tables(connection), expectedTables);
    EXPECT_EQ(standins_test::generators(connection), expected.generators);
    connection.dropDatabase();
}

INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, StandInShapeTest,
                         ::testing::Combine(::testing::ValuesIn(standIns()), ::testing::Bool()),
                         [](const auto& testInfo) {
                             return std::string(std::get<0>(testInfo.param).name) +
                                    (std::get<1>(testInfo.param) ? "Server" : "Embedded");
                         });

// --- Rows: what a fresh installation holds, and the demo on top of it -------------------------

struct RowsCase {
    // Has to equal a name in standIns(), otherwise the lookup throws.
    const char* standin;
    Rows rows;
    // Only the first column of the result is read, so a case that checks several values joins them
    // into one text, and one with several rows needs its own ORDER BY.
    const char* query;
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RowsCase; without it a failing case would be shown as raw bytes.
void PrintTo(const RowsCase& c, std::ostream* os) {
    *os << c.standin << (c.rows == Rows::Demo ? " demo: " : ": ") << c.query;
}

class StandInRowsTest : public ::testing::TestWithParam<RowsCase> {};

// Builds a new database for every case, so no query can be affected by another case.
TEST_P(StandInRowsTest, QueryGivesTheExpectedRows) {
    const RowsCase& c = GetParam();
    const testkit::TempDir dir;
    const db::ConnectionParams params =
        testkit::embeddedParams(dir.filePath(QStringLiteral("standin.fdb")));
    standIn(c.standin).build(params, c.rows);

    db::Connection connection = attach(params);
    EXPECT_EQ(standins_test::column(connection, QString::fromUtf8(c.query)), c.expected);
}

// Reads the items as UTF-8, unlike the Latin-1 helper of the shapes, because the expected rows
// contain accents, as in "CARTÓRIO".
QStringList texts(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

// In SQL a null makes a whole concatenation null, hence the COALESCE around locations that may be
// unset. Adding up the counts lets a single "0" show that three tables are empty. Rows ordered by
// a joined text sort as text, so "16 2 4.13" comes before "4 13 28.86".
const RowsCase kRowsCases[] = {
    // A fresh management database has its one parameters row, with no locations yet.
    {"management", Rows::None,
     "SELECT COALESCE(PATH_RGI, '') || COALESCE(PATH_NOTAS, '') || COALESCE(PATH_PROTESTO, '') "
     "|| COALESCE(SERVER_MAS, '') || COALESCE(PATH_MAS, '') || COALESCE(PATH_SONDRELIA, '') || "
     "SONDRELIA FROM PARAMETROS",
     texts({"N"})},
    {"management", Rows::None,
     "SELECT (SELECT COUNT(*) FROM SERVENTIA) + (SELECT COUNT(*) FROM USUARIOS) + "
     "(SELECT COUNT(*) FROM CERTIDAO) FROM RDB$DATABASE",
     texts({"0"})},
    // The protest system's counters and parameter rows 12 and 114 come with its installation.
    {"protesto", Rows::None,
     "SELECT ID_PARAMETRO || '=' || VALOR FROM PARAMETROS ORDER BY ID_PARAMETRO",
     texts({"12=5", "114="})},
    {"protesto", Rows::None, "SELECT CAMPO || '=' || VALOR FROM IDS ORDER BY CAMPO",
     texts({"ID_ATO=1", "ID_CUSTA=1"})},
    {"protesto", Rows::None,
     "SELECT (SELECT COUNT(*) FROM FERIADOS) + (SELECT COUNT(*) FROM CERTIDOES) + "
     "(SELECT COUNT(*) FROM CUSTAS) FROM RDB$DATABASE",
     texts({"0"})},
    {"protestoCentral", Rows::None, "SELECT COUNT(*) FROM TABCUS", texts({"0"})},
    {"rgiNewer", Rows::None, "SELECT GEN_ID(ID_ATO, 0) FROM RDB$DATABASE", texts({"0"})},

    // Demo: one office, its tax rate, two enabled users and one that is not.
    {"management", Rows::Demo,
     "SELECT CODIGO || ' - ' || DESCRICAO || ' - ' || CIDADE FROM SERVENTIA",
     texts({"123 - CARTÓRIO DO 1º OFÍCIO DE SÃO JORGE DA SERRA - SÃO JORGE DA SERRA"})},
    {"management", Rows::Demo,
     "SELECT CAST(ALIQUOTA_ISS AS VARCHAR(10)) || ' ' || SONDRELIA FROM PARAMETROS",
     texts({"5.00 S"})},
    {"management", Rows::Demo, "SELECT LOGIN || ' ' || SONDRELIA FROM USUARIOS ORDER BY ID_USUARIO",
     texts({"ANA S", "BRUNO S", "CARLOS N"})},
    // Demo: holidays (one inactive, which still counts), counters in use, the rows 12 and 114.
    {"protesto", Rows::Demo,
     "SELECT DIA || '/' || MES || ' ' || ATIVO FROM FERIADOS "
     "WHERE (DIA = 25 AND MES = 12) OR ATIVO <> 'S' ORDER BY MES, DIA",
     texts({"25/12 S", "31/12 N"})},
    {"protesto", Rows::Demo, "SELECT COUNT(*) FROM FERIADOS", texts({"12"})},
    {"protesto", Rows::Demo, "SELECT CAMPO || '=' || VALOR FROM IDS ORDER BY CAMPO",
     texts({"ID_ATO=20431", "ID_CUSTA=61207"})},
    {"protesto", Rows::Demo, "SELECT ID_PARAMETRO FROM PARAMETROS ORDER BY ID_PARAMETRO",
     texts({"12", "114"})},
    // Demo: the certificate's fee items, tables 1 and 16 among them.
    {"protestoCentral", Rows::Demo,
     "SELECT TAB || ' ' || ITEM || ' ' || TOTAL FROM TABCUS WHERE COD = 4022 ORDER BY 1",
     texts({"1 4 6.78", "16 2 4.13", "4 13 28.86"})},
    // Demo: the registers have been numbering for a while, in either RGI layout.
    {"rgiNewer", Rows::Demo,
     "SELECT GEN_ID(ID_ATO, 0) || ' ' || GEN_ID(ID_CUSTA, 0) FROM RDB$DATABASE",
     texts({"48310 96544"})},
    {"rgiOlder", Rows::Demo,
     "SELECT GEN_ID(ID_ATO, 0) || ' ' || GEN_ID(ID_CUSTA, 0) FROM RDB$DATABASE",
     texts({"48310 96544"})},
    {"notas", Rows::Demo,
     "SELECT GEN_ID(ID_ATO, 0) || ' ' || GEN_ID(ID_CUSTA, 0) FROM RDB$DATABASE",
     texts({"7215 15380"})},
};

// Cases are numbered by position, so a row inserted in the middle renumbers the tests after it.
INSTANTIATE_TEST_SUITE_P(Cases, StandInRowsTest, ::testing::ValuesIn(kRowsCases));

// --- Demo passwords in the shifted form --------------------------------------------------------

class DemoPasswordTest : public ::testing::TestWithParam<int> {};

// Offsets chosen so that stored bytes cover plain letters, bytes above 127, control characters
// and a NUL (159 turns the leading "a" into byte 0).
TEST_P(DemoPasswordTest, StoresEachPasswordShiftedAndReadsBackToThePlainOne) {
    const int offset = GetParam();
    const testkit::TempDir dir;
    const db::ConnectionParams params =
        testkit::embeddedParams(dir.filePath(QStringLiteral("gerencial.fdb")));
    // The builder gets the same offset that the checks below use to shift and unshift.
    standins::createManagement(params, Rows::Demo, offset);

    const struct {
        const char* login;
        const char* password;
    } users[] = {{"ANA", "ana2026"}, {"BRUNO", "bruno2026"}, {"CARLOS", "carlos2026"}};
    db::Connection connection = attach(params);
    db::Transaction transaction(connection);
    for (const auto& user : users) {
        const auto stored = db::scalar(
            transaction, QStringLiteral("SELECT SENHA FROM USUARIOS WHERE LOGIN = :LOGIN"),
            {{QStringLiteral("LOGIN"), QString::fromLatin1(user.login)}});
        // Fatal, because the value is dereferenced right below.
        ASSERT_TRUE(stored.has_value()) << user.login;
        const QString plain = QString::fromLatin1(user.password);
        // The first check pins the stored form, the second shows that nothing was lost on the way
        // through the column, which matters most for control characters and NUL.
        EXPECT_EQ(stored->toString(), platform::shiftPassword(plain, offset)) << user.login;
        EXPECT_EQ(platform::unshiftPassword(stored->toString(), offset), plain) << user.login;
    }
}

// For the letter "a", 97, the sums wrap at 256: offset 7 gives 104, 100 gives 197, 159 gives 0,
// 160 gives 1 and 255 gives 96.
INSTANTIATE_TEST_SUITE_P(Offsets, DemoPasswordTest, ::testing::Values(7, 100, 159, 160, 255));

// --- Locations filled in by the demo builder ---------------------------------------------------

TEST(StandInLocationsTest, ManagementPathsAreStoredAsGiven) {
    // The expected result is a single row, so the call must update the existing parameters row
    // rather than add another. The query has no COALESCE: a null in any of the six columns would
    // turn the whole text null and fail the test.
    const testkit::TempDir dir;
    const db::ConnectionParams params =
        testkit::embeddedParams(dir.filePath(QStringLiteral("gerencial.fdb")));
    standins::createManagement(params, Rows::Demo);
    const standins::ManagementPaths paths{QStringLiteral("/tmp/demo/rgi.fdb"),
                                          QStringLiteral("/tmp/demo/notas.fdb"),
                                          QStringLiteral(""),
                                          QStringLiteral("SERVIDOR-MAS"),
                                          QStringLiteral("/Módulo/"),
                                          QStringLiteral("/tmp/demo/ARQUIVOS/")};

    standins::setManagementPaths(params, paths);

    db::Connection connection = attach(params);
    EXPECT_EQ(standins_test::column(
                  connection,
                  QStringLiteral("SELECT PATH_RGI || '|' || PATH_NOTAS || '|' || PATH_PROTESTO || "
                                 "'|' || SERVER_MAS || '|' || PATH_MAS || '|' || PATH_SONDRELIA "
                                 "FROM PARAMETROS")),
              QStringList{QStringLiteral("/tmp/demo/rgi.fdb|/tmp/demo/notas.fdb||SERVIDOR-MAS|"
                                         "/Módulo/|/tmp/demo/ARQUIVOS/")});
}

TEST(StandInLocationsTest, ProtestoCentralLocationGoesIntoParameter114Only) {
    const testkit::TempDir dir;
    const db::ConnectionParams params =
        testkit::embeddedParams(dir.filePath(QStringLiteral("protesto.fdb")));
    // The demo already has rows 12 and 114. Afterwards there must still be just those two, with 12
    // unchanged at 5 and only 114 carrying the new location.
    standins::createProtesto(params, Rows::Demo);

    standins::setProtestoCentralLocation(params, QStringLiteral("/tmp/demo/central.fdb"));

    db::Connection connection = attach(params);
    EXPECT_EQ(
        standins_test::column(connection, QStringLiteral("SELECT ID_PARAMETRO || '=' || VALOR FROM "
                                                         "PARAMETROS ORDER BY ID_PARAMETRO")),
        (QStringList{QStringLiteral("12=5"), QStringLiteral("114=/tmp/demo/central.fdb")}));
}

// --- An existing database is never overwritten -------------------------------------------------

TEST(StandInCreationTest, RefusesAnExistingFileAndLeavesItsRowsAlone) {
    for (const StandIn& standin : standIns()) {
        SCOPED_TRACE(standin.name);
        const testkit::TempDir dir;
        const db::ConnectionParams params =
            testkit::embeddedParams(dir.filePath(QStringLiteral("standin.fdb")));
        standin.build(params, Rows::Demo);
        db::Connection connection = attach(params);
        // A marker that no builder creates: if it is still there after the second build, the file
        // was not replaced.
        connection.execute(QStringLiteral("CREATE TABLE MARCA (A INTEGER)"));
        // Detached first, so the second build meets an existing file that this connection is not
        // holding open.
        connection.disconnect();

        EXPECT_THROW(standin.build(params, Rows::None), db::Error);

        connection.connect();
        EXPECT_TRUE(standins_test::tables(connection).contains(QStringLiteral("MARCA")));
    }
}

// The notary connection sets no character set: its bytes must land in the Latin-1 columns as the
// same accented text that a Latin-1 connection reads back.
TEST(StandInCharsetTest, NotaryTextWrittenWithoutCharsetReadsBackInLatin1) {
    const testkit::TempDir dir;
    const db::ConnectionParams params =
        testkit::embeddedParams(dir.filePath(QStringLiteral("notas.fdb")));
    standins::createNotas(params, Rows::None);
    const QString name = QStringLiteral("JOSÉ DA CONCEIÇÃO ÁVILA");

    // Both connections reach the same file; only the character set differs.
    db::ConnectionParams none = params;
    none.charset = QString::fromLatin1(db::kCharsetNone);
    db::Connection notary = attach(none);
    // The insert must be committed by the time this returns, because the other connection can only
    // read committed rows.
    notary.execute(QStringLiteral("INSERT INTO CERTIDAO (ID_ATO, REQUERENTE) VALUES (1, :NOME)"),
                   {{QStringLiteral("NOME"), name}});

    db::Connection latin1 = attach(params);
    EXPECT_EQ(standins_test::column(latin1, QStringLiteral("SELECT REQUERENTE FROM CERTIDAO")),
              QStringList{name});
}

} // namespace
