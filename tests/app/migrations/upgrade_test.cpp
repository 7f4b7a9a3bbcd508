/*
 * Runs the start-up upgrade on databases of versions 1 to 12 and checks where each start ends.
 * Most tests follow one path: makeLocal builds the old database, rows takes a snapshot, and
 * expectStartCompletes starts the program, then compares the structure with a new database's and
 * the rows with the snapshot. Columns the upgrade may change are excused by changedBy, so tests
 * that care about their values check them separately. The other tests stop the upgrade by an
 * answer, a bad database, a refusing central or a second connection, and check the version and
 * data left behind. Tests that loop reset the data module and delete the database files between
 * rounds.
 */
#include "upgrade_fixture.h"

#include "central/order_status.h"
#include "db/decimal.h"
#include "platform/location.h"
#include "registers/fee_table.h"
#include "testkit/schema_fingerprint.h"

namespace migration_test {
namespace {

using namespace Qt::StringLiterals;

// Compared as a whole with the text shown, so the two carriage returns and the quotes count too.
const QString kQuestion =
    u"PARA CONCLUIR A ATUALIZAÇÃO DEVE SE FECHAR O \"KELVO Sondrelia\" EM TODAS AS MÁQUINAS.\r\r"
    u"CONFIRMA A ATUALIZAÇÃO?"_s;
const QString kOthersAttached = u"NÃO FOI POSSÍVEL ATUALIZAR, VERIFIQUE SE EXISTEM OUTROS "
                                u"USUÁRIOS CONECTADOS NO SISTEMA."_s;
// These names have the table-dot-column form that lostOrChanged looks up.
const QString kStatus = u"PEDIDOS.DS_PD_STATUS_PEDIDO_EXT"_s;
const QString kFreeFlag = u"PEDIDOS.ATO_GRATUITO"_s;
const QString kVersion = u"PARAMETROS.VERSAO"_s;
// An amount column that existed before and is not listed here must keep its value, or the
// comparison reports it.
const QStringList kFeeAmounts{u"TABELA_CUSTAS.EMOLUMENTOS"_s, u"TABELA_CUSTAS.FETJ"_s,
                              u"TABELA_CUSTAS.FUNDPERJ"_s,    u"TABELA_CUSTAS.FUNPERJ"_s,
                              u"TABELA_CUSTAS.FUNARPEN"_s,    u"TABELA_CUSTAS.PMCMV"_s,
                              u"TABELA_CUSTAS.ISS"_s,         u"TABELA_CUSTAS.TOTAL"_s};

// What the upgrade is meant to change in the rows, by the version it starts from.
QStringList changedBy(int from) {
    // The lists add up, since a start from an old version runs the later steps as well. From 1 the
    // version, the status, the flag and the eight amounts are excused; from 10 the version and the
    // amounts; from 12 the version alone.
    QStringList changed{kVersion};
    if (from == 1)
        changed << kStatus;
    // Version 9 is included although it already has the flag: the empty ones are filled with "N"
    // from there too.
    if (from <= 9)
        changed << kFreeFlag;
    if (from <= 11)
        changed << kFeeAmounts;
    return changed;
}

// An amount read back (exact) or calculated (a double), as cents.
qint64 cents(const QVariant& amount) {
    // Both branches end as a whole number at two decimals, so 12.30 from the database and 12.3 as
    // a double both give 1230 and compare without floating-point noise.
    if (amount.metaType() == QMetaType::fromType<db::Decimal>())
        return amount.value<db::Decimal>().rescaled(2).units();
    return db::Decimal::fromDouble(amount.toDouble(), 2).units();
}

class Upgrade : public UpgradeTest {
protected:
    // A start answering "Sim" at the workstations question brings the database from the version
    // to 12: the structure of a new database, every row of before kept. The data module stays.
    Tdm& expectStartCompletes(const Rows& before, int from) {
        // Messages of an earlier start in the same test would otherwise be counted with this
        // one's.
        ui.clear();
        ui.answerQuestions({true});
        Tdm& dm = start();
        // The question belongs to step 9 to 10, so a start from 10 or later must show no message
        // at all.
        EXPECT_EQ(ui.messageTexts(), from <= 9 ? QStringList{kQuestion} : QStringList());
        // The version the program holds in memory and the one stored in the database are checked
        // apart, as one could move without the other.
        EXPECT_EQ(dm.vVersaoAtual(), 12);
        EXPECT_EQ(version(), 12);
        expectSameStructureAsNew();
        EXPECT_EQ(lostOrChanged(before, rows(), changedBy(from)), QStringList());
        return dm;
    }

