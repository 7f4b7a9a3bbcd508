// 10,000 parameterised inserts of a real-estate act row in one transaction: our layer against
// isql-fb running the same inserts as a script, embedded and over TCP. Each run starts from a
// fresh database; only the inserts and their commit (for isql, the whole script run) are timed.
#include "act_rows.h"

#include "db/firebird.h"
#include "testkit/firebird.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// Sets the size of the workload, the count each run is checked against and the rate, so the three
// stay in step.
constexpr int kRows = 10000;

// The values are the benchmark's first argument, read back through state.range(0): 0 is embedded,
// 1 is the server.
enum Target : std::int64_t { Embedded, Server };

// Built on first use and then kept, so both benchmarks insert the very same values.
const std::vector<bench::Row>& rows() {
    static const std::vector<bench::Row> all = bench::actRows(kRows);
    return all;
}

// A fresh database with the act table, or nullopt (and the benchmark skipped) without the
// server's account.
std::optional<db::ConnectionParams> freshDatabase(benchmark::State& state,
                                                  const testkit::TempDir& dir, int run) {
    // The run number gives each iteration a file name of its own within the temporary folder.
    const QString path = dir.filePath(QStringLiteral("bench%1.fdb").arg(run));
    db::ConnectionParams params = testkit::embeddedParams(path);
    if (state.range(0) == Server) {
        const auto account = testkit::serverAccount();
        if (!account) {
            state.SkipWithError(testkit::kNoServerReason);
            return std::nullopt;
        }
        params = testkit::serverParams(*account, path);
    }
    // This connection only creates the database and its table. It ends with the function, and the
    // callers open their own from the returned parameters.
    db::Connection connection(params);
    connection.createDatabase();
    connection.execute(bench::createActTable());
    return params;
}

// Counts in a transaction of its own, after the inserts were committed. A wrong count marks the
// benchmark as failed, so a fast run that lost rows is never reported as a result.
void checkRowCount(benchmark::State& state, db::Connection& connection) {
    db::Transaction transaction(connection);
    const auto count = db::scalar(transaction, QStringLiteral("SELECT COUNT(*) FROM ATO"));
    if (!count || count->toInt() != kRows) {
        state.SkipWithError("the inserts did not all arrive");
    }
}

void dropDatabase(db::Connection& connection) {
    connection.connect();
    connection.dropDatabase();
}

// The library divides a rate counter by the elapsed time. Five iterations make 50,000 rows; if
// they took 10 s, it shows 5,000 rows per second.
void setRate(benchmark::State& state) {
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(kRows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// Binds by name (the plain way) or by positions looked up once before the loop (range 1).
void LayerInserts(benchmark::State& state) {
    const QString sql = bench::insertAct();
    const QStringList names = bench::actColumns();
    // The second argument selects the way of binding: 0 by name, 1 by position.
    const bool byPosition = state.range(1) != 0;
    testkit::TempDir dir;
    int run = 0;
    for (auto _ : state) {
        // Creating the database is kept off the clock, as are the row count and the removal after
        // the commit.
        state.PauseTiming();
        const auto params = freshDatabase(state, dir, ++run);
        if (!params) {
            break;
        }
        db::Connection connection(*params);
        connection.connect();
        state.ResumeTiming();

        db::Transaction transaction(connection);
        db::Statement insert(transaction, sql);
        std::vector<int> positions;
        // Looked up in both modes and inside the timed part, so the two differ only in how each
        // value is bound. By name, the list serves just for its length.
        for (const QString& name : names) {
            positions.push_back(insert.parameterIndex(name));
        }
        for (const bench::Row& row : rows()) {
            for (std::size_t column = 0; column < positions.size(); ++column) {
                if (byPosition) {
                    insert.bind(positions[column], row[column]);
                } else {
                    insert.bind(names[static_cast<qsizetype>(column)], row[column]);
                }
            }
            insert.execute();
        }
        // Still on the clock, because writing the transaction out is part of the cost being
        // compared; isql's time includes its COMMIT too.
        transaction.commit();

        state.PauseTiming();
        checkRowCount(state, connection);
        dropDatabase(connection);
        state.ResumeTiming();
    }
    setRate(state);
}

void IsqlInserts(benchmark::State& state) {
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        state.SkipWithError("isql-fb is not installed");
        return;
    }
    testkit::TempDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("inserts.sql"));
    {
        // The script is written once and reused by every iteration. The inner block closes the
        // file, which flushes it to disk before isql opens it.
        QFile script(scriptPath);
        if (!script.open(QIODevice::WriteOnly) || script.write(bench::isqlScript(rows())) < 0) {
            state.SkipWithError("cannot write the isql script");
            return;
        }
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto params = freshDatabase(state, dir, ++run);
        if (!params) {
            break;
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Firebird's client reads the user and password from these two variables when none are
        // given on the command line.
        environment.insert(QStringLiteral("ISC_USER"), params->user);
        environment.insert(QStringLiteral("ISC_PASSWORD"), params->password); // not on argv
        process.setProcessEnvironment(environment);
        // Joins stderr to stdout so that the failure message below can show whatever isql printed
        // on either.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // -bail makes isql stop at the first error and return a failing exit code; otherwise it
        // would carry on with the next statement. The -ch character set has to match the Latin-1
        // bytes isqlScript writes, or the accented words would be misread.
        const QStringList arguments = {
            QStringLiteral("-q"),      QStringLiteral("-bail"),
            QStringLiteral("-ch"),     QString::fromLatin1(db::kCharsetIso8859_1),
            QStringLiteral("-i"),      scriptPath,
            params->connectionString()};
        // The clock covers the whole life of the process: start, connection, reading the script,
        // inserts and commit.
        state.ResumeTiming();

        process.start(isql, arguments);
        const bool finished = process.waitForFinished(-1);

        state.PauseTiming();
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            // Only the first 500 bytes of isql's output are kept, enough for the first error
            // without flooding the report.
            state.SkipWithError(process.readAll().left(500).constData());
            break;
        }
        db::Connection connection(*params);
        connection.connect();
        checkRowCount(state, connection);
        dropDatabase(connection);
        state.ResumeTiming();
    }
    setRate(state);
}

void timing(benchmark::internal::Benchmark* benchmark) {
    // The disk is shared with whatever else runs: medians of a few repetitions compare better.
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);
    // Prints the mean, median and deviation of the repetitions in place of the single runs.
    benchmark->ReportAggregatesOnly(true);
}

// Every target is paired with every way of binding, which makes four variants.
BENCHMARK(LayerInserts)
    ->ArgNames({"server", "by_position"})
    ->ArgsProduct({{Embedded, Server}, {0, 1}})
    ->Apply(timing);
BENCHMARK(IsqlInserts)->ArgName("server")->Arg(Embedded)->Arg(Server)->Apply(timing);

} // namespace

// The application object comes first because the isql benchmark runs a QProcess. An argument the
// benchmark library doesn't know ends the program with 1 before anything is measured.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
