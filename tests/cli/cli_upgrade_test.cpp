// An older local database on the command line: only migrate upgrades it, with the start-up's own
// steps; every other command stops before changing anything. The upgrade's question about the
// other workstations is answered by --confirm-closed alone, and never asked without end.

#include "cli_fixture.h"

#include "commands.h"
#include "db/dataset.h"
#include "db/local_schema.h"
#include "testkit/firebird.h"
#include "testkit/office_rows.h"
#include "testkit/schema_fingerprint.h"

#include <QFile>
#include <QJsonObject>

#include <optional>
#include <ostream>

namespace clitest {
namespace {

using namespace Qt::StringLiterals;

const QString kQuestion = u"CONFIRMA A ATUALIZAÇÃO?"_s;
const QString kOthersAttached =
    u"NÃO FOI POSSÍVEL ATUALIZAR, VERIFIQUE SE EXISTEM OUTROS USUÁRIOS CONECTADOS NO SISTEMA."_s;

// Orders still paid are what step 1 would mark at the central: the refusals keep some.
const testkit::OfficeRows kNonePaid{
    .orders = 30, .requirements = 10, .messagesEach = 1, .paidEvery = 0};
const testkit::OfficeRows kSomePaid{
    .orders = 30, .requirements = 10, .messagesEach = 1, .paidEvery = 3};

class CliUpgrade : public CliTest {
protected:
    // The demo's local database replaced by one at the version, filled with an office's rows; on
    // the server when an account is given (in the suite's folder, which its user can write).
    void makeLocal(int version, const testkit::OfficeRows& rows,
                   const std::optional<testkit::ServerAccount>& server = std::nullopt) {
        const QString demoLocal = env.folder + u"/SONDRELIA.FDB"_s;
        const QString wsdl = scalar("SONDRELIA", u"SELECT URLWSDL FROM PARAMETROS"_s).toString();
        ASSERT_TRUE(QFile::remove(demoLocal));
        const QString path = server ? dir.filePath(u"SONDRELIA.FDB"_s) : demoLocal;
        local = server ? testkit::serverParams(*server, path) : testkit::embeddedParams(path);
        db::createLocalDatabase(local, wsdl, version);
        db::Connection connection(local);
        connection.connect();
        testkit::fillOffice(connection, rows);
        if (!server)
            return;
        rewrite(env.folder + u"/Config.ini"_s, u"(?m)^SONDRELIA=.*$"_s,
                u"SONDRELIA=%1:%2"_s.arg(server->server, path));
        rewrite(env.settingsFile, u"(?m)^ADMIN_USER=.*$"_s, u"ADMIN_USER="_s + server->user);
        rewrite(env.settingsFile, u"(?m)^DEFAULT_PASSWORD=.*$"_s,
                u"DEFAULT_PASSWORD="_s + server->password);
    }

    QVariant localValue(const QString& sql) {
        db::Connection connection(local);
        connection.connect();
        db::Transaction read(connection);
        return db::scalar(read, sql).value_or(QVariant());
    }
    int version() { return localValue(u"SELECT VERSAO FROM PARAMETROS"_s).toInt(); }

    // What an upgrade would change, at any version: the structure, the orders and their statuses,
    // the workstations, and the management parameters the first step writes.
    QStringList snapshot() {
        db::Connection connection(local);
        connection.connect();
        QStringList lines =
            testkit::columnFingerprint(connection) + testkit::keyFingerprint(connection);
        db::Transaction read(connection);
        for (const QString& sql :
             {u"SELECT VERSAO FROM PARAMETROS"_s,
              u"SELECT ID_PEDIDO || ' ' || DS_PD_STATUS_PEDIDO_EXT FROM PEDIDOS ORDER BY 1"_s,
              u"SELECT NOME FROM MAQUINAS ORDER BY 1"_s}) {
            const db::Dataset rows = db::query(read, sql);
            for (int row = 0; row < rows.rowCount(); ++row)
                lines << rows.value(row, 0).toString();
        }
        read.commit();
        lines << column("GERENCIAL", u"SELECT COALESCE(PATH_SONDRELIA, '') || ' ' || "
                                     u"COALESCE(SONDRELIA, '') FROM PARAMETROS"_s);
        return lines;
    }

    int centralCallsOfAnyKind() const { return static_cast<int>(central->requests().size()); }

