/*
 * Checks the counters that IdAtualProtesto() keeps in the IDS table, first over one connection and
 * then with two processes drawing from the same row. For the second part the test program starts
 * itself twice, passing the database and an output file through the environment. Each child
 * reports READY on its standard output, waits for GO on its input and writes the identifiers it
 * took to its file. The parent then merges both files and looks for duplicates and gaps.
 */
#include "db/error.h"
#include "registers/protest_ids.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>

namespace {

// Two stations taking 200 each from 1000 use up 1000 to 1399 and leave 1400 stored.
constexpr int kPerStation = 200;
constexpr int kFirst = 1000;
const char* const kDatabaseVariable = "SONDRELIA_TEST_IDS_DATABASE";
const char* const kOutputVariable = "SONDRELIA_TEST_IDS_OUTPUT";

// Only ID_ATO gets a row; the test of a missing counter relies on ID_CUSTA having none.
void createIds(db::Connection& connection) {
    connection.execute(QStringLiteral(
        "CREATE TABLE IDS (CAMPO VARCHAR(20) NOT NULL PRIMARY KEY, VALOR INTEGER NOT NULL)"));
    connection.execute(QStringLiteral("INSERT INTO IDS (CAMPO, VALOR) VALUES ('ID_ATO', :V)"),
                       {{QStringLiteral("V"), kFirst}});
}

// Gives -1 when the counter has no row, a value that counters starting at 1000 do not reach.
int stored(db::Connection& connection, const char* campo) {
    db::Transaction read(connection);
    const auto valor = db::scalar(read, QStringLiteral("SELECT VALOR FROM IDS WHERE CAMPO = :C"),
                                  {{QStringLiteral("C"), QString::fromLatin1(campo)}});
    read.commit();
    return valor ? valor->toInt() : -1;
}

class ProtestCounter : public testkit::EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        EmbeddedDatabaseTest::SetUp();
        createIds(db());
    }
};

TEST_F(ProtestCounter, HandsOutTheStoredValueAndStoresTheNext) {
    EXPECT_EQ(registers::IdAtualProtesto(db(), QStringLiteral("ID_ATO")), kFirst);
    EXPECT_EQ(registers::IdAtualProtesto(db(), QStringLiteral("ID_ATO")), kFirst + 1);
    EXPECT_EQ(stored(db(), "ID_ATO"), kFirst + 2);
}

TEST_F(ProtestCounter, MissingCounterIsAnErrorNamingIt) {
    try {
        registers::IdAtualProtesto(db(), QStringLiteral("ID_CUSTA"));
        FAIL() << "a counter without a row handed out a value";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("O CONTADOR \"ID_CUSTA\" NÃO EXISTE NA TABELA IDS DO SISTEMA DE "
                                 "PROTESTO!"));
    }
    // The failed call must leave the other counter as it was.
    EXPECT_EQ(stored(db(), "ID_ATO"), kFirst);
}

// Two stations, each a process of its own with its own attachment to the server, take
// identifiers from the same row at the same time.
class ProtestCounterStations : public testkit::ServerDatabaseTest {};

// The caller owns the returned process. The child's environment starts as a copy of the parent's,
// because setProcessEnvironment() replaces the whole of it.
QProcess* startStation(const QString& database, const QString& output) {
    auto* station = new QProcess;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kDatabaseVariable), database);
    environment.insert(QString::fromLatin1(kOutputVariable), output);
    station->setProcessEnvironment(environment);
    station->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // GoogleTest skips names beginning with DISABLED_ unless told otherwise, so both arguments are
    // needed. The filter also keeps the child from running the parent's test and starting further
    // stations.
    station->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=DISABLED_ProtestCounterStation.*"),
                    QStringLiteral("--gtest_also_run_disabled_tests")});
    return station;
}

// Waits for the station's "READY" line: it is attached and waits for the word to go.
bool ready(QProcess& station) {
    // GoogleTest prints to the same output, so other lines are read and dropped until READY comes.
    // The 30 seconds apply to each wait for data, not to the whole; a timeout or an ended process
    // gives false.
    while (station.waitForReadyRead(30000))
        while (station.canReadLine())
            if (station.readLine().trimmed() == "READY")
                return true;
    return false;
}

TEST_F(ProtestCounterStations, TwoStationsNeverShareOrSkipAnIdentifier) {
    createIds(db());
    const QString outputs[] = {database().dir().filePath(QStringLiteral("a.txt")),
                               database().dir().filePath(QStringLiteral("b.txt"))};
    std::unique_ptr<QProcess> stations[] = {
        std::unique_ptr<QProcess>(startStation(database().path(), outputs[0])),
        std::unique_ptr<QProcess>(startStation(database().path(), outputs[1]))};
    // Both stations must be attached before either gets its GO, or one could finish its 200
    // identifiers while the other is still starting.
    for (auto& station : stations)
        ASSERT_TRUE(ready(*station)) << station->readAll().toStdString();
    for (auto& station : stations) {
        station->write("GO\n");
        // QProcess buffers what is written; waiting here sends the word to this station before the
        // loop turns to the next.
        ASSERT_TRUE(station->waitForBytesWritten(30000));
    }
    // A multiset keeps an identifier taken twice, which a set would hide, and yields the values in
    // ascending order.
    std::multiset<int> taken;
    for (int i = 0; i < 2; ++i) {
        auto& station = stations[i];
        ASSERT_TRUE(station->waitForFinished(120000));
        station->readAll();
        // A failed assertion in the child makes its exit code nonzero, so it shows up here.
        ASSERT_EQ(station->exitCode(), 0);
        QFile file(outputs[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto lines = file.readAll().split('\n');
        int mine = 0;
        for (const QByteArray& line : lines)
            if (!line.isEmpty()) {
                taken.insert(line.toInt());
                ++mine;
            }
        EXPECT_EQ(mine, kPerStation);
    }
    ASSERT_EQ(taken.size(), std::size_t{2 * kPerStation});
    int expected = kFirst;
    // With 1005 taken twice, the second one meets an expected 1006 and fails; with 1005 missing,
    // 1006 meets 1005.
    for (int value : taken)
        ASSERT_EQ(value, expected++) << "a duplicate or a gap";
    EXPECT_EQ(stored(db(), "ID_ATO"), kFirst + 2 * kPerStation);
}

// One station of the test above; run only as its child process.
TEST(DISABLED_ProtestCounterStation, TakesIdentifiers) {
    const auto account = testkit::serverAccount();
    ASSERT_TRUE(account.has_value());
    db::Connection connection(
        testkit::serverParams(*account, qEnvironmentVariable(kDatabaseVariable)));
    connection.connect();
    QFile output(qEnvironmentVariable(kOutputVariable));
    ASSERT_TRUE(output.open(QIODevice::WriteOnly));
    // std::endl flushes the line; left in the buffer of a piped output, it would keep the parent
    // waiting.
    std::cout << "READY" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    // The numbers are collected in memory and written after the loop, so no file output comes
    // between two calls.
    QByteArray values;
    for (int i = 0; i < kPerStation; ++i)
        values +=
            QByteArray::number(registers::IdAtualProtesto(connection, QStringLiteral("ID_ATO"))) +
            '\n';
    output.write(values);
}

} // namespace
