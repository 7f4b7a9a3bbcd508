// Killing the program at many points of the upgrade of a version-1 database, on a Firebird server
// of the test's own: every killed start, resumed by the next one, ends with the database an
// uninterrupted start leaves: the same structure, every row, every generator, and the same
// management row.
#include "upgrade_fixture.h"

#include "testkit/private_server.h"
#include "testkit/schema_fingerprint.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <optional>

namespace migration_test {
namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// What an upgrade leaves, to compare two runs with.
struct Outcome {
    QStringList columns;
    QStringList keys;
    Rows rows;
    QMap<QString, qint64> generators;
    QVariant workFolder; // the management system's PATH_SONDRELIA
    QVariant enabled;    // and its SONDRELIA flag
};

// A line the worker printed and when, from its start.
struct Mark {
    QString text;
    Millis at;
};

class KillSweep : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        if (const QString reason = testkit::PrivateServer::unavailable(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        private_.emplace();
        private_->start();
        server = private_->account();
        // Thousands of orders, a requirement on every other one, some orders still paid.
        makeLocal(1, {.orders = 2000, .requirements = 1000, .messagesEach = 2, .paidEvery = 100},
                  true);
        writeSettings();
        for (const QString& file : files())
            ASSERT_TRUE(QFile::copy(file, file + u".antes"_s));
    }

    QStringList files() const { return {localParams.database, managementParams.database}; }

    // Both databases back as they were before any start.
    void restore() {
        for (const QString& file : files()) {
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::copy(file + u".antes"_s, file));
        }
    }

