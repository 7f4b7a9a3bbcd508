#pragma once
// The demo environment: everything the program needs to start on one machine without any
// configuration, built into one folder — the local database, the management database and the
// register-system stand-ins (embedded Firebird files), Config.ini, the installation settings and
// the simulated central's certificates and seed (see demo_central.h).

#include <QString>

namespace demo {

// The password of the demo office's A1 certificate, assinatura/office.p12 (a test certificate).
inline constexpr auto kDemoCertificatePassword = "sondrelia";

struct DemoEnvironment {
    QString folder;       // where everything lives; the program runs from here
    QString settingsFile; // the installation settings (owner-only)
};

// Builds the environment in the folder (created when missing). Existing databases are kept, so a
// second run only fills in what is missing. A new local database is made at the schema version
// given (an older one, 1 to 11, is upgraded by the program's next start, for watching an upgrade).
// Throws db::Error or std::runtime_error on failure.
DemoEnvironment buildDemoEnvironment(const QString& folder, int localVersion = 12);

} // namespace demo
