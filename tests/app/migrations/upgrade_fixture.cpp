/*
 * Sets up a workstation in a temporary folder and takes the snapshots that show what an upgrade
 * did to it. SetUp redirects the platform's folders and creates the management database; makeLocal
 * then starts the simulated central, creates and fills the older local database and writes the
 * Config.ini that names both; start builds the data module and runs its start-up. Since makeLocal
 * is what sets localParams, it has to come before start, rows and the other helpers that reach the
 * local database. Snapshots from rows, taken before and after, go to lostOrChanged.
 */
#include "upgrade_fixture.h"

#include "db/decimal.h"
#include "db/local_schema.h"
#include "demo/standins.h"
#include "platform/marker_files.h"
#include "platform/system_info.h"
#include "testkit/firebird.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace migration_test {

using namespace Qt::StringLiterals;

// The scripted answer is settled first and the hook runs before it is returned, so start-up is
// still waiting on the message while the hook acts. A test can thus close another connection
// "while the warning is shown".
platform::DialogButton
HookedInteraction::messageDialog(const QString& text, platform::DialogKind kind,
                                 const QList<platform::DialogButton>& buttons) {
    const auto answer = ScriptedInteraction::messageDialog(text, kind, buttons);
    if (onMessage)
        onMessage(text);
    return answer;
}

namespace {

// The key column of each table the rows are compared by; PARAMETROS holds one row.
const QMap<QString, QString> kKeys{{u"PEDIDOS"_s, u"ID_PEDIDO"_s},
                                   {u"EXIGENCIAS"_s, u"ID_EXIGENCIA"_s},
                                   {u"MENSAGENS"_s, u"ID_MENSAGEM"_s},
                                   {u"TABELA_CUSTAS"_s, u"ID_TABELA_CUSTAS"_s},
                                   {u"TIPO_PEDIDO"_s, u"ID_TIPO_PEDIDO"_s},
                                   {u"FINALIDADES"_s, u"ID_FINALIDADE"_s},
                                   {u"TIPO_DOCUMENTO"_s, u"ID_TIPO_DOCUMENTO"_s},
                                   {u"STATUS_TRANSACAO"_s, u"ID_STATUS_TRANSACAO"_s},
                                   {u"STATUS_PEDIDO"_s, u"ID_STATUS_PEDIDO"_s},
                                   {u"MAQUINAS"_s, u"NOME"_s},
                                   {u"LOG"_s, u"ID_LOG"_s},
                                   {u"PARAMETROS"_s, QString()}};

// A null gets a text of its own, because toString would make it the same as an empty text.
QString text(const QVariant& value) {
    if (value.isNull())
        return u"<null>"_s;
    // QVariant has no built-in way to turn a custom type into text, so amounts are converted by
    // their own method; otherwise different amounts could compare equal.
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>().toString();
    // Milliseconds are kept so that two times within the same second still differ.
    if (value.metaType() == QMetaType::fromType<QTime>())
        return value.toTime().toString(u"HH:mm:ss.zzz"_s);
    return value.toString();
}

// A query that finds no row gives a null QVariant, just as a null column does. Read with toInt,
// both become 0.
QVariant valueOn(const db::ConnectionParams& params, const QString& sql) {
    db::Connection connection(params);
    connection.connect();
    db::Transaction read(connection);
    return db::scalar(read, sql).value_or(QVariant());
}

void runOn(const db::ConnectionParams& params, const QString& sql) {
    db::Connection connection(params);
    connection.connect();
    connection.execute(sql);
}

} // namespace

// The folders exist before the platform is pointed at them, and the management database is
// embedded even when a test puts the local one on a server.
void UpgradeTest::SetUp() {
    CentralTest::SetUp();
    QDir(dir.path()).mkpath(u"bin"_s);
    QDir(dir.path()).mkpath(u"markers"_s);
    platform::setExecutableDir(dir.filePath(u"bin"_s));
    platform::setMarkerFolder(dir.filePath(u"markers"_s));
    platform::setComputerName(u"ESTACAO-01"_s);
    seam.emplace(ui);
    managementParams = testkit::embeddedParams(dir.filePath(u"GERENCIAL.FDB"_s));
    standins::createManagement(managementParams, standins::Rows::Demo);
}

// The data module goes first, while the scripted interaction and the folders it was started with
// are still in place.
void UpgradeTest::TearDown() {
    data.reset();
    seam.reset();
    platform::setExecutableDir({});
    platform::setMarkerFolder({});
    platform::setComputerName({});
    // A database made through a server is dropped through it too; an embedded one just goes with
    // the temporary folder.
    if (server) {
        try {
            db::Connection connection(localParams);
            connection.connect();
            connection.dropDatabase();
        } catch (const db::Error&) {
            // Left in the temporary folder, removed with it.
        }
    }
    CentralTest::TearDown();
}