    db::ConnectionParams local;
};

struct MigrateCase {
    int version;
    bool confirmClosed;
    int exitCode;
    int versionAfter;
};

void PrintTo(const MigrateCase& c, std::ostream* out) {
    *out << "from " << c.version << (c.confirmClosed ? " confirmed" : "");
}

class Migrate : public CliUpgrade, public ::testing::WithParamInterface<MigrateCase> {};

TEST_P(Migrate, RunsTheStartUpsStepsAndSaysTheVersionReached) {
    const MigrateCase& c = GetParam();
    makeLocal(c.version, kNonePaid);
    QStringList arguments{u"migrate"_s, u"--json"_s};
    if (c.confirmClosed)
        arguments << u"--confirm-closed"_s;
    const Outcome outcome = cli(arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
    EXPECT_EQ(outcome.json().object().value(u"versao"_s).toInt(), c.versionAfter);
    EXPECT_EQ(outcome.json().object().value(u"versaoAnterior"_s).toInt(), c.version);
    EXPECT_EQ(version(), c.versionAfter);
    EXPECT_EQ(localValue(u"SELECT COUNT(*) FROM PEDIDOS"_s).toInt(), kNonePaid.orders);
    // The question comes once from version 9 or below, and only --confirm-closed says yes.
    EXPECT_EQ(outcome.err.count(kQuestion), c.version <= 9 ? 1 : 0) << outcome.err.toStdString();
    if (c.version <= 9) {
        EXPECT_TRUE(outcome.err.contains(kQuestion + (c.confirmClosed ? u" SIM"_s : u" NÃO"_s)));
    }
    if (c.exitCode != cli::kDone) {
        EXPECT_TRUE(outcome.err.contains(u"RODE sondrelia-cli migrate --confirm-closed"_s));
        return;
    }
    // At the current version the other commands run again, and a second migrate has nothing to do.
    const Outcome check = cli({u"check"_s, u"--json"_s});
    EXPECT_EQ(check.exitCode, cli::kDone) << check.err.toStdString();
    EXPECT_EQ(check.json().object().value(u"versaoBanco"_s).toInt(), 12);
    const Outcome again = cli({u"migrate"_s});
    EXPECT_EQ(again.exitCode, cli::kDone);
    EXPECT_EQ(again.out, u"Banco SONDRELIA: versão 12\n"_s);
    EXPECT_TRUE(again.err.contains(u"JÁ ESTÁ NA VERSÃO 12"_s));
}

INSTANTIATE_TEST_SUITE_P(Versions, Migrate,
                         ::testing::Values(MigrateCase{1, true, cli::kDone, 12},
                                           MigrateCase{5, true, cli::kDone, 12},
                                           MigrateCase{9, false, cli::kFailed, 9},
                                           MigrateCase{11, false, cli::kDone, 12}),
                         [](const auto& named) {
                             return "From" + std::to_string(named.param.version) +
                                    (named.param.confirmClosed ? "Confirmed" : "");
                         });

struct RefusalCase {
    const char* name;
    int version;
    QStringList arguments;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusesAnOlderDatabase : public CliUpgrade,
                               public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusesAnOlderDatabase, ExitsOneAskingForMigrateWithNothingChanged) {
    const RefusalCase& c = GetParam();
    makeLocal(c.version, kSomePaid);
    const QStringList before = snapshot();
    const Outcome outcome = cli(c.arguments);
    EXPECT_EQ(outcome.exitCode, cli::kFailed);
    EXPECT_TRUE(outcome.err.contains(
        u"ESTÁ NA VERSÃO %1 E ESTA VERSÃO DO SISTEMA PRECISA DA VERSÃO 12."_s.arg(c.version)))
        << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(u"NADA FOI ALTERADO. RODE sondrelia-cli migrate"_s));
    EXPECT_FALSE(outcome.err.contains(kQuestion));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(centralCalls("marcarStatus"), 0);
    EXPECT_EQ(centralCalls("listarPedidos"), 0);
    if (c.arguments.first() == u"check"_s) {
        // check says what it found, the version first, and asks the central one harmless thing.
        EXPECT_TRUE(outcome.out.contains(u"versão %1 (este sistema precisa da 12"_s.arg(c.version)))
            << outcome.out.toStdString();
    } else {
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_EQ(centralCallsOfAnyKind(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusesAnOlderDatabase,
    ::testing::Values(RefusalCase{"CheckAtNine", 9, {u"check"_s}},
                      RefusalCase{"CheckAtOne", 1, {u"check"_s, u"--user"_s, kAna}},
                      RefusalCase{"ListAtNine",
                                  9,
                                  {u"list"_s, u"--from"_s, u"01/03/2026"_s, u"--to"_s,
                                   u"03/03/2026"_s, u"--user"_s, kAna}},
                      RefusalCase{"ImportAtNine",
                                  9,
                                  {u"import"_s, u"--from"_s, u"01/03/2026"_s, u"--to"_s,
                                   u"03/03/2026"_s, u"--user"_s, kAna}},
                      RefusalCase{"SyncAtOne",
                                  1,
                                  {u"sync"_s, u"--from"_s, u"2017-01-01"_s, u"--to"_s, u"hoje"_s,
                                   u"--user"_s, kAna}}),
    [](const auto& named) { return std::string(named.param.name); });

// The step from 9 to 10 with another workstation attached, the local database on the server:
// without --confirm-closed the question is answered "no" once; with it, the program's warning and
// question come back, and the command stops them instead of answering for ever.
TEST_F(CliUpgrade, AnotherWorkstationAttachedEndsAtNineWithoutALoop) {
    const auto server = testkit::serverAccount();
    if (!server)
        GTEST_SKIP() << testkit::kNoServerReason;
    makeLocal(1, kNonePaid, server);
    std::optional<db::Connection> other(local);
    other->connect();

    const Outcome refused = cli({u"migrate"_s});
    EXPECT_EQ(refused.exitCode, cli::kFailed) << refused.err.toStdString();
    EXPECT_EQ(refused.err.count(kQuestion), 1);
    EXPECT_TRUE(refused.err.contains(kQuestion + u" NÃO"_s));
    EXPECT_EQ(version(), 9);

    const Outcome looping = cli({u"migrate"_s, u"--confirm-closed"_s});
    EXPECT_EQ(looping.exitCode, cli::kFailed) << looping.err.toStdString();
    EXPECT_LE(looping.err.count(kQuestion), 3) << looping.err.toStdString();
    EXPECT_GE(looping.err.count(kOthersAttached), 1);
    EXPECT_TRUE(looping.err.contains(u"A MESMA PERGUNTA VOLTOU DEPOIS DAS MESMAS MENSAGENS"_s));
    EXPECT_EQ(version(), 9);

    other.reset();
    const Outcome closed = cli({u"migrate"_s, u"--confirm-closed"_s});
    EXPECT_EQ(closed.exitCode, cli::kDone) << closed.err.toStdString();
    EXPECT_EQ(version(), 12);
}

} // namespace
} // namespace clitest
