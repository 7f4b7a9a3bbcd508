#pragma once
// A demo installation for the command line: the demo environment (built once for the suite, then
// copied for each test with its locations pointed at the copy), the program copied into it, and
// the simulated central serving the demo seed on the demo's port with the demo's account. What one
// test changes is seen only there.

#include "demo/demo_environment.h"
#include "platform/installation_settings.h"
#include "simulated_central.h"
#include "testkit/temp_dir.h"

#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace clitest {

inline const QString kAna = QStringLiteral("ANA");
inline const QString kAnaPassword = QStringLiteral("ana2026");
// Two real-estate orders of the demo seed, paid, ordered on 02/03 and 03/03/2026.
inline const QString kFirstRgi = QStringLiteral("3f2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f41");
inline const QString kSecondRgi = QStringLiteral("7b1e4d90-2c3a-4f6b-8d5e-1f2a3b4c5d62");
// An order already being carried out, with two requirements at the central.
inline const QString kWithRequirements = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3cb7");

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
    QJsonDocument json() const { return QJsonDocument::fromJson(out.toUtf8()); }
};

// The program alone, outside any installation: for what it must refuse before opening anything.
// It runs in the office's zone (Rio de Janeiro), whatever the machine's.
Outcome
runProgram(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

class CliTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the program copied into the demo folder, as ANA with her password in the environment
    // unless `environment` says otherwise.
    Outcome cli(const QStringList& arguments);
    Outcome cli(const QStringList& arguments, const QProcessEnvironment& environment);
    QProcessEnvironment withPassword(const QString& password) const;

    // A value or a column of rows from one of the demo's databases ("SONDRELIA", "RGI", ...).
    QVariant scalar(const char* database, const QString& sql, const QVariantMap& params = {});
    QStringList column(const char* database, const QString& sql);
    void execute(const char* database, const QString& sql, const QVariantMap& params = {});
    // What the office keeps: every order row (but the moments it was last listed and its status
    // stamped at the central), every act of the register systems, requirement and log line.
    QStringList officeRows();
    QString centralStatus(const QString& cerp) const;
    // Replaces what the regular expression matches in a file of the installation, keeping the
    // file's permissions.
    static void rewrite(const QString& file, const QString& pattern, const QString& text);
    // The central answers this many more operation calls, then is down (HTTP 503).
    void centralDownAfter(int calls);
    int centralCalls(const char* operation) const;

    testkit::TempDir dir;
    demo::DemoEnvironment env;
    platform::InstallationSettings settings;
    QString program;
    std::unique_ptr<central_sim::SimulatedCentral> central;

private:
    static inline std::unique_ptr<testkit::TempDir> built_;
    static inline demo::DemoEnvironment demo_;
};

} // namespace clitest
