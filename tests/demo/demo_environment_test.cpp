/*
 * Builds the demo environment in a temporary folder and checks that its settings file, databases,
 * certificates and simulated central fit together, and that building again keeps what is already
 * in use. The fixture's tests share a single environment and read the settings and the databases
 * afresh from disk, so a change made by one test is visible to the next. The tests that need
 * another starting state build a folder of their own. Where a central must answer, it is started
 * inside the test or as a child process on the port named in the settings, and then called through
 * the program's own client.
 */
#include "central/service.h"
#include "db/firebird.h"
#include "db/local_schema.h"
#include "demo/demo_environment.h"
#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "platform/internet.h"
#include "platform/scripted_interaction.h"
#include "signing/signing_pass.h"
#include "simulated_central.h"
#include "testkit/firebird.h"
#include "testkit/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using namespace Qt::StringLiterals;

// One demo environment for the suite: building it takes a few seconds.
class DemoEnvironmentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testkit::TempDir>();
        // env_ holds paths inside folder_, so it is of use only until the folder is released at
        // the end of the suite.
        env_ = demo::buildDemoEnvironment(folder_->filePath(u"demo"_s));
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // Loads the file again on each call, so a copy taken before a build can be compared with what
    // that build wrote.
    static platform::InstallationSettings settings() {
        return platform::InstallationSettings::load(env_.settingsFile);
    }
    static QString centralFile(const char* name) {
        return env_.folder + u"/central/"_s + QString::fromLatin1(name);
    }
    // The order is fixed: AMBIENTE first, URLWSDL second, and callers take the address with at(1).
    // A missing value becomes an empty QVariant. The connection closes on return, so this call
    // leaves none open when a test builds again.
    static QVariantList parameters() {
        db::Connection connection(testkit::embeddedParams(env_.folder + u"/SONDRELIA.FDB"_s));
        connection.connect();
        db::Transaction transaction(connection);
        return {db::scalar(transaction, u"SELECT AMBIENTE FROM PARAMETROS"_s).value_or(QVariant()),
                db::scalar(transaction, u"SELECT URLWSDL FROM PARAMETROS"_s).value_or(QVariant())};
    }

    // The members are filled by position: production host, homologation host, production endpoint
    // host, then the authority file. Swapping two of the hosts would still compile.
    static central::CentralSettings where(const platform::InstallationSettings& s) {
        return {s.centralProductionHost, s.centralHomologationHost, s.centralProductionEndpointHost,
                s.caFile};
    }
    // Joins the two sources that must agree: the service address comes from the database, and the
    // account and authority file from the settings. The security header is set before the request,
    // since it carries the account. A central must already be listening on the configured port.
    static central::ArrayOfPedido listOrders(const platform::InstallationSettings& s) {
        const auto client =
            central::GetCentralService(true, parameters().at(1).toString(), nullptr, where(s));
        central::CentralAccount(s.central.user, s.central.password).SetSecurityHeader(*client);
        return client->listarPedidos({.id_servico = u"123"_s});
    }

    static inline std::unique_ptr<testkit::TempDir> folder_;
    static inline demo::DemoEnvironment env_;
};

TEST_F(DemoEnvironmentTest, TheSettingsPointAtTheSimulatedCentralAndTrustItsAuthority) {
    const auto s = settings();
    EXPECT_TRUE(QRegularExpression(u"^\\d{11}$"_s).match(s.central.user).hasMatch());
    EXPECT_EQ(s.central.password.size(), 5);
    EXPECT_TRUE(QRegularExpression(u"^127\\.0\\.0\\.1:\\d+$"_s)
                    .match(s.centralHomologationHost)
                    .hasMatch());
    // All three hosts are the same local address, so choosing the production environment in the
    // demo does not lead out of this machine either.
    EXPECT_EQ(s.centralProductionHost, s.centralHomologationHost);
    EXPECT_EQ(s.centralProductionEndpointHost, s.centralHomologationHost);
    EXPECT_EQ(s.caFile, centralFile("ca.pem"));
    for (const char* file : {"ca.pem", "server.pem", "server.key", "demo-seed.json"}) {
        EXPECT_TRUE(QFile::exists(centralFile(file))) << file;
    }
    EXPECT_FALSE(platform::openToOthers(centralFile("server.key")));
    // The database must name the very host and port that the settings hold, and the internet check
    // below must use the same address. If they drifted apart, the client would call a port where
    // no central listens.
    EXPECT_EQ(parameters(), QVariantList({u"H"_s, u"https://%1/Public/Service.svc?Wsdl"_s.arg(
                                                      s.centralHomologationHost)}));
    EXPECT_EQ(s.internetCheckUrl, parameters().at(1).toString());
}

