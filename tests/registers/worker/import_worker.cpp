// One workstation importing orders through the Firebird server, as a process of its own, for the
// tests about several workstations. The server's account comes from the environment as for every
// server test.
//
// import_worker <folder of the databases> <workstation name>
//   For each order line "<kind>|<ID_CERP>" read from standard input it answers "ready", waits for
//   a line "go", imports that one listed order and answers one line: "imported", "left" (another
//   workstation holds it) or "failed <message>". The test releases several workstations together
//   by sending "go" only once all are ready.
//
// import_worker <folder> <workstation> <kill point> <n>
//   Reads order lines "<kind>|<ID_CERP>|<listed status>" up to an empty line and imports them in
//   one run, answering "told <ID_CERP>" as the central is told of each. At the n-th order (from 0)
//   it dies as a killed process does (SIGKILL), at the point named: "telling" (its act written,
//   the central not yet told), "told" (the central told, the order not yet committed locally) or
//   "between" (just after the order committed); "none" leaves the killing to the test.

#include "station.h"

#include <csignal>
#include <iostream>
#include <string>

namespace {

using namespace Qt::StringLiterals;

int importOneByOne(workstation_test::Station& station) {
    std::string order;
    std::string go;
    while (std::getline(std::cin, order)) {
        const QStringList parts = QString::fromStdString(order).split(u'|');
        std::cout << "ready" << std::endl;
        if (parts.size() != 2 || !std::getline(std::cin, go))
            return 2;
        testkit::RecordingCentral central;
        const QString answer = station.importar(parts[0], parts[1], central);
        std::cout << answer.toStdString() << std::endl;
    }
    return 0;
}

int importUntilKilled(workstation_test::Station& station, const std::string& point, int at) {
    std::vector<workstation_test::Station::Listed> orders;
    std::string line;
    while (std::getline(std::cin, line) && !line.empty()) {
        const QStringList parts = QString::fromStdString(line).split(u'|');
        if (parts.size() != 3)
            return 2;
        orders.push_back({parts[0], parts[1], {}, parts[2]});
    }
    testkit::RecordingCentral central;
    int telling = 0;
    central.duringCall = [&](const testkit::CentralCall& call) {
        if (call.operation != u"marcarStatus"_s)
            return;
        const bool here = telling++ == at;
        if (here && point == "telling")
            std::raise(SIGKILL);
        std::cout << "told " << call.arguments.front().toStdString() << std::endl;
        if (here && point == "told")
            std::raise(SIGKILL);
    };
    const auto run = station.importarLista(orders, central, [&](int listed) {
        if (listed == at && point == "between")
            std::raise(SIGKILL);
    });
    std::cout << (run.imported ? "imported" : "failed") << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto server = testkit::serverAccount();
    if ((argc != 3 && argc != 5) || !server) {
        std::cerr << "usage: import_worker <folder> <workstation> [<kill point> <n>], with the "
                     "server's account\n";
        return 2;
    }
    try {
        workstation_test::Station station(*server, QDir(QString::fromLocal8Bit(argv[1])),
                                          QString::fromLocal8Bit(argv[2]));
        if (argc == 5)
            return importUntilKilled(station, argv[3], std::stoi(argv[4]));
        return importOneByOne(station);
    } catch (const platform::Error& e) {
        std::cout << "failed " << e.text().toStdString() << std::endl;
        return 1;
    }
}
