/*
 * Runs complete starts against the databases of the test folder and checks what each leaves
 * behind: windows opened, messages shown, values in the data module and rows written. What a test
 * arranges, be it Config.ini, marker files, rows or the computer name, has to be in place before
 * start(). The module start() returns stays in data, so a test that starts again calls
 * data.reset() first and must not use the earlier reference after that. Starts that must fail are
 * rows of one table and share a single test body.
 */
#include "app/app_environment.h"

#include "platform/marker_files.h"
#include "platform/system_info.h"

#include <QDir>
#include <QFile>

namespace apptest {
namespace {

using Startup = AppEnvironment;

// Only the beginning of each warning is fixed here; what follows "ERRO: " depends on the cause, so
// the tests compare with startsWith.
const QString kLocalFailure =
    QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O BANCO DE DADOS SONDRELIA!\r\rERRO: ");
const QString kManagementFailure =
    QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O BANCO DE DADOS GERENCIAL!\r\rVERIFIQUE SE O "
                   "\"KELVO GERENCIAL\" ESTÁ ATUALIZADO.\r\rERRO: ");

TEST_F(Startup, ReachesLoginThenMainWindow) {
    // The login window is simulated by this hook. Without it nobody is logged in, which the start
    // takes as a cancelled login.
    windows.onLogin = [](Tdm& dm) { dm.logIn(QStringLiteral("ANA")); };
    Tdm& dm = start();
    EXPECT_EQ(windows.logins, 1);
    EXPECT_EQ(windows.mains, 1);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(dm.vMaquina(), QStringLiteral("ESTACAO-01"));
    EXPECT_EQ(dm.vVersaoAtual(), 12);
    EXPECT_EQ(dm.vVersao(), QStringLiteral("Versão: 08.02"));
    EXPECT_EQ(dm.vAtualizacao(), QStringLiteral("Atualização: 09/03/2026 - 14:00"));
    EXPECT_DOUBLE_EQ(dm.vAliquotaISS(), 0.05);
    EXPECT_EQ(dm.office().code, QStringLiteral("123"));
}

// No login hook is set, so the login step returns with nobody logged in. The start must then end
// the program instead of going on to the main window.
TEST_F(Startup, CancelledLoginEndsWithoutMainWindow) {
    start();
    EXPECT_EQ(windows.logins, 1);
    EXPECT_EQ(windows.mains, 0);
    EXPECT_TRUE(data->terminated());
}

TEST_F(Startup, MarkerFileLogsInAsSupportWithoutLoginWindow) {
    setMarker(platform::kMarkerSupportLogin);
    Tdm& dm = start();
    EXPECT_EQ(windows.logins, 0);
    EXPECT_EQ(windows.mains, 1);
    EXPECT_TRUE(dm.vLogin());
    EXPECT_EQ(dm.vUsuario(), QStringLiteral("KELVO"));
}

TEST_F(Startup, FirstStartAddsOneWorkstationRowLaterStartsNone) {
    const QString count = QStringLiteral("SELECT COUNT(*) FROM MAQUINAS WHERE NOME = 'ESTACAO-01'");
    start();
    EXPECT_EQ(localValue(count).toInt(), 1);
    EXPECT_EQ(localValue(QStringLiteral("SELECT SALVAR FROM MAQUINAS")).toString(),
              QStringLiteral("N"));
    // Only the module is dropped; the database keeps the row of the first start. The second one
    // must find it by the workstation's name and stand on it, not add another.
    data.reset();
    start();
    EXPECT_EQ(localValue(count).toInt(), 1);
    EXPECT_EQ(data->eMaquinas().field(QStringLiteral("NOME")).toString(),
              QStringLiteral("ESTACAO-01"));
}

// Only the exact value "S" selects the hardened password; "s", "SIM" and an empty value keep the
// default one. The comparison is on the parameters given to both connections, not on whether they
// opened. Section and keys are in lower case here and in upper case in the exit cases, and both
// spellings are read.
TEST_F(Startup, HashSwitchesBothConnectionsOnlyForCapitalS) {
    struct Case {
        const char* hash;
        bool hardened;
    } cases[] = {{"S", true}, {"s", false}, {"SIM", false}, {"", false}};
    for (const auto& c : cases) {
        writeConfig(QStringLiteral("[database]\nsondrelia=%1\ngerencial=%2\nhash=%3\n")
                        .arg(localPath(), managementPath(), QString::fromLatin1(c.hash)));
        data.reset();
        Tdm& dm = start();
        const QString expected =
            c.hardened ? settings().hardenedPassword : settings().defaultPassword;
        EXPECT_EQ(dm.vHash(), c.hardened) << c.hash;
        EXPECT_EQ(dm.FDCertidao().params().password, expected) << c.hash;
        EXPECT_EQ(dm.FDGerencial().params().password, expected) << c.hash;
    }
}

// The column holds a percentage and the module a fraction, so 5 becomes 0.05 and 2.5 becomes
// 0.025. NULL, zero and negative values all give 0. The value is pasted into the statement as
// text, which is what lets "NULL" stand for a real null.
TEST_F(Startup, IssRateFromManagementParameters) {
    struct Case {
        const char* value;
        double rate;
    } cases[] = {{"NULL", 0}, {"0", 0}, {"-2", 0}, {"5", 0.05}, {"2.5", 0.025}};
    for (const auto& c : cases) {
        onManagement(QStringLiteral("UPDATE PARAMETROS SET ALIQUOTA_ISS = %1")
                         .arg(QString::fromLatin1(c.value)));
        data.reset();
        EXPECT_DOUBLE_EQ(start().vAliquotaISS(), c.rate) << c.value;
    }
}

struct ExitCase {
    const char* name;
    // Runs before the start, so the start itself meets the damage.
    std::function<void(AppEnvironment&)> arrange;
    QString message;
};

class StartupExit : public AppEnvironment, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(StartupExit, ShowsOneWarningEndsAndWritesNothing) {
    GetParam().arrange(*this);
    Tdm& module = start();
    // Stops the test when there is no message, since first() needs one; more than one is a failure
    // as well.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.startsWith(GetParam().message))
        << ui.messages().first().text.toStdString();
    EXPECT_TRUE(module.terminated());
    EXPECT_EQ(windows.logins, 0);
    // The row for the workstation is written only after these checks have passed, so a refused
    // start must leave none.
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM MAQUINAS")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, StartupExit,
    ::testing::Values(
        ExitCase{"NoConfig", [](AppEnvironment& e) { e.writeConfig({}); }, kLocalFailure},
        ExitCase{"LocalMissing",
                 [](AppEnvironment& e) {
                     e.writeConfig(
                         QStringLiteral("[DATABASE]\nSONDRELIA=%1\nGERENCIAL=%2\n")
                             .arg(e.dir.filePath(QStringLiteral("NADA.FDB")), e.managementPath()));
                 },
                 kLocalFailure},
        ExitCase{"ManagementKeyEmpty",
                 [](AppEnvironment& e) {
                     // Without the GERENCIAL key the local database still opens, so the warning
                     // must be the one for the management database.
                     e.writeConfig(QStringLiteral("[DATABASE]\nSONDRELIA=%1\n").arg(e.localPath()));
                 },
                 kManagementFailure},
        ExitCase{
            "ManagementWithoutTables",
            [](AppEnvironment& e) {
                // Both keys get the local path, as arg() replaces every %1. The file exists and
                // can be opened, but lacks the management tables, and that must be reported like a
                // failed connection.
                e.writeConfig(
                    QStringLiteral("[DATABASE]\nSONDRELIA=%1\nGERENCIAL=%1\n").arg(e.localPath()));
            },
            kManagementFailure},
        ExitCase{"LocalParametersUnreadable",
                 [](AppEnvironment& e) { e.onLocal(QStringLiteral("DROP TABLE PARAMETROS")); },
                 QStringLiteral("NÃO FOI POSSÍVEL LER OS PARÂMETROS DO BANCO DE DADOS "
                                "SONDRELIA!\r\rERRO: ")},
        ExitCase{"LocalSchemaNewerThanTheProgram",
                 [](AppEnvironment& e) {
                     // A good start leaves version 12, so 13 is the nearest version the program
                     // does not know. It is refused, not opened as it is.
                     e.onLocal(QStringLiteral("UPDATE PARAMETROS SET VERSAO = 13"));
                 },
                 QStringLiteral("O BANCO DE DADOS SONDRELIA (")},
        ExitCase{"LocalSchemaBelowTheFirst",
                 [](AppEnvironment& e) {
                     // Version 0 is refused with the same opening words as a version that is too
                     // new, and so is a PARAMETROS table without its row.
                     e.onLocal(QStringLiteral("UPDATE PARAMETROS SET VERSAO = 0"));
                 },
                 QStringLiteral("O BANCO DE DADOS SONDRELIA (")},
        ExitCase{"LocalParametersWithoutTheirRow",
                 [](AppEnvironment& e) { e.onLocal(QStringLiteral("DELETE FROM PARAMETROS")); },
                 QStringLiteral("O BANCO DE DADOS SONDRELIA (")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// The files are created empty, and each is closed at the end of its pass, before the start has to
// delete it.
TEST_F(Startup, RemovesObsoleteLibraryFilesAndWritesNone) {
    const QDir exe(exeDir());
    for (const char* name : {"dbexpint.dll", "libeay32.dll", "ckd32.dll"}) {
        QFile file(exe.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    start();
    // The whole folder is compared, so this fails both when an old library stays and when the
    // start writes a file of its own.
    EXPECT_EQ(exe.entryList(QDir::Files), QStringList{QStringLiteral("Config.ini")});
}

TEST_F(Startup, WorkstationNameTooLongIsRefusedClearly) {
    // A name of 41 characters must stop the start before the login. It may not be shortened to fit
    // either, hence the check below that no row was written.
    platform::setComputerName(QString(41, u'X'));
    start();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.startsWith(
        QStringLiteral("NÃO FOI POSSÍVEL REGISTRAR ESTA ESTAÇÃO DE TRABALHO!\r\rERRO: ")));
    EXPECT_EQ(windows.logins, 0);
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM MAQUINAS")).toInt(), 0);
}

} // namespace
} // namespace apptest