    void writeSettings() {
        const auto central = CentralTest::settings();
        const QString path = dir.filePath(u"bin/sondrelia-settings.ini"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(u"[DATABASE]\nADMIN_USER=%1\nDEFAULT_PASSWORD=%2\nHARDENED_PASSWORD=reforcada\n"
                   u"[CENTRAL]\nUSER=%3\nPASSWORD=%4\nPRODUCTION_HOST=%5\nHOMOLOGATION_HOST=%6\n"
                   u"PRODUCTION_ENDPOINT_HOST=%7\nCA_FILE=%8\n"_s
                       .arg(server->user, server->password, central_test::kUser,
                            central_test::kPassword, central.productionHost,
                            central.homologationHost, central.productionEndpointHost,
                            central.caFile)
                       .toUtf8());
    }

    // Starts the worker; with a kill point, kills it `delay` after the line that begins with
    // `after` (at once after its start when empty). Returns the lines it printed.
    std::vector<Mark> run(const std::optional<std::pair<QString, Millis>>& kill = std::nullopt) {
        QProcess worker;
        worker.start(QStringLiteral(SONDRELIA_UPGRADE_WORKER),
                     {dir.filePath(u"bin"_s), dir.filePath(u"markers"_s)});
        const auto started = Clock::now();
        EXPECT_TRUE(worker.waitForStarted());
        std::vector<Mark> marks;
        std::optional<Clock::time_point> killAt;
        if (kill && kill->first.isEmpty())
            killAt = started + kill->second;
        while (worker.state() != QProcess::NotRunning) {
            if (killAt && Clock::now() >= *killAt) {
                worker.kill();
                worker.waitForFinished();
                break;
            }
            worker.waitForReadyRead(killAt ? 1 : 50);
            while (worker.canReadLine()) {
                const QString line = QString::fromUtf8(worker.readLine()).trimmed();
                marks.push_back({line, std::chrono::duration_cast<Millis>(Clock::now() - started)});
                if (kill && !killAt && line.startsWith(kill->first))
                    killAt = Clock::now() + kill->second;
            }
        }
        worker.waitForFinished();
        return marks;
    }

    Outcome outcome() {
        Outcome found;
        {
            db::Connection local = connectLocal();
            found.columns = testkit::columnFingerprint(local);
            found.keys = testkit::keyFingerprint(local);
            db::Transaction read(local);
            db::Statement names(read, u"SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                      u"WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
            names.execute();
            QStringList generators;
            while (names.next())
                generators << names.value(0).toString();
            names.close();
            for (const QString& name : generators)
                found.generators.insert(
                    name, db::scalar(read, u"SELECT GEN_ID(%1, 0) FROM RDB$DATABASE"_s.arg(name))
                              ->toLongLong());
        }
        found.rows = rows();
        found.workFolder = managementValue(u"SELECT PATH_SONDRELIA FROM PARAMETROS"_s);
        found.enabled = managementValue(u"SELECT SONDRELIA FROM PARAMETROS"_s);
        return found;
    }

    // The lines only one of the two has: "-" the uninterrupted run's, "+" the resumed one's.
    static QStringList differing(const QStringList& whole, const QStringList& resumed) {
        QStringList lines;
        for (const QString& line : whole)
            if (!resumed.contains(line))
                lines << u"- "_s + line;
        for (const QString& line : resumed)
            if (!whole.contains(line))
                lines << u"+ "_s + line;
        return lines;
    }

    void expectSame(const Outcome& resumed, const Outcome& whole, const std::string& where) {
        EXPECT_EQ(differing(whole.columns, resumed.columns), QStringList()) << where;
        EXPECT_EQ(differing(whole.keys, resumed.keys), QStringList()) << where;
        EXPECT_EQ(resumed.generators, whole.generators) << where;
        if (resumed.rows != whole.rows) {
            ADD_FAILURE() << where;
            EXPECT_EQ(lostOrChanged(whole.rows, resumed.rows, {}), QStringList()) << where;
            EXPECT_EQ(lostOrChanged(resumed.rows, whole.rows, {}), QStringList()) << where;
        }
        EXPECT_EQ(resumed.workFolder, whole.workFolder) << where;
        EXPECT_EQ(resumed.enabled, whole.enabled) << where;
    }

    std::optional<testkit::PrivateServer> private_;
};

TEST_F(KillSweep, EveryKilledStartResumesToTheUninterruptedResult) {
    QElapsedTimer sweep;
    sweep.start();
    restore();
    const std::vector<Mark> whole = run();
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(whole.back().text, u"versão 12"_s);
    const Outcome expected = outcome();
    ASSERT_EQ(expected.generators.value(u"ID_EXI_KELVO"_s), 1000);

    // The lines an uninterrupted start prints split it into stretches (start-up and step 1's
    // columns; the status reports of step 1; the rest of it and steps 2 to 9; steps 9 to 12 after
    // the workstations question). Kills land through each stretch, right after its first line
    // and at fractions of its length, measured from that line in the killed start itself.
    std::vector<Mark> starts{{QString(), Millis(0)}};
    for (const Mark& mark : whole) {
        const bool report = mark.text.startsWith(u"AGUARDE: "_s);
        const bool firstOrLastReport =
            report &&
            (mark.text.startsWith(u"AGUARDE: 1/"_s) ||
             mark.text.section(u' ', 1, 1).section(u'/', 0, 0) == mark.text.section(u'/', 1, 1));
        if ((!report || firstOrLastReport) && !mark.text.startsWith(u"versão"_s))
            starts.push_back(mark);
    }
    const Millis end = whole.back().at;
    std::vector<std::pair<QString, Millis>> kills;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const Millis length = (i + 1 < starts.size() ? starts[i + 1].at : end) - starts[i].at;
        const QString after = starts[i].text.section(u' ', 0, 1);
        // Right after the question comes the key rebuild, whose numbering a killed start once
        // left drawn: denser there.
        if (after.startsWith(u"PARA CONCLUIR"_s)) {
            for (const int sixteenths : {0, 1, 2, 4, 8})
                kills.emplace_back(after, length * sixteenths / 16);
            continue;
        }
        const int more = std::clamp(static_cast<int>(length.count() * 6 / end.count()), 0, 3);
        for (int p = 0; p <= more; ++p)
            kills.emplace_back(after, length * (p + 1) / (more + 2));
    }

    std::map<int, int> killedAtVersion;
    for (const auto& [after, delay] : kills) {
        const std::string where =
            "killed " + std::to_string(delay.count()) + " ms after \"" + after.toStdString() + "\"";
        restore();
        run(std::make_pair(after, delay));
        ++killedAtVersion[version()];
        // A start that finds the killed one still attached (the server has not dropped it yet)
        // warns at the workstations question and, once it is gone, leaves the step to the next
        // start, as with a workstation closed while the warning is shown.
        QString left;
        for (int start = 0; start < 3 && left != u"versão 12"_s; ++start) {
            const std::vector<Mark> resumed = run();
            ASSERT_FALSE(resumed.empty()) << where;
            left = resumed.back().text;
        }
        ASSERT_EQ(left, u"versão 12"_s) << where;
        expectSame(outcome(), expected, where);
    }
    // The kills landed in several steps (by the version each left); the figures go to the log.
    QStringList reached;
    for (const auto& [at, count] : killedAtVersion)
        reached << u"%1: %2"_s.arg(at).arg(count);
    std::cout << "kills by the version they left: " << reached.join(u", "_s).toStdString()
              << "; uninterrupted start " << end.count() << " ms; sweep of " << kills.size()
              << " kills in " << sweep.elapsed() << " ms\n";
    EXPECT_GE(killedAtVersion.size(), 4U);
}

} // namespace
} // namespace migration_test
