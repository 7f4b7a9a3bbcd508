/*
 * Gives each command-line test a working installation of its own and runs the real program in it
 * as a child process. The suite builds one demo environment; SetUp copies it, points its locations
 * at the copy, loads the settings and starts the simulated central with the account and port found
 * in them. Tests then act through cli() and look at the outcome from outside, by opening the
 * Firebird files directly or by asking the simulated central what it holds and which calls it
 * received.
 */
#include "cli_fixture.h"

#include "db/firebird.h"
#include "demo/standins.h"
#include "testkit/firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace clitest {

using namespace Qt::StringLiterals;

namespace {

QString databaseFile(const demo::DemoEnvironment& env, const char* database) {
    return env.folder + u"/"_s + QString::fromLatin1(database) + u".FDB"_s;
}

// Joins the row's cells as text with '|', skipping the columns named in leftOut, so two rows can
// be compared as plain strings.
QString rowText(db::Statement& statement, const QStringList& leftOut) {
    QStringList cells;
    const auto& columns = statement.columns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (!leftOut.contains(columns[column].name))
            cells << statement.value(static_cast<int>(column)).toString();
    }
    return cells.join(u'|');
}

} // namespace

Outcome runProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
    // The office's zone, whatever the machine's: the central's instants become the office's dates.
    QProcessEnvironment officeZone = environment;
    officeZone.insert(u"TZ"_s, u"America/Sao_Paulo"_s);
    QProcess process;
    process.setProcessEnvironment(officeZone);
    process.start(program, arguments);
    // The child meets the end of its input at once, so a program that tries to read an answer does
    // not sit waiting until the two-minute limit below.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        process.kill();
    // A crash becomes -1, which no ordinary exit code equals, so it can't be mistaken for one of
    // the program's own results.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

namespace {

// Recurses into subfolders; leaving out "." and ".." is what keeps the recursion finite.
// QFile::copy does not overwrite, so the target has to be a fresh folder.
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u"/"_s + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

} // namespace

void CliTest::SetUpTestSuite() {
    // Building takes several seconds; a copy takes a fraction of one.
    built_ = std::make_unique<testkit::TempDir>();
    // demo_ holds paths inside built_, so it is of use only while built_ lives.
    demo_ = demo::buildDemoEnvironment(built_->filePath(u"demo"_s));
}

void CliTest::TearDownTestSuite() {
    built_.reset();
}

void CliTest::SetUp() {
    const QString folder = dir.filePath(u"demo"_s);
    copyFolder(demo_.folder, folder);
    env = {QDir(folder).absolutePath(),
           QDir(folder).absoluteFilePath(QString::fromLatin1(platform::kInstallationSettingsFile))};
    // The copied Config.ini still names the suite's build. The old folder is escaped because a
    // path may hold characters, such as '.', that mean something else in a regular expression.
    rewrite(env.folder + u"/Config.ini"_s, QRegularExpression::escape(demo_.folder), env.folder);
    const auto file = [this](const char* name) {
        return env.folder + u"/"_s + QString::fromLatin1(name);
    };
    // Locations are also handed to the management database, and below to the protesto one; left on
    // the suite's build, a test would work on files shared with the others.
    standins::setManagementPaths(testkit::embeddedParams(file("GERENCIAL.FDB")),
                                 {file("RGI.FDB"), file("NOTAS.FDB"), file("PROTESTO.FDB"),
                                  QString(), file("MAS") + QDir::separator(),
                                  file("ARQUIVOS") + QDir::separator()});
    standins::setProtestoCentralLocation(testkit::embeddedParams(file("PROTESTO.FDB")),
                                         file("PROTESTO_CENTRAL.FDB"));
    // The central's account and port are taken from these settings further down, so they have to
    // be loaded before it is built.
    settings = platform::InstallationSettings::load(env.settingsFile);
    program = env.folder + u"/sondrelia-cli"_s;
    // cli() gives the program neither a folder argument nor a working folder, so the program has
    // to lie inside the copy it is to work on.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(SONDRELIA_CLI), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QFile seedFile(env.folder + u"/central/demo-seed.json"_s);
    ASSERT_TRUE(seedFile.open(QIODevice::ReadOnly));
    QJsonObject seed = QJsonDocument::fromJson(seedFile.readAll()).object();
    // The seed's account is replaced by the one in the settings, so the program and the central
    // hold the same credentials.
    seed.insert(u"account"_s, QJsonObject{{u"username"_s, settings.central.user},
                                          {u"password"_s, settings.central.password}});
    central = std::make_unique<central_sim::SimulatedCentral>(
        seed, env.folder + u"/central/server.pem"_s, env.folder + u"/central/server.key"_s);
    // For a host written as "localhost:8443", section(':', 1) gives "8443".
    central->start(settings.centralHomologationHost.section(u':', 1).toInt());
}

void CliTest::TearDown() {
    // An ASSERT that fails in SetUp returns before the central exists, and GoogleTest still calls
    // TearDown.
    if (central)
        central->stop();
}