// An ASSERT that fails in here returns from this method alone: the calling test goes on unless it
// checks for the failure.
void UpgradeTest::makeLocal(int version, const testkit::OfficeRows& rows, bool throughServer) {
    QJsonArray orders;
    for (const QString& cerp : testkit::paidOrders(rows))
        orders.append(QJsonObject{{u"id_servico"_s, 123},
                                  {u"id_cerp"_s, cerp},
                                  {u"ds_pd_status_pedido_ext"_s, u"PAGAMENTO REALIZADO"_s},
                                  {u"ds_pd_tipo_ato_ext"_s, u"IMÓVEIS"_s},
                                  {u"dt_pedido"_s, u"2017-05-10T14:30:00"_s}});
    QJsonObject seed = central_test::seed();
    seed.insert(u"orders"_s, orders);
    // The central has to run before the database is created, because its address is written into
    // it.
    startCentral("server", seed);

    const QString path = dir.filePath(u"SONDRELIA.FDB"_s);
    if (throughServer) {
        // An account set beforehand is kept, which is how a test uses a server of its own.
        if (!server)
            server = testkit::serverAccount();
        ASSERT_TRUE(server) << testkit::kNoServerReason;
        localParams = testkit::serverParams(*server, path);
    } else {
        localParams = testkit::embeddedParams(path);
    }
    db::createLocalDatabase(localParams, wsdlAddress(), version);
    db::Connection local = connectLocal();
    testkit::fillOffice(local, rows);

    const QString location = localParams.location();
    QFile config(QDir(dir.filePath(u"bin"_s)).filePath(u"Config.ini"_s));
    // Truncating lets a test call makeLocal once per round, each call replacing the file of the
    // last.
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(
        u"[DATABASE]\r\nSONDRELIA=%1\r\nGERENCIAL=%2\r\n"_s.arg(location, managementParams.database)
            .toUtf8());
}

// The file name is fixed, so tests that loop remove NOVO.FDB between rounds.
db::Connection UpgradeTest::newCurrentDatabase() {
    const auto params = testkit::embeddedParams(dir.filePath(u"NOVO.FDB"_s));
    db::createLocalDatabase(params);
    db::Connection connection(params);
    connection.connect();
    return connection;
}

db::Connection UpgradeTest::connectLocal() const {
    db::Connection connection(localParams);
    connection.connect();
    return connection;
}

QVariant UpgradeTest::localValue(const QString& sql) {
    return valueOn(localParams, sql);
}

void UpgradeTest::onLocal(const QString& sql) {
    runOn(localParams, sql);
}

void UpgradeTest::onManagement(const QString& sql) {
    runOn(managementParams, sql);
}

QVariant UpgradeTest::managementValue(const QString& sql) {
    return valueOn(managementParams, sql);
}

Rows UpgradeTest::rows() {
    db::Connection connection = connectLocal();
    db::Transaction read(connection);
    Rows all;
    for (auto table = kKeys.begin(); table != kKeys.end(); ++table) {
        // Older versions lack some of the tables. A missing table gets no entry in the result, and
        // neither does one without rows.
        if (!db::scalar(read, u"SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"_s,
                        {{u"T"_s, table.key()}}))
            continue;
        // Taking whatever columns the table has means a snapshot from before the upgrade holds
        // just the old ones.
        db::Statement select(read, u"SELECT * FROM "_s + table.key());
        select.execute();
        while (select.next()) {
            QMap<QString, QString> row;
            for (int c = 0; c < static_cast<int>(select.columns().size()); ++c)
                row.insert(select.columns().at(static_cast<size_t>(c)).name, text(select.value(c)));
            // PARAMETROS has no key column here, so its row is filed under "-".
            all[table.key()].insert(table.value().isEmpty() ? u"-"_s : row.value(table.value()),
                                    row);
        }
    }
    return all;
}

// The reference returned is good until data is reset or start is called again.
Tdm& UpgradeTest::start() {
    platform::InstallationSettings settings;
    settings.adminUser = server ? server->user : u"SYSDBA"_s;
    settings.defaultPassword = server ? server->password : u"padrao"_s;
    settings.hardenedPassword = u"reforcada"_s;
    settings.central = {central_test::kUser, central_test::kPassword};
    const auto central = CentralTest::settings();
    settings.centralProductionHost = central.productionHost;
    settings.centralHomologationHost = central.homologationHost;
    settings.centralProductionEndpointHost = central.productionEndpointHost;
    settings.caFile = central.caFile;
    data.reset();
    data.emplace(settings);
    data->DataModuleCreate(windows);
    return *data;
}

// Walks the rows of before alone, so added rows and columns pass unnoticed. Calling it a second
// time with the snapshots swapped brings those out.
QStringList lostOrChanged(const Rows& before, const Rows& after,
                          const QStringList& changedColumns) {
    QStringList differences;
    for (auto table = before.begin(); table != before.end(); ++table) {
        // A table missing afterwards gives an empty map, and each of its old rows is then reported
        // as lost.
        const auto rowsAfter = after.value(table.key());
        for (auto row = table.value().begin(); row != table.value().end(); ++row) {
            const auto found = rowsAfter.constFind(row.key());
            if (found == rowsAfter.constEnd()) {
                differences << u"%1 %2: row lost"_s.arg(table.key(), row.key());
                continue;
            }
            for (auto column = row.value().begin(); column != row.value().end(); ++column) {
                // Excused columns are written as table, dot, column, for example
                // PEDIDOS.ATO_GRATUITO.
                if (changedColumns.contains(table.key() + u'.' + column.key()))
                    continue;
                // A column that is gone reads as an empty text, which differs from the "<null>" of
                // a column that was null.
                if (found->value(column.key()) != column.value())
                    differences << u"%1 %2 %3: %4 -> %5"_s.arg(table.key(), row.key(), column.key(),
                                                               column.value(),
                                                               found->value(column.key()));
            }
        }
    }
    return differences;
}

} // namespace migration_test
