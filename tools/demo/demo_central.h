#pragma once
// The demo's simulated central: its test certificates and seed in the demo folder, and the port
// and account that the demo's installation settings hand to the program and the run command.

#include "platform/installation_settings.h"

#include <QString>

namespace demo {

struct DemoCentral {
    QString caFile;   // the test authority that the demo's settings trust
    QString seedFile; // the orders, requirements, messages and lists it starts with
};

// Makes "central/" in the demo folder with the test authority, a server certificate for
// 127.0.0.1 and localhost, and a copy of the demo seed, unless they are there already.
DemoCentral prepareDemoCentral(const QString& demoFolder);

// A port on 127.0.0.1 that nothing listens on at this moment.
int freePort();

// A random account for the simulated central: eleven digits and a five-character password.
platform::Account randomCentralAccount();

} // namespace demo
