// "Importar" of 1,000 listed real-estate orders on a demo installation (embedded databases, the
// simulated central over HTTPS), started and run two ways in turn: through the window's routines
// in this process (start-up, login, the main window's connections, the listing's "Consultar" and
// "Importar"), and through `sondrelia-cli import` copied into the installation. The counters give
// both times of each pair and their ratio.
#include "app/data_module.h"
#include "app/login.h"
#include "app/order_actions.h"
#include "app/startup.h"
#include "db/firebird.h"
#include "demo/demo_environment.h"
#include "platform/installation_settings.h"
#include "platform/scripted_interaction.h"
#include "platform/system_info.h"
#include "requests/listing.h"
#include "simulated_central.h"
#include "testkit/firebird.h"
#include "testkit/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Both the number of orders served and the count the window's listing must reach for a run to
// pass.
constexpr int kOrders = 1000;
// Written as dd/MM/yyyy: the window's road parses it with that format, and the command line gets
// the text as it is. Both use it as first and last day of the search.
const QString kDay = u"02/03/2026"_s;

// Pads the number to 12 digits, so cerp(7) ends in 000000000007. The fixed start of the id is what
// reset matches when it deletes acts, so change it in both places.
QString cerp(int i) {
    return u"3f0c2a51-7d4e-4b8a-9c1e-%1"_s.arg(i, 12, 10, QChar(u'0'));
}

// The window's road: start-up with the clerk's login, the main window's connections, then
// "Consultar" by dates and "Importar" in the listing window's component.
class WindowRoad : public StartupWindows {
public:
    void showLogin(Tdm& dm) override {
        // The user is logged in only when the name and password are accepted. They must match what
        // throughTheCommandLine passes, so that both ways run as the same clerk.
        if (loginAccepted(dm, u"ANA"_s, u"ana2026"_s)) {
            dm.logIn(u"ANA"_s);
        }
    }
    // Does in one call what the clerk would do by hand. The order matters: the connections are
    // checked first, the component is prepared before it is used, and the listing fills mPedidos,
    // which the import then reads.
    void showMain(Tdm& dm) override {
        dm.VerificarConexoes();
        dm.VerificarNovoRgi();
        central::SoapComponent HTTPRIO;
        db::Dataset mPedidos;
        requests::prepararComponenteListagem(HTTPRIO);
        const QDate day = QDate::fromString(kDay, u"dd/MM/yyyy"_s);
        // A listing that returns no value counts as 0 orders, which the caller's comparison with
        // kOrders turns into a failed run.
        listed = requests::ListarPedidos(centralAccess(dm, HTTPRIO),
                                         {dm.office().code, {}, day, day}, mPedidos)
                     .value_or(0);
        imported = ImportarListados(dm, mPedidos, HTTPRIO);
    }
    // The starting values mean failure, so a start-up that never gets to showMain is not taken for
    // a finished import.
    int listed = 0;
    bool imported = false;
};

// The demo installation shared by all iterations. dir is declared first and so destroyed last,
// after the simulated central whose certificate files lie inside it.
struct World {
    testkit::TempDir dir;
    demo::DemoEnvironment env;
    platform::InstallationSettings settings;
    QJsonObject seed;
    std::unique_ptr<central_sim::SimulatedCentral> central;