TEST_F(DemoEnvironmentTest, TheDemoOrdersRequestTypeHasACalculatedFeeRow) {
    db::Connection connection(testkit::embeddedParams(env_.folder + u"/SONDRELIA.FDB"_s));
    connection.connect();
    db::Transaction transaction(connection);
    const auto total = db::scalar(transaction, u"SELECT TOTAL FROM TABELA_CUSTAS WHERE "
                                               u"DESCRICAO = 'CERTIDÃO' AND EMOLUMENTOS = 50"_s);
    ASSERT_TRUE(total.has_value());
    // 50.00 of emoluments plus FETJ 10.00, PMCMV 1.00, ISS 2.50 and the dated funds.
    EXPECT_GT(total->toDouble(), 63.5);
}

TEST_F(DemoEnvironmentTest, TheDemoOfficeRunsTheTitlesAndDocumentsSystem) {
    // Without it the demo's titles-and-documents and legal-entities orders would get no act.
    db::Connection connection(testkit::embeddedParams(env_.folder + u"/SONDRELIA.FDB"_s));
    connection.connect();
    db::Transaction transaction(connection);
    // scalar() returns an optional, and an empty one equals no QVariant, so a missing value fails
    // here as well as a wrong one.
    EXPECT_EQ(db::scalar(transaction, u"SELECT RTD FROM PARAMETROS"_s), QVariant(u"S"_s));
}

TEST_F(DemoEnvironmentTest, ASecondBuildKeepsTheCentralItsAccountAndTheDatabases) {
    const auto before = settings();
    const QVariantList parametersBefore = parameters();
    // Building over the same folder leaves the paths in env_ valid, so the returned environment is
    // not needed.
    demo::buildDemoEnvironment(env_.folder);
    const auto after = settings();
    // The host text includes the port, so equality here also means that the second build did not
    // pick another port.
    EXPECT_EQ(after.centralHomologationHost, before.centralHomologationHost);
    EXPECT_EQ(after.central.user, before.central.user);
    EXPECT_EQ(after.central.password, before.central.password);
    EXPECT_EQ(after.supportSecret, before.supportSecret);
    EXPECT_EQ(parameters(), parametersBefore);
}

