// One workstation importing orders through the Firebird server, as a process of its own, for the
// tests about several workstations. Usage: import_worker <folder of the databases> <workstation
// name>; the server's account comes from the environment as for every server test.
//
// For each order line "<kind>|<ID_CERP>" read from standard input it answers "ready", waits for a
// line "go", imports that one listed order and answers one line: "imported", "left" (another
// workstation holds it) or "failed <message>". The test releases several workstations together by
// sending "go" only once all are ready.

#include "station.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const auto server = testkit::serverAccount();
    if (argc != 3 || !server) {
        std::cerr << "usage: import_worker <folder> <workstation>, with the server's account\n";
        return 2;
    }
    try {
        workstation_test::Station station(*server, QDir(QString::fromLocal8Bit(argv[1])),
                                          QString::fromLocal8Bit(argv[2]));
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
    } catch (const platform::Error& e) {
        std::cout << "failed " << e.text().toStdString() << std::endl;
        return 1;
    }
    return 0;
}