    // Creates NOVO.FDB on each call, so a test that gets here twice has to delete that file in
    // between.
    void expectSameStructureAsNew() {
        db::Connection upgraded = connectLocal();
        db::Connection fresh = newCurrentDatabase();
        EXPECT_EQ(testkit::columnFingerprint(upgraded), testkit::columnFingerprint(fresh));
        EXPECT_EQ(testkit::keyFingerprint(upgraded), testkit::keyFingerprint(fresh));
    }
};

// The one test that checks the values the upgrade writes from version 1: statuses at both ends,
// flags, numbering, fees and the management row.
TEST_F(Upgrade, Version1FullOfRowsReachesTwelveInOneStart) {
    const testkit::OfficeRows office;
    makeLocal(1, office);
    const Rows before = rows();

    expectStartCompletes(before, 1);

    EXPECT_EQ(windows.logins, 1);
    const Rows after = rows();
    EXPECT_EQ(after.value(u"PEDIDOS"_s).size(), office.orders);
    EXPECT_EQ(after.value(u"MENSAGENS"_s).size(), office.requirements * office.messagesEach);

    // Orders still paid are being carried out, at the central and here; the rest keep theirs.
    const QStringList paid = testkit::paidOrders(office);
    // With no paid orders the loop below would pass without checking anything.
    ASSERT_FALSE(paid.isEmpty());
    for (const QString& cerp : paid)
        EXPECT_EQ(
            localValue(
                u"SELECT DS_PD_STATUS_PEDIDO_EXT FROM PEDIDOS WHERE ID_CERP = '%1'"_s.arg(cerp))
                .toString(),
            central::kStatusEmExecucaoCartorio.toString());
    EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM PEDIDOS WHERE DS_PD_STATUS_PEDIDO_EXT = "
                         u"'PAGAMENTO REALIZADO'"_s)
                  .toInt(),
              0);
    // The central was seeded with the paid orders alone, so each order it holds must have changed.
    for (const auto& order : central_->orders())
        EXPECT_EQ(order.value(u"ds_pd_status_pedido_ext"_s).toString(),
                  central::kStatusEmExecucaoCartorio.toString());
    const auto ordersBefore = before.value(u"PEDIDOS"_s);
    const auto ordersAfter = after.value(u"PEDIDOS"_s);
    // The status column is excused in the general comparison, so orders that were not paid are
    // checked here for an unchanged status.
    for (auto row = ordersBefore.begin(); row != ordersBefore.end(); ++row) {
        const QString status = row->value(u"DS_PD_STATUS_PEDIDO_EXT"_s);
        if (status != u"PAGAMENTO REALIZADO"_s) {
            EXPECT_EQ(ordersAfter.value(row.key()).value(u"DS_PD_STATUS_PEDIDO_EXT"_s), status);
        }
    }