// Settings written before the internet check asked the demo central learn its address at the
// next build, the rest of them untouched.
TEST_F(DemoEnvironmentTest, ASecondBuildGivesAnEmptyInternetCheckTheCentralsAddress) {
    const auto before = settings();
    QFile file(env_.settingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Blanks the value but keeps the key, as in a file where the entry was never filled in. If the
    // text did not match, replace() would change nothing, and the check that the setting is empty
    // would stop the test.
    text.replace("INTERNET_CHECK_URL=" + before.internetCheckUrl.toUtf8(), "INTERNET_CHECK_URL=");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing writes out the buffered text. Without it, the load below could read an incomplete
    // file.
    file.close();
    ASSERT_TRUE(settings().internetCheckUrl.isEmpty());

    // Besides being the step under test, this build puts the address back into the environment
    // shared with the other tests.
    demo::buildDemoEnvironment(env_.folder);
    const auto after = settings();
    EXPECT_EQ(after.internetCheckUrl, before.internetCheckUrl);
    EXPECT_EQ(after.central.user, before.central.user);
    EXPECT_EQ(after.supportSecret, before.supportSecret);
    // The build has rewritten the file, which holds the central's password, so its access rights
    // are checked again after the write.
    EXPECT_FALSE(platform::openToOthers(env_.settingsFile));
}

TEST(DemoUpgradeTest, ADemoMadeBeforeTheCentralGetsOneAndItsDatabasePointsThere) {
    // Uses a folder of its own because it overwrites the settings and the service address, which
    // would spoil the environment shared by the fixture's tests.
    const testkit::TempDir folder;
    const auto env = demo::buildDemoEnvironment(folder.path());
    // As an earlier demo left them: no central in the settings, the default service address.
    QFile settingsFile(env.settingsFile);
    ASSERT_TRUE(settingsFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settingsFile.write("[CENTRAL]\nUSER=\nPASSWORD=\nPRODUCTION_HOST=\nHOMOLOGATION_HOST=\n"
                       "CA_FILE=\n[GERENCIAL]\nPASSWORD_OFFSET=7\n");
    settingsFile.close();
    {
        // The block closes this connection before the next build works on the same database. The
        // UPDATE needs no explicit commit, since execute() on a connection commits by itself.
        db::Connection connection(testkit::embeddedParams(env.folder + u"/SONDRELIA.FDB"_s));
        connection.connect();
        connection.execute(u"UPDATE PARAMETROS SET URLWSDL = :URLWSDL, AMBIENTE = 'P'"_s,
                           {{u"URLWSDL"_s, QString::fromLatin1(db::kDemoHomologationWsdl)}});
    }

    demo::buildDemoEnvironment(folder.path());
    const auto s = platform::InstallationSettings::load(env.settingsFile);
    EXPECT_FALSE(s.centralHomologationHost.isEmpty());
    EXPECT_EQ(s.central.password.size(), 5);
    EXPECT_TRUE(QFile::exists(s.caFile));
    db::Connection connection(testkit::embeddedParams(env.folder + u"/SONDRELIA.FDB"_s));
    connection.connect();
    db::Transaction transaction(connection);
    // The expected address is derived from the host just loaded, so the test holds for whatever
    // port the build chose.
    EXPECT_EQ(db::scalar(transaction, u"SELECT URLWSDL FROM PARAMETROS"_s),
              QVariant(central::homologationWsdlAddress({{}, s.centralHomologationHost, {}, {}})));
    // The database was left at 'P' above, so 'H' shows that the build changed the environment
    // together with the address.
    EXPECT_EQ(db::scalar(transaction, u"SELECT AMBIENTE FROM PARAMETROS"_s), QVariant(u"H"_s));
}

TEST_F(DemoEnvironmentTest, TheProgramsClientListsTheSeededOrdersOfTheOffice) {
    const auto s = settings();
    QFile seedFile(centralFile("demo-seed.json"));
    ASSERT_TRUE(seedFile.open(QIODevice::ReadOnly));
    QJsonObject seed = QJsonDocument::fromJson(seedFile.readAll()).object();
    // As the run command does: the account comes from the settings, not from the seed.
    seed.insert(u"account"_s,
                QJsonObject{{u"username"_s, s.central.user}, {u"password"_s, s.central.password}});
    central_sim::SimulatedCentral simulated(seed, centralFile("server.pem"),
                                            centralFile("server.key"));
    simulated.start(s.centralHomologationHost.section(u':', 1).toInt());

    // A newcomer's main window shows online: its internet check asks this central.
    EXPECT_TRUE(platform::TGeral::InternetDisponivel(s.internetCheckUrl, s.caFile));
    const central::ArrayOfPedido orders = listOrders(s);
    // Stops the test on an empty list, for which the all_of check and the count of distinct
    // numbers below would both pass without proving anything.
    ASSERT_FALSE(orders.empty());
    EXPECT_TRUE(std::any_of(orders.begin(), orders.end(), [](const central::Pedido2& order) {
        return order.ds_pd_status_pedido_ext() == u"PAGAMENTO REALIZADO"_s;
    }));
    EXPECT_TRUE(std::all_of(orders.begin(), orders.end(), [](const central::Pedido2& order) {
        return order.id_servico() == 123;
    }));
    // Each order has its own request number ("Nº Pedido"), as the central's orders do.
    std::set<long long> numbers;
    for (const central::Pedido2& order : orders) {
        EXPECT_GT(order.nu_requisicao(), 0) << order.id_cerp().toStdString();
        numbers.insert(order.nu_requisicao());
    }
    // A set drops duplicates, so the sizes match only if no two orders share a number.
    EXPECT_EQ(numbers.size(), orders.size());
}

// central-sim as the run command starts it: the account in its environment, the state kept in a
// file, so that what the clerks did is still there at the next run.
class CentralSimProcess {
public:
    // Returns once the child has printed a line, or after the wait has failed. It does not throw
    // on failure, so callers must check started() before calling the central.
    CentralSimProcess(const platform::InstallationSettings& s, const QString& centralFolder,
                      const QString& stateFile) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SONDRELIA_CENTRAL_USER"_s, s.central.user);
        environment.insert(u"SONDRELIA_CENTRAL_PASSWORD"_s, s.central.password);
        // Must come before start(), because the child receives its environment when it is
        // launched.
        process_.setProcessEnvironment(environment);
        process_.start(QString::fromUtf8(SONDRELIA_CENTRAL_SIM),
                       {u"serve"_s, u"--seed"_s, centralFolder + u"/demo-seed.json"_s, u"--cert"_s,
                        centralFolder + u"/server.pem"_s, u"--key"_s,
                        centralFolder + u"/server.key"_s, u"--port"_s,
                        s.centralHomologationHost.section(u':', 1), u"--state"_s, stateFile});
        // One wait may deliver only part of a line, so the loop goes on until a whole line is
        // there. It also ends when nothing arrives for ten seconds or the child exits, so a broken
        // start does not block the test for ever.
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        // The line announcing the port is taken as the sign that the central is ready. With no
        // output, readLine() returns nothing and started_ stays false.
        started_ = process_.readLine().startsWith("PORT ");
    }
    ~CentralSimProcess() {
        // The child gets no chance to save on exit, so whatever the next run is to find must
        // already be in the state file. Waiting afterwards makes sure that the process has ended
        // before another one is started on the same port.
        process_.kill();
        process_.waitForFinished();
    }
    bool started() const { return started_; }

private:
    QProcess process_;
    bool started_ = false;
};

TEST_F(DemoEnvironmentTest, TheDemoCentralKeepsWhatTheOfficeDidBetweenRuns) {
    const auto s = settings();
    // The state is kept outside the shared environment, so the order marked here still looks paid
    // to the other tests.
    const testkit::TempDir stateFolder;
    const QString stateFile = stateFolder.filePath(u"state.json"_s);
    QString cerp;
    {
        const CentralSimProcess central(s, env_.folder + u"/central"_s, stateFile);
        ASSERT_TRUE(central.started());
        const central::ArrayOfPedido orders = listOrders(s);
        const auto paid = std::find_if(orders.begin(), orders.end(), [](const central::Pedido2& o) {
            return o.ds_pd_status_pedido_ext() == u"PAGAMENTO REALIZADO"_s;
        });
        ASSERT_NE(paid, orders.end());
        // Copied out because the list of orders ends with this block, while the id is needed to
        // find the same order in the second run.
        cerp = paid->id_cerp();
        const auto client =
            central::GetCentralService(true, parameters().at(1).toString(), nullptr, where(s));
        central::CentralAccount(s.central.user, s.central.password).SetSecurityHeader(*client);
        // Changes the status away from the seeded one, so the second run can tell kept state from
        // a fresh start. The block then ends, and with it the first process.
        client->marcarStatus({.id_cerp = cerp, .ds_status = u"EM EXECUÇÃO CARTÓRIO"_s});
    }
    QFile state(stateFile);
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_FALSE(state.readAll().contains(s.central.password.toUtf8()));

    // Starts from the same seed, in which this order is paid, and the same state file. The new
    // status can therefore come only from the state file, which must win over the seed.
    const CentralSimProcess again(s, env_.folder + u"/central"_s, stateFile);
    ASSERT_TRUE(again.started());
    const central::ArrayOfPedido orders = listOrders(s);
    const auto marked = std::find_if(orders.begin(), orders.end(), [&](const central::Pedido2& o) {
        return o.id_cerp() == cerp;
    });
    ASSERT_NE(marked, orders.end());
    EXPECT_EQ(marked->ds_pd_status_pedido_ext(), u"EM EXECUÇÃO CARTÓRIO"_s);
}

// A newcomer signs the demo's pairs of today with its A1 certificate: the one without its PDF and
// the one of three days ago stay, and the outbox already shows a transmitted file.
TEST_F(DemoEnvironmentTest, SigningDemoSignsTodaysPairsWithItsCertificate) {
    const platform::InstallationSettings s = settings();
    EXPECT_EQ(s.masMountFolder, env_.folder + u"/MAS"_s);
    db::Connection management(testkit::embeddedParams(env_.folder + u"/GERENCIAL.FDB"_s));
    management.connect();
    db::Transaction transaction(management);
    // The column name is joined to the SQL text because it cannot be a parameter; the calls below
    // pass fixed names. The transaction is captured by reference and must outlive the lambda.
    auto parameter = [&transaction](const QString& column) {
        return db::scalar(transaction, u"SELECT "_s + column + u" FROM PARAMETROS"_s)
            .value_or(QVariant())
            .toString();
    };
    // Three of the inputs come from the management database and the fourth, the mount folder, from
    // the settings file, so this also checks that the two describe the same folders.
    const signing::PastasAssinatura pastas =
        signing::pastasAssinatura(parameter(u"PATH_SONDRELIA"_s), parameter(u"SERVER_MAS"_s),
                                  parameter(u"PATH_MAS"_s), s.masMountFolder);

    platform::ScriptedInteraction ui;
    // Messages go to ui while scoped exists, so no dialog waits for a click. ui is declared first
    // and therefore outlives it.
    const platform::ScopedInteraction scoped(ui);
    signing::ListasAssinatura listas;
    // The period starts and ends today, which leaves out the pair of three days ago.
    const signing::Periodo hoje{platform::now().date(), platform::now().date()};
    ASSERT_TRUE(signing::Consultar(listas, pastas, hoje));
    // Three XML files against two PDFs: one of today's XML files has no partner and cannot be
    // signed.
    EXPECT_EQ(listas.mXml.rowCount(), 3);
    EXPECT_EQ(listas.mPdf.rowCount(), 2);
    EXPECT_EQ(listas.mAto.rowCount(), 1);

    const QString p12 = env_.folder + u"/assinatura/office.p12"_s;
    // The certificate is handed over as a function, so the signing pass itself decides when to
    // load it.
    EXPECT_TRUE(signing::AssinarPares(listas, pastas, hoje, [&p12] {
        return std::optional(
            signing::loadPkcs12(p12, QString::fromLatin1(demo::kDemoCertificatePassword)));
    }));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{u"ARQUIVOS GERADOS COM SUCESSO!\r\rA TRANSMISSÃO DEVERÁ SER FEITA PELO "
                          "MAS."_s});
    EXPECT_EQ(QDir(pastas.assinados).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(listas.mXml.rowCount(), 1);
    // What stays is the XML without its PDF and the two files of the pair from three days ago: 1 +
    // 2 = 3.
    EXPECT_EQ(QDir(pastas.trabalho).entryList(QDir::Files).size(), 3);
}

} // namespace

namespace {

using namespace Qt::StringLiterals;

TEST(DemoOlderLocalDatabaseTest, StartsAtTheVersionAskedForWithItsFeeRow) {
    const testkit::TempDir folder;
    // The second argument asks for a local database at version 1, where the other tests take the
    // default.
    const auto env = demo::buildDemoEnvironment(folder.path(), 1);
    db::Connection connection(testkit::embeddedParams(env.folder + u"/SONDRELIA.FDB"_s));
    connection.connect();
    db::Transaction transaction(connection);
    EXPECT_EQ(db::scalar(transaction, u"SELECT VERSAO FROM PARAMETROS"_s), QVariant(1));
    EXPECT_EQ(db::scalar(transaction, u"SELECT DESCRICAO FROM TABELA_CUSTAS"_s),
              QVariant(u"CERTIDÃO"_s));
    // Asks the catalogue whether the table exists, because selecting from a missing LOG would be
    // an error rather than a result. Zero shows that version 1 does not have it yet.
    EXPECT_EQ(db::scalar(transaction, u"SELECT COUNT(*) FROM RDB$RELATIONS "
                                      u"WHERE RDB$RELATION_NAME = 'LOG'"_s),
              QVariant(0));
}

} // namespace