QProcessEnvironment CliTest::withPassword(const QString& password) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SONDRELIA_PASSWORD"_s, password);
    return environment;
}

Outcome CliTest::cli(const QStringList& arguments) {
    return cli(arguments, withPassword(kAnaPassword));
}

Outcome CliTest::cli(const QStringList& arguments, const QProcessEnvironment& environment) {
    return runProgram(program, arguments, environment);
}

// Gives the first cell of the first row, or a null QVariant when there is no row; toInt() then
// yields 0, so a missing row looks like a zero. Each call opens its own connection and
// transaction, and so sees what the program has committed by then.
QVariant CliTest::scalar(const char* database, const QString& sql, const QVariantMap& params) {
    db::Connection connection(testkit::embeddedParams(databaseFile(env, database)));
    connection.connect();
    db::Transaction read(connection);
    db::Statement statement(read, sql);
    statement.bindAll(params);
    statement.execute();
    const QVariant value = statement.next() ? statement.value(0) : QVariant();
    statement.close();
    read.commit();
    return value;
}

QStringList CliTest::column(const char* database, const QString& sql) {
    db::Connection connection(testkit::embeddedParams(databaseFile(env, database)));
    connection.connect();
    db::Transaction read(connection);
    db::Statement statement(read, sql);
    statement.execute();
    QStringList values;
    while (statement.next())
        values << statement.value(0).toString();
    statement.close();
    read.commit();
    return values;
}

void CliTest::execute(const char* database, const QString& sql, const QVariantMap& params) {
    db::Connection connection(testkit::embeddedParams(databaseFile(env, database)));
    connection.connect();
    connection.execute(sql, params);
}

// A snapshot to compare before and after a run. Each row becomes one string headed by its database
// and table, such as "RGI ATO: ...", so a mismatch shows where it lies.
QStringList CliTest::officeRows() {
    const QList<std::pair<const char*, QString>> tables{
        {"SONDRELIA", u"PEDIDOS ORDER BY ID_PEDIDO"_s},
        {"SONDRELIA", u"LOG"_s},
        {"SONDRELIA", u"EXIGENCIAS"_s},
        {"SONDRELIA", u"MENSAGENS"_s},
        {"RGI", u"ATO"_s},
        {"RGI", u"ATO_CUSTAS"_s},
        {"NOTAS", u"CERTIDAO"_s},
        {"NOTAS", u"CUSTAS"_s},
        {"PROTESTO", u"CERTIDOES"_s},
        {"PROTESTO", u"CUSTAS"_s},
        {"GERENCIAL", u"CERTIDAO"_s}};
    // When an order was last listed, and the central's stamp of its status (told again by every
    // import), change with every run; nothing else may.
    const QStringList moments{u"DT_SINCRONIA"_s, u"HR_SINCRONIA"_s, u"DT_STATUS"_s, u"HR_STATUS"_s};
    QStringList rows;
    for (const auto& [database, table] : tables) {
        db::Connection connection(testkit::embeddedParams(databaseFile(env, database)));
        connection.connect();
        db::Transaction read(connection);
        // The entry follows FROM as it stands, which lets it carry an ORDER BY; the row's heading
        // keeps only its first word, "PEDIDOS" for "PEDIDOS ORDER BY ID_PEDIDO".
        db::Statement statement(read, u"SELECT * FROM "_s + table);
        statement.execute();
        while (statement.next())
            rows << QString::fromLatin1(database) + u" "_s + table.section(u' ', 0, 0) + u": "_s +
                        rowText(statement, moments);
        statement.close();
        read.commit();
    }
    return rows;
}

void CliTest::rewrite(const QString& file, const QString& pattern, const QString& text) {
    QFile content(file);
    ASSERT_TRUE(content.open(QIODevice::ReadWrite));
    QString replaced = QString::fromUtf8(content.readAll());
    replaced.replace(QRegularExpression(pattern), text);
    // After readAll the position is at the end. Emptying the file brings it back to 0; without
    // this the new text would follow the old.
    content.resize(0);
    content.write(replaced.toUtf8());
}

// Asks the central's own state, not the local row; a CERP it does not hold gives an empty text.
QString CliTest::centralStatus(const QString& cerp) const {
    for (const QJsonObject& order : central->orders()) {
        if (order.value(u"id_cerp"_s).toString() == cerp)
            return order.value(u"ds_pd_status_pedido_ext"_s).toString();
    }
    return {};
}

void CliTest::centralDownAfter(int calls) {
    central_sim::Misbehaviour down;
    down.callsBeforeDown = calls;
    central->misbehave(down);
}

int CliTest::centralCalls(const char* operation) const {
    int calls = 0;
    for (const auto& request : central->requests()) {
        // The closing quote belongs to the SOAPAction value, so ".../marcarStatus\"" counts while
        // a longer name that merely begins with marcarStatus does not.
        if (request.soapAction.endsWith(QString::fromLatin1(operation) + u'"'))
            ++calls;
    }
    return calls;
}

} // namespace clitest