    // Every order has its free-act flag; the requirements are numbered 1 to n.
    EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM PEDIDOS WHERE ATO_GRATUITO = 'N'"_s).toInt(),
              office.orders);
    // There are just n whole numbers from 1 to n, so n distinct values in that range mean that
    // each is used, with no gap and no repeat.
    EXPECT_EQ(localValue(u"SELECT COUNT(DISTINCT ID_EXI_KELVO) FROM EXIGENCIAS WHERE "
                         u"ID_EXI_KELVO BETWEEN 1 AND %1"_s.arg(office.requirements))
                  .toInt(),
              office.requirements);
    // A step of 0 reads the generator without moving it. Standing at n, it gives n + 1 to the next
    // requirement.
    EXPECT_EQ(localValue(u"SELECT GEN_ID(ID_EXI_KELVO, 0) FROM RDB$DATABASE"_s).toInt(),
              office.requirements);

    // The fee rows carry the amounts of the rates of 9 March 2026, with the office's ISS rate.
    const double issPercent =
        managementValue(u"SELECT ALIQUOTA_ISS FROM PARAMETROS"_s).value<db::Decimal>().toDouble();
    // At a rate of zero the ISS amounts would be zero and the checks below would say nothing about
    // the rate.
    ASSERT_GT(issPercent, 0);
    db::Connection local = connectLocal();
    db::Transaction read(local);
    db::Statement fees(read, u"SELECT * FROM TABELA_CUSTAS ORDER BY ID_TABELA_CUSTAS"_s);
    fees.execute();
    auto stored = db::Dataset::fromStatement(fees);
    for (bool more = stored.first(); more; more = stored.next()) {
        // The calculation works on a copy placed at the same row, so the stored amounts stay as
        // read and can be compared with the result.
        db::Dataset expected = stored;
        expected.setCurrent(stored.current());
        registers::CalcularCustas(expected, QDate(2026, 3, 9), issPercent);
        // Keeps the ISS comparison below from passing on two zeros.
        EXPECT_GT(cents(stored.field(u"ISS"_s)), 0);
        for (const char* column :
             {"FUNPGALERJ", "FUNPGT", "FUNDAC_PGUERJ", "VALOR_SELO", "TOTAL", "ISS", "FETJ"})
            EXPECT_EQ(cents(stored.field(QString::fromLatin1(column))),
                      cents(expected.field(QString::fromLatin1(column))))
                << column;
    }

    // The management system learnt where the certificate files are and that this system runs.
    EXPECT_EQ(managementValue(u"SELECT SONDRELIA FROM PARAMETROS"_s).toString(), u"S"_s);
    // The folder keeps the case of the executable's folder where file names heed case.
    const QString folder = managementValue(u"SELECT PATH_SONDRELIA FROM PARAMETROS"_s).toString();
    EXPECT_TRUE(
        folder.endsWith(platform::pathsIgnoreCase() ? u"/BIN/ARQUIVOS/"_s : u"/bin/ARQUIVOS/"_s))
        << folder.toStdString();
}

class FromEachVersion : public Upgrade, public ::testing::WithParamInterface<int> {};

// No order is left paid here; the status reports to the central are covered by the tests that
// start from version 1.
TEST_P(FromEachVersion, ReachesTwelveKeepingEveryRow) {
    const int from = GetParam();
    testkit::OfficeRows office;
    office.orders = 60;
    office.requirements = 30;
    office.paidEvery = 0;
    makeLocal(from, office);
    const Rows before = rows();

    expectStartCompletes(before, from);

    EXPECT_EQ(windows.logins, 1);
    // Holds for starts from 10 and later too, where no renumbering is due and the generator must
    // simply have been left alone.
    EXPECT_EQ(localValue(u"SELECT GEN_ID(ID_EXI_KELVO, 0) FROM RDB$DATABASE"_s).toInt(),
              office.requirements);
}

// The upper bound of Range is excluded, so this runs 2 to 12. Starting from 12 shows that an
// up-to-date database passes through start-up unharmed.
INSTANTIATE_TEST_SUITE_P(Versions, FromEachVersion, ::testing::Range(2, 13));