    World() {
        env = demo::buildDemoEnvironment(dir.filePath(u"demo"_s));
        settings = platform::InstallationSettings::load(env.settingsFile);
        // The command line tool is run from inside the installation folder, so it has to be copied
        // there; the permissions below make the copy executable.
        QFile::copy(QString::fromUtf8(SONDRELIA_CLI), env.folder + u"/sondrelia-cli"_s);
        QFile::setPermissions(env.folder + u"/sondrelia-cli"_s,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile seedFile(env.folder + u"/central/demo-seed.json"_s);
        seedFile.open(QIODevice::ReadOnly);
        seed = QJsonDocument::fromJson(seedFile.readAll()).object();
        // A thousand copies of the demo's first real-estate order, paid, on the same day.
        const QJsonObject model = seed.value(u"orders"_s).toArray().first().toObject();
        QJsonArray orders;
        for (int i = 0; i < kOrders; ++i) {
            // A copy by value: changing the id and number leaves the model as it was for the next
            // order.
            QJsonObject order = model;
            order.insert(u"id_cerp"_s, cerp(i));
            order.insert(u"nu_pedido"_s, 700000 + i);
            orders.append(order);
        }
        // Replaces the demo's own orders, so a listing of the day finds the generated ones alone.
        seed.insert(u"orders"_s, orders);
        // The account the central accepts is taken from the installation's own settings, which
        // keeps the two sides in agreement.
        seed.insert(u"account"_s, QJsonObject{{u"username"_s, settings.central.user},
                                              {u"password"_s, settings.central.password}});
        platform::setExecutableDir(env.folder);
    }

    // Every order back to paid at a fresh central; no order, act or fee line of the run left.
    void reset() {
        // The old central must give up its port before the new one starts, because both listen on
        // the same number.
        if (central)
            central->stop();
        central.reset();
        central = std::make_unique<central_sim::SimulatedCentral>(
            seed, env.folder + u"/central/server.pem"_s, env.folder + u"/central/server.key"_s);
        // The port is the part after the first colon of the configured host: "localhost:8443"
        // gives 8443.
        central->start(settings.centralHomologationHost.section(u':', 1).toInt());
        db::Connection local(testkit::embeddedParams(env.folder + u"/SONDRELIA.FDB"_s));
        local.connect();
        local.execute(u"DELETE FROM PEDIDOS"_s);
        db::Connection rgi(testkit::embeddedParams(env.folder + u"/RGI.FDB"_s));
        rgi.connect();
        // The fee lines go first, since they are found through their acts. With the acts deleted,
        // the subquery would select nothing and the lines would stay. The prefix limits both
        // deletions to the ids made by cerp.
        rgi.execute(u"DELETE FROM ATO_CUSTAS WHERE ID_ATO IN (SELECT ID_ATO FROM ATO WHERE "
                    u"ID_CERP STARTING WITH '3f0c2a51-')"_s);
        rgi.execute(u"DELETE FROM ATO WHERE ID_CERP STARTING WITH '3f0c2a51-'"_s);
    }

    bool throughTheWindowsRoutines() {
        // Set up before the data module and, as locals are destroyed in reverse order, still in
        // place while the module is torn down.
        platform::ScriptedInteraction silent;
        const platform::ScopedInteraction seam(silent);
        Tdm dm(settings);
        WindowRoad road;
        // Start-up calls back into road for the login and the main window, so the whole import has
        // run when this returns and the result can be read from road's fields.
        dm.DataModuleCreate(road);
        return road.listed == kOrders && road.imported;
    }

    bool throughTheCommandLine() {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The password travels in the environment and not among the arguments, where a process
        // list would show it.
        environment.insert(u"SONDRELIA_PASSWORD"_s, u"ana2026"_s);
        process.setProcessEnvironment(environment);
        process.start(env.folder + u"/sondrelia-cli"_s,
                      {u"import"_s, u"--from"_s, kDay, u"--to"_s, kDay, u"--user"_s, u"ANA"_s});
        // Waits without a time limit, since an import of this size can outlast the default of 30
        // seconds.
        process.waitForFinished(-1);
        process.readAll();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

// Each iteration measures one pair, window first and command line second, so a slow spell of the
// machine tends to touch both. The static World is built once, before the timers run.
void ImportWindowVersusCommandLine(benchmark::State& state) {
    static World world;
    double window = 0;
    double commandLine = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        // Done before the timer starts, here and for the second run below, so neither time
        // includes the clean-up. Without it the second way would find the orders already imported
        // by the first.
        world.reset();
        timer.start();
        const bool windowDone = world.throughTheWindowsRoutines();
        const double windowSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        world.reset();
        timer.restart();
        const bool cliDone = world.throughTheCommandLine();
        const double cliSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (!windowDone || !cliDone) {
            state.SkipWithError(windowDone ? "the command line's import failed"
                                           : "the window's import failed");
            break;
        }
        window += windowSeconds;
        commandLine += cliSeconds;
        // The benchmark's own time column shows the command line alone; the window's time appears
        // only in the counters.
        state.SetIterationTime(cliSeconds);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["window_s"] = window / runs;
    state.counters["cli_s"] = commandLine / runs;
    // A ratio of the totals, not a mean of the ratios: 6 s for the window and 3 s for the command
    // line give 0.5. Below 1 the command line is the faster one.
    state.counters["cli_over_window"] = commandLine / window;
}

BENCHMARK(ImportWindowVersusCommandLine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
