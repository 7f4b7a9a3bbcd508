#pragma once
// A workstation whose local database is at an older schema version, filled with an office's
// rows: the executable's folder with Config.ini, the management stand-in, the simulated central
// that step 1 reports to, and snapshots of the rows and the structure to compare before and after
// the start-up's upgrade.

#include "app/app_environment.h"
#include "central/central_fixture.h"
#include "testkit/firebird.h"
#include "testkit/office_rows.h"

#include <QMap>

// Text prints as text in failures (the central's fixture already prints byte texts).
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace migration_test {

// Every row of every table: table -> key -> column -> value as text (numbers as their digits,
// so a number that became text compares equal).
using Rows = QMap<QString, QMap<QString, QMap<QString, QString>>>;

// The scripted interaction, able to act while a message is on screen.
class HookedInteraction : public platform::ScriptedInteraction {
public:
    std::function<void(const QString&)> onMessage;
    platform::DialogButton messageDialog(const QString& text, platform::DialogKind kind,
                                         const QList<platform::DialogButton>& buttons) override;
};

class UpgradeTest : public central_test::CentralTest {
public:
    void SetUp() override;
    void TearDown() override;

    // The local database at the version (through the server on 127.0.0.1 when asked: `server`
    // when set, else the shared one), pointing at the simulated central, which knows the orders
    // the rows leave paid; filled with the rows.
    void makeLocal(int version, const testkit::OfficeRows& rows, bool throughServer = false);
    // The same, but a database created new at the current version, to compare with.
    db::Connection newCurrentDatabase();

    db::Connection connectLocal() const;
    QVariant localValue(const QString& sql);
    void onLocal(const QString& sql);
    void onManagement(const QString& sql);
    QVariant managementValue(const QString& sql);
    int version() { return localValue(QStringLiteral("SELECT VERSAO FROM PARAMETROS")).toInt(); }
    Rows rows();

    // Creates the data module and runs start-up.
    Tdm& start();

    testkit::TempDir dir;
    HookedInteraction ui;
    std::optional<platform::ScopedInteraction> seam;
    apptest::RecordingWindows windows;
    std::optional<Tdm> data;
    db::ConnectionParams localParams;
    db::ConnectionParams managementParams;
    std::optional<testkit::ServerAccount> server;
};

// The rows after the upgrade hold every row and value of before, except the columns the upgrade
// is meant to change; the differences, one line each (empty when none).
QStringList lostOrChanged(const Rows& before, const Rows& after, const QStringList& changedColumns);

} // namespace migration_test