// From 5 the step to 6 is still done and kept, and from 6 nothing moves: both rounds end at 6,
// without a login.
TEST_F(Upgrade, ManagementWithoutTheUserFlagEndsAtSix) {
    for (const int from : {5, 6}) {
        makeLocal(from, {.orders = 5, .requirements = 2, .paidEvery = 0});
        onManagement(u"ALTER TABLE USUARIOS DROP SONDRELIA"_s);
        start();
        EXPECT_EQ(ui.messageTexts(), QStringList{u"POR FAVOR, ATUALIZE O KELVO GERENCIAL!"_s})
            << from;
        EXPECT_TRUE(data->terminated());
        EXPECT_EQ(windows.logins, 0);
        EXPECT_EQ(version(), 6);
        // The data module is let go before its database file is removed, and the dropped column is
        // put back so that the next round can drop it again.
        data.reset();
        onManagement(u"ALTER TABLE USUARIOS ADD SONDRELIA CHAR(1)"_s);
        QFile::remove(localParams.database);
        QFile::remove(dir.filePath(u"NOVO.FDB"_s));
        ui.clear();
        windows.logins = 0;
    }
}

// Starting from 8 shows that the step to 9 is finished and recorded before the question is asked,
// so "No" does not undo it.
TEST_F(Upgrade, NoAtTheWorkstationsQuestionEndsAtNine) {
    makeLocal(8, {.orders = 20, .requirements = 10, .paidEvery = 0});
    ui.answerQuestions({false});
    start();
    EXPECT_EQ(ui.messageTexts(), QStringList{kQuestion});
    EXPECT_TRUE(data->terminated());
    EXPECT_EQ(windows.logins, 0);
    EXPECT_EQ(version(), 9);
    // The orders got their flag before the question; the requirements keep their old key.
    EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM PEDIDOS WHERE ATO_GRATUITO IS NULL"_s).toInt(), 0);
    // Asks the system tables, since a query naming a column that does not exist would fail instead
    // of giving 0.
    EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                         u"'EXIGENCIAS' AND RDB$FIELD_NAME = 'ID_EXI_KELVO'"_s)
                  .toInt(),
              0);
}

// A start killed inside step 9 -> 10 leaves the new column and its generator, and maybe the
// numbers; a generator drawn in a transaction that was rolled back is not given back. The next
// start numbers the requirements 1 to n all the same, the generator at n.
TEST_F(Upgrade, StepNineKilledWhileNumberingResumesFromOne) {
    // Each case replays by hand the statements a killed start had already committed. Without a
    // reset the first would number on from 20001, and the second, with 25 requirements already
    // numbered, from 26 to 50. The third has the column but no generator, so neither can be taken
    // as a sign of the other.
    struct Case {
        const char* what;
        QStringList killedRunLeft;
    } cases[] = {
        {"killed while numbering, 20000 numbers drawn",
         {u"ALTER TABLE EXIGENCIAS ADD ID_EXI_KELVO INTEGER"_s, u"CREATE GENERATOR ID_EXI_KELVO"_s,
          u"SET GENERATOR ID_EXI_KELVO TO 20000"_s}},
        {"killed after numbering",
         {u"ALTER TABLE EXIGENCIAS ADD ID_EXI_KELVO INTEGER"_s, u"CREATE GENERATOR ID_EXI_KELVO"_s,
          u"UPDATE EXIGENCIAS SET ID_EXI_KELVO = GEN_ID(ID_EXI_KELVO, 1)"_s}},
        {"killed before the generator was made",
         {u"ALTER TABLE EXIGENCIAS ADD ID_EXI_KELVO INTEGER"_s}},
    };
    const testkit::OfficeRows office{.orders = 40, .requirements = 25, .paidEvery = 0};
    for (const auto& c : cases) {
        makeLocal(9, office);
        // Taken before the leftovers are applied, so the new column is not in the snapshot and its
        // numbers are free to change.
        const Rows before = rows();
        for (const QString& sql : c.killedRunLeft)
            onLocal(sql);

        expectStartCompletes(before, 9);

        EXPECT_EQ(localValue(u"SELECT COUNT(DISTINCT ID_EXI_KELVO) FROM EXIGENCIAS WHERE "
                             u"ID_EXI_KELVO BETWEEN 1 AND %1"_s.arg(office.requirements))
                      .toInt(),
                  office.requirements)
            << c.what;
        EXPECT_EQ(localValue(u"SELECT GEN_ID(ID_EXI_KELVO, 0) FROM RDB$DATABASE"_s).toInt(),
                  office.requirements)
            << c.what;
        // The next round creates both files again under the same names, so the data module has to
        // release them first.
        data.reset();
        QFile::remove(localParams.database);
        QFile::remove(dir.filePath(u"NOVO.FDB"_s));
    }
}

// An order stored before the free-act flag existed reads "N" after the upgrade, also when a start
// was killed half-way through adding the flag; an order stored with the flag keeps its "S" or "N",
// and one stored with it empty gets "N".
TEST_F(Upgrade, OrdersWithoutTheFreeActFlagReadNo) {
    // Adding the column with a default and NOT NULL makes the orders already stored read "N"; the
    // case that drops NOT NULL stands for a kill one statement later.
    const QString added = u"ALTER TABLE PEDIDOS ADD ATO_GRATUITO CHAR(1) DEFAULT 'N' NOT NULL"_s;
    struct Case {
        const char* what;
        int from;
        QStringList killedRunLeft;
    } cases[] = {
        {"from version 8", 8, {}},
        {"killed after adding the flag", 8, {added}},
        {"killed before dropping its default",
         8,
         {added, u"ALTER TABLE PEDIDOS ALTER ATO_GRATUITO DROP NOT NULL"_s}},
        {"from version 9, some flags empty and some free", 9, {}},
    };
    const testkit::OfficeRows office{.orders = 44, .requirements = 4, .paidEvery = 0};
    for (const auto& c : cases) {
        makeLocal(c.from, office);
        for (const QString& sql : c.killedRunLeft)
            onLocal(sql);
        // Taken after the leftovers, unlike in the numbering test, because the flags as the killed
        // start left them are what the upgrade has to respect.
        const Rows before = rows();
        const auto ordersBefore = before.value(u"PEDIDOS"_s);
        if (c.from == 9) {
            QStringList flags;
            for (const auto& order : ordersBefore)
                flags << order.value(u"ATO_GRATUITO"_s);
            // Makes sure the office's rows hold both kinds of flag; without them the version 9
            // case would prove nothing.
            ASSERT_TRUE(flags.contains(u"<null>"_s) && flags.contains(u"S"_s)) << c.what;
        }

        expectStartCompletes(before, c.from);

        const auto ordersAfter = rows().value(u"PEDIDOS"_s);
        ASSERT_EQ(ordersAfter.size(), office.orders) << c.what;
        for (auto order = ordersAfter.begin(); order != ordersAfter.end(); ++order) {
            // From version 8 the column is not in the snapshot, and the default makes that read
            // like a null. An absent or null flag must become "N", while "S" stays "S".
            const QString was =
                ordersBefore.value(order.key()).value(u"ATO_GRATUITO"_s, u"<null>"_s);
            EXPECT_EQ(order->value(u"ATO_GRATUITO"_s), was == u"<null>"_s ? u"N"_s : was)
                << c.what << ", order " << order.key().toStdString();
        }
        data.reset();
        QFile::remove(localParams.database);
        QFile::remove(dir.filePath(u"NOVO.FDB"_s));
    }
}

// One database that start-up must refuse: the version to build, how to spoil it, and what the
// message has to mention. An empty arrange leaves the database as built.
struct BadInput {
    const char* name;
    int version;
    std::function<void(UpgradeTest&)> arrange;
    QStringList named; // texts the message must hold besides the local database's location
};

class RefusedDatabase : public UpgradeTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RefusedDatabase, EndsWithOneMessageAndChangesNothing) {
    const BadInput& input = GetParam();
    makeLocal(input.version, {.orders = 10, .requirements = 4});
    // Held open until start-up ends: a management row another program is changing.
    std::optional<db::Connection> holder;
    // Declared after the connection it runs on, so that it is also destroyed before it.
    std::optional<db::Transaction> pending;
    // This case is told by its name and set up here, because its transaction has to stay open
    // during start-up and a lambda's locals would be gone by then. Renaming the case means
    // changing this text as well.
    if (std::string_view(input.name) == "ManagementCannotBeWritten") {
        holder.emplace(managementParams);
        holder->connect();
        pending.emplace(*holder);
        // Setting the column to its own value changes nothing, yet the uncommitted update keeps
        // the row from being written by others.
        db::Statement(*pending, u"UPDATE PARAMETROS SET ALIQUOTA_ISS = ALIQUOTA_ISS"_s).execute();
    }
    if (input.arrange)
        input.arrange(*this);
    // Opened after arrange, so the fingerprints describe the spoiled database that must come
    // through unchanged.
    db::Connection local = connectLocal();
    const QStringList columnsBefore = testkit::columnFingerprint(local);
    const QStringList keysBefore = testkit::keyFingerprint(local);
    // The test's own connection must not count as another user attached during start-up.
    local.disconnect();
    const Rows before = rows();
    const QVariant managementBefore = managementValue(u"SELECT SONDRELIA FROM PARAMETROS"_s);

    start();

    // Stops the test here when no message came, as constFirst needs a list that is not empty.
    ASSERT_EQ(ui.messageTexts().size(), 1) << ui.messageTexts().join(u'|').toStdString();
    const QString message = ui.messageTexts().constFirst();
    EXPECT_TRUE(message.contains(localParams.database)) << message.toStdString();
    for (const QString& text : input.named)
        EXPECT_TRUE(message.contains(text)) << message.toStdString();
    EXPECT_TRUE(data->terminated());
    EXPECT_EQ(windows.logins, 0);
    data.reset();
    // Ends the open update once start-up is over, before the databases are compared.
    pending.reset();
    EXPECT_EQ(rows(), before);
    local = connectLocal();
    EXPECT_EQ(testkit::columnFingerprint(local), columnsBefore);
    EXPECT_EQ(testkit::keyFingerprint(local), keysBefore);
    EXPECT_EQ(managementValue(u"SELECT SONDRELIA FROM PARAMETROS"_s), managementBefore);
}

// The last argument turns each name into part of the test's name, where GoogleTest accepts just
// letters, digits and underscores and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    BadInputs, RefusedDatabase,
    ::testing::Values(
        BadInput{"VersionAboveTwelve",
                 12,
                 [](UpgradeTest& test) { test.onLocal(u"UPDATE PARAMETROS SET VERSAO = 13"_s); },
                 {u"VERSÃO 13"_s}},
        BadInput{"VersionBelowOne",
                 1,
                 [](UpgradeTest& test) { test.onLocal(u"UPDATE PARAMETROS SET VERSAO = 0"_s); },
                 {u"VERSÃO 0"_s}},
        BadInput{"ParametersWithoutTheirRow",
                 3,
                 [](UpgradeTest& test) { test.onLocal(u"DELETE FROM PARAMETROS"_s); },
                 {u"PARÂMETROS"_s}},
        BadInput{"ManagementCannotBeWritten",
                 1,
                 {},
                 {u"DA VERSÃO 1 PARA A VERSÃO 2"_s, u"GERENCIAL"_s, u"GERENCIAL.FDB"_s}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A step that fails half-way: the central refuses the status reports of step 1 after its columns
// were added.
TEST_F(Upgrade, StepFailingHalfWayIsRunAgainAtTheNextStart) {
    // Every tenth order is left paid so that step 1 has statuses to report and meets the refusal.
    const testkit::OfficeRows office{.orders = 50, .requirements = 20, .paidEvery = 10};
    makeLocal(1, office);
    const Rows before = rows();
    central_sim::Misbehaviour refusing;
    refusing.faults.insert(u"marcarStatus"_s, u"SERVIÇO EM MANUTENÇÃO"_s);
    central_->misbehave(refusing);

    start();

    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().constFirst().startsWith(
        u"NÃO FOI POSSÍVEL ATUALIZAR O BANCO DE DADOS SONDRELIA ("_s + u':' + localParams.database +
        u") DA VERSÃO 1 PARA A VERSÃO 2."_s))
        << ui.messageTexts().constFirst().toStdString();
    EXPECT_TRUE(ui.messageTexts().constFirst().contains(u"SERVIÇO EM MANUTENÇÃO"_s));
    EXPECT_FALSE(ui.processingVisible());
    EXPECT_TRUE(data->terminated());
    EXPECT_EQ(windows.logins, 0);
    data.reset();
    // What the interrupted step leaves: its version unwritten, its new columns in place (DDL is
    // committed statement by statement), the management database told, every row as it was.
    EXPECT_EQ(version(), 1);
    EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                         u"'PEDIDOS' AND RDB$FIELD_NAME IN ('NU_REQUISICAO', 'NU_ATO_ORIGEM')"_s)
                  .toInt(),
              2);
    EXPECT_EQ(managementValue(u"SELECT SONDRELIA FROM PARAMETROS"_s).toString(), u"S"_s);
    // Nothing is excused, not even the version or the status: the refused reports must not have
    // changed a single order here.
    EXPECT_EQ(lostOrChanged(before, rows(), {}), QStringList());

    central_->misbehave({});
    // The snapshot is still the one from before the first start, so the two starts together must
    // give what one alone would. Step 1 now meets columns that are already there.
    expectStartCompletes(before, 1);
    EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM PEDIDOS WHERE DS_PD_STATUS_PEDIDO_EXT = "
                         u"'PAGAMENTO REALIZADO'"_s)
                  .toInt(),
              0);
}

// Step 9 -> 10 rebuilds the requirements' key, which needs every other workstation closed: the
// local database is on the server, where a second workstation attaches.
class OtherWorkstation : public Upgrade {
protected:
    // Skipping here keeps the test body from running, but TearDown still runs, with no second
    // connection made.
    void SetUp() override {
        Upgrade::SetUp();
        if (!testkit::serverAccount())
            GTEST_SKIP() << testkit::kNoServerReason;
        makeLocal(9, {.orders = 40, .requirements = 20, .paidEvery = 0}, true);
        before = rows();
        // Being attached is enough to stand in the way; no transaction is opened on this
        // connection.
        other.emplace(localParams);
        other->connect();
    }
    void TearDown() override {
        // The base class drops the database on the server, which cannot be done while this
        // connection is attached.
        other.reset();
        Upgrade::TearDown();
    }

    Rows before;
    std::optional<db::Connection> other;
};

TEST_F(OtherWorkstation, WarnsAsksAgainAndNoEndsAtNine) {
    // The two answers serve the question before the warning and the one asked again after it.
    ui.answerQuestions({true, false});
    start();
    EXPECT_EQ(ui.messageTexts(), (QStringList{kQuestion, kOthersAttached, kQuestion}));
    EXPECT_TRUE(data->terminated());
    EXPECT_EQ(windows.logins, 0);
    data.reset();
    EXPECT_EQ(version(), 9);
    // The flag is excused because empty ones may be filled before the question. The version is
    // not, since it must still be 9.
    EXPECT_EQ(lostOrChanged(before, rows(), {kFreeFlag}), QStringList());
}

TEST_F(OtherWorkstation, ClosingWhileTheWarningIsShownLeavesTheStepForTheNextStart) {
    // The second workstation leaves while the warning is up, before start-up gets its answer back.
    ui.onMessage = [this](const QString& text) {
        if (text == kOthersAttached)
            other->disconnect();
    };
    ui.answerQuestions({true});
    start();
    EXPECT_EQ(ui.messageTexts(), (QStringList{kQuestion, kOthersAttached}));
    // Unlike after a "No", the program goes on to the login and works with the database at version
    // 9.
    EXPECT_EQ(windows.logins, 1);
    EXPECT_EQ(data->vVersaoAtual(), 9);
    data.reset();
    EXPECT_EQ(version(), 9);

    // With nobody else attached, a fresh start asks once and completes the step from where the
    // last one left it.
    expectStartCompletes(before, 9);
}

} // namespace
} // namespace migration_test
