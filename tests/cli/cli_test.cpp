/*
 * Runs the command-line program and checks what its callers depend on: exit codes, results on
 * standard output, messages on standard error, and the state left in the databases and at the
 * simulated central. Usage and help tests start the built program where it lies, with no
 * installation, while those on CliTest run the copy inside a fresh demo folder. Rules on dates,
 * CERPs and questions are tested by calling the cli functions in this process, where the date and
 * the messages can be chosen. Tests about repeating or failing usually take a snapshot with
 * officeRows() or a count of central calls, act, and compare.
 */
#include "cli_fixture.h"

#include "app/startup.h"
#include "arguments.h"
#include "commands.h"
#include "console_interaction.h"
#include "platform/dialogs.h"
#include "platform/marker_files.h"
#include "registers/import_dispatch.h"
#include "testkit/printers.h"
#include "testkit/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSysInfo>

#include <functional>
#include <ostream>

namespace clitest {
namespace {

using namespace Qt::StringLiterals;

// Expected when the central fails after the orders were listed; a listing that itself fails has a
// different message.
const QString kCentralDown = u"NÃO FOI POSSÍVEL CONCLUIR A IMPORTAÇÃO!"_s;

// Keeps the order and any duplicates, so comparing with a list also checks the sequence and the
// number of rows. A row without the key adds an empty text instead of vanishing.
QStringList cerpsOf(const QJsonArray& rows) {
    QStringList cerps;
    for (const auto& row : rows)
        cerps << row.toObject().value(u"ID_CERP"_s).toString();
    return cerps;
}

// Bad usage: refused before anything is opened, so the program needs no installation.
struct UsageCase {
    const char* name;
    QStringList arguments;
    // A fragment looked for anywhere in standard error, written in UTF-8 because of its accents.
    const char* message;
    const char* secret = nullptr; // typed in the wrong place: never repeated
};

// Test names show the case's name.
void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.name;
}

// Derives from TestWithParam and not from CliTest, so these cases need no demo folder, database or
// central.
class BadUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BadUsage, ExitsWithCodeTwoAndSaysWhatIsWrong) {
    const UsageCase& c = GetParam();
    const Outcome outcome = runProgram(QString::fromUtf8(SONDRELIA_CLI), c.arguments);
    EXPECT_EQ(outcome.exitCode, cli::kBadUsage);
    EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.message))) << outcome.err.toStdString();
    // A refusal leaves standard output empty, so a script reading results from there never takes a
    // complaint for data.
    EXPECT_TRUE(outcome.out.isEmpty());
    if (c.secret) {
        EXPECT_FALSE(outcome.err.contains(QString::fromUtf8(c.secret)));
    }
}

// Some cases carry a second rule. PasswordWrittenWithTheOption also lacks dates and user, yet the
// password complaint is the one that must appear. EndBeforeStart mixes both date forms and expects
// them echoed in the office's form, 2026-03-09 as 09/03/2026. MalformedDate has the right shape
// but names a day that does not exist. StrayArgumentAfterASwitch counts positions from 1 with the
// command included: migrate is 1, --confirm-closed is 2, the stray text is 3, and the position
// stands in for the text itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadUsage,
    ::testing::Values(
        UsageCase{"UnknownCommand", {u"importar"_s, u"--user"_s, u"ANA"_s}, "COMANDO DESCONHECIDO"},
        UsageCase{"EndBeforeStart",
                  {u"list"_s, u"--from"_s, u"10/03/2026"_s, u"--to"_s, u"2026-03-09"_s, u"--user"_s,
                   u"ANA"_s},
                  "A DATA FINAL (09/03/2026) É ANTERIOR À DATA INICIAL (10/03/2026)"},
        UsageCase{"MalformedCerp",
                  {u"import"_s, u"--cerp"_s, u"3f2a8c1e-5b7d"_s, u"--user"_s, u"ANA"_s},
                  "CERP INVÁLIDO: \"3f2a8c1e-5b7d\""},
        UsageCase{"PasswordOnTheCommandLine",
                  {u"list"_s, u"--from"_s, u"hoje"_s, u"--to"_s, u"hoje"_s, u"--user"_s, u"ANA"_s,
                   u"--password"_s, u"ana2026"_s},
                  "A SENHA NÃO PODE SER DADA NA LINHA DE COMANDO"},
        UsageCase{"PasswordWrittenWithTheOption",
                  {u"sync"_s, u"--password=ana2026"_s},
                  "A SENHA NÃO PODE SER DADA"},
        UsageCase{
            "MalformedDate",
            {u"sync"_s, u"--from"_s, u"31/02/2026"_s, u"--to"_s, u"hoje"_s, u"--user"_s, u"ANA"_s},
            "DATA INVÁLIDA EM --from: \"31/02/2026\""},
        UsageCase{"NoUser",
                  {u"sync"_s, u"--from"_s, u"ontem"_s, u"--to"_s, u"hoje"_s},
                  "PRECISA DA OPÇÃO --user"},
        UsageCase{"DatesAndCerpTogether",
                  {u"list"_s, u"--from"_s, u"hoje"_s, u"--to"_s, u"hoje"_s, u"--cerp"_s,
                   u"3f2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f41"_s, u"--user"_s, u"ANA"_s},
                  "USE --cerp OU --from/--to"},
        UsageCase{"UnknownStatus",
                  {u"status"_s, u"--cerp"_s, u"3f2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f41"_s, u"--to"_s,
                   u"CANCELADO"_s, u"--user"_s, u"ANA"_s},
                  "STATUS INVÁLIDO: \"CANCELADO\""},
        UsageCase{"OptionOfAnotherCommand",
                  {u"sync"_s, u"--from"_s, u"hoje"_s, u"--to"_s, u"hoje"_s, u"--mark-status"_s,
                   u"sim"_s, u"--user"_s, u"ANA"_s},
                  "O COMANDO sync NÃO ACEITA A OPÇÃO --mark-status"},
        UsageCase{"UnknownOptionCarryingASecret",
                  {u"check"_s, u"--passwd=segredo123"_s},
                  "OPÇÃO DESCONHECIDA: --passwd",
                  "segredo123"},
        UsageCase{"StrayArgumentAfterASwitch",
                  {u"migrate"_s, u"--confirm-closed"_s, u"segredo123"_s},
                  "ARGUMENTO INESPERADO NA POSIÇÃO 3.",
                  "segredo123"},
        UsageCase{"PinOnTheCommandLine",
                  {u"sign"_s, u"--from"_s, u"hoje"_s, u"--to"_s, u"hoje"_s, u"--pfx"_s, u"a1.pfx"_s,
                   u"--user"_s, u"ANA"_s, u"--pin"_s, u"8642"_s},
                  "O PIN DO CERTIFICADO NÃO PODE SER DADO NA LINHA DE COMANDO",
                  "8642"},
        UsageCase{"SigningWithoutACertificate",
                  {u"sign"_s, u"--from"_s, u"hoje"_s, u"--to"_s, u"hoje"_s, u"--user"_s, u"ANA"_s},
                  "PRECISA DE --pfx ARQUIVO OU DE --pkcs11"},
        UsageCase{"TokenCertificateWithAFile",
                  {u"sign"_s, u"--from"_s, u"hoje"_s, u"--to"_s, u"hoje"_s, u"--pfx"_s, u"a1.pfx"_s,
                   u"--cert"_s, u"01"_s, u"--user"_s, u"ANA"_s},
                  "USE-A COM --pkcs11"},
        UsageCase{"ConfirmationForAnotherCommand",
                  {u"import"_s, u"--from"_s, u"hoje"_s, u"--to"_s, u"hoje"_s, u"--confirm-closed"_s,
                   u"--user"_s, u"ANA"_s},
                  "O COMANDO import NÃO ACEITA A OPÇÃO --confirm-closed"},
        UsageCase{"MigrateTakesNoClerk",
                  {u"migrate"_s, u"--user"_s, u"ANA"_s},
                  "O COMANDO migrate NÃO ACEITA A OPÇÃO --user"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(CliHelp, EveryCommandHasItsOwnHelp) {
    for (const char* command :
         {"check", "list", "import", "sync", "resend", "status", "sign", "migrate"}) {
        // No dates, user or password are given: asking for help takes precedence over the options
        // a command otherwise requires.
        const Outcome outcome = runProgram(QString::fromUtf8(SONDRELIA_CLI),
                                           {QString::fromLatin1(command), u"--help"_s});
        EXPECT_EQ(outcome.exitCode, cli::kDone) << command;
        EXPECT_TRUE(outcome.out.startsWith(u"Uso: sondrelia-cli "_s + QString::fromLatin1(command)))
            << outcome.out.toStdString();
    }
    // A command of two words finds its help after both of them, and -h serves as well as --help.
    const Outcome tables =
        runProgram(QString::fromUtf8(SONDRELIA_CLI), {u"tables"_s, u"refresh"_s, u"-h"_s});
    EXPECT_TRUE(tables.out.startsWith(u"Uso: sondrelia-cli tables refresh"_s));
    const Outcome general = runProgram(QString::fromUtf8(SONDRELIA_CLI), {u"--help"_s});
    EXPECT_EQ(general.exitCode, cli::kDone);
    EXPECT_TRUE(general.out.contains(u"Códigos de saída: 0 concluído; 1 falhou"_s));
    // Nothing asked is a complaint: the usage on standard error.
    const Outcome nothing = runProgram(QString::fromUtf8(SONDRELIA_CLI), {});
    // The same kind of text as the general help, but with the bad-usage code and on the other
    // stream, so a script that forgot its arguments does not seem to succeed.
    EXPECT_EQ(nothing.exitCode, cli::kBadUsage);
    EXPECT_TRUE(nothing.out.isEmpty());
    EXPECT_TRUE(nothing.err.startsWith(u"Uso: sondrelia-cli COMANDO"_s))
        << nothing.err.toStdString();
}

TEST(CliDates, TheOfficesFormIsoAndWordsForScheduledRuns) {
    // The current day is passed in, so the relative words have fixed results: from 10/03/2026,
    // "ontem" is 09/03 and "hoje-7" is 03/03.
    const QDate today(2026, 3, 10);
    const QList<std::pair<QString, QDate>> cases{{u"02/03/2026"_s, QDate(2026, 3, 2)},
                                                 {u"2026-03-02"_s, QDate(2026, 3, 2)},
                                                 {u"hoje"_s, today},
                                                 {u"ontem"_s, QDate(2026, 3, 9)},
                                                 {u"hoje-7"_s, QDate(2026, 3, 3)}};
    for (const auto& [text, date] : cases)
        EXPECT_EQ(cli::parseDate(u"from"_s, text, today), date) << text.toStdString();
    // A short form without leading zeros, a valid date with a character after it, and a word that
    // is not among those understood.
    for (const QString& bad : {u"2/3/26"_s, u"03/02/2026x"_s, u"amanhã"_s})
        EXPECT_THROW(cli::parseDate(u"from"_s, bad, today), cli::UsageError) << bad.toStdString();
}

// A CERP is accepted only as the central writes it: 36 characters, hexadecimal groups of 8, 4, 4,
// 4 and 12 joined by hyphens, in either case.
TEST(CliCerp, OnlyTheCentralsFormIsACerp) {
    // The form alone is judged, so all zeros pass. Each rejected text misses in one way: braces,
    // no hyphens, a leading space, 35 characters, 37 characters, a letter beyond f, an underscore
    // for the last hyphen, and no text at all.
    const QList<std::pair<QString, bool>> cases{
        {u"3f2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f41"_s, true},
        {u"3F2A8C1E-5B7D-4E9A-9C21-0A6B1D2E3F41"_s, true},
        {u"00000000-0000-0000-0000-000000000000"_s, true},
        {u"{3f2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f41}"_s, false},
        {u"3f2a8c1e5b7d4e9a9c210a6b1d2e3f41"_s, false},
        {u" 3f2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f41"_s, false},
        {u"3f2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f4"_s, false},
        {u"3f2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f412"_s, false},
        {u"3g2a8c1e-5b7d-4e9a-9c21-0a6b1d2e3f41"_s, false},
        {u"3f2a8c1e-5b7d-4e9a-9c21_0a6b1d2e3f41"_s, false},
        {QString(), false}};
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(cli::validCerp(text), valid) << text.toStdString();
}

// With the support marker file the program asks "MARCAR STATUS?" for every order: a run without a
// person needs the answer beforehand, and the answer given is the one the import hears.
TEST(CliMarkStatus, WithTheMarkerFileTheAnswerIsRequiredAndUsed) {
    const testkit::TempDir markers;
    // The marker folder is a setting of the whole process, which is why the end of the test puts
    // it back to empty.
    platform::setMarkerFolder(markers.path());
    const QStringList import{u"import"_s, u"--from"_s, u"hoje"_s, u"--to"_s,
                             u"hoje"_s,   u"--user"_s, u"ANA"_s};
    const QDate today(2026, 3, 10);
    // Without the marker file the question will not come up, so the missing option is no error and
    // markStatus stays unset.
    EXPECT_FALSE(cli::checkUsage(cli::parseArguments(import), today).markStatus);
    QFile marker(markers.filePath(QString::fromLatin1(platform::kMarkerSupportLogin)));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    // The file is left empty: its presence is what counts, not its content.
    marker.close();
    EXPECT_THROW(cli::checkUsage(cli::parseArguments(import), today), cli::UsageError);
    for (const auto& [typed, answer] :
         QList<std::pair<QString, bool>>{{u"sim"_s, true}, {u"não"_s, false}, {u"no"_s, false}}) {
        // The same arguments that were just refused become valid once --mark-status is added;
        // "não" and "no" are both taken as a refusal.
        const cli::Command command = cli::checkUsage(
            cli::parseArguments(import + QStringList{u"--mark-status"_s, typed}), today);
        ASSERT_TRUE(command.markStatus);
        EXPECT_EQ(*command.markStatus, answer);
        // Whatever the console writes goes to a temporary file and stays out of the test's own
        // output.
        std::FILE* sink = std::tmpfile();
        cli::ConsoleInteraction console(sink);
        console.answer(registers::kMarkStatusQuestion, *command.markStatus);
        // While this object lives, the TGeral calls reach the console. It is declared after the
        // console and so is destroyed first, never leaving the program's questions directed at an
        // object that is gone.
        const platform::ScopedInteraction seam(console);
        // Asked without its question mark, as the text here shows, yet matched with the registered
        // question and recorded with the mark.
        EXPECT_EQ(platform::TGeral::Pergunta(u"MARCAR STATUS"_s), answer);
        EXPECT_EQ(console.messages(), QStringList{u"MARCAR STATUS?"_s});
        EXPECT_TRUE(console.stopReason().isEmpty());
        std::fclose(sink);
    }
    platform::setMarkerFolder({});
}

// An option answers its own question only; the same question coming back after the same messages
// is not answered again, while one asked for each order, as the progress moves, always is.
TEST(CliQuestions, EachOptionAnswersItsOwnQuestionAndNoneRepeatsWithoutEnd) {
    // One question, followed by what the program shows after it. The shown text therefore stands
    // between this question and the next one, not before this one.
    struct Step {
        QString question;
        QString shown; // a warning or, with progress, the processing window's text; or nothing
        bool progress = false;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        // One expected answer for each step, in the same order.
        QList<bool> answers;
        // Whether the console must end up with a reason to stop; a question it declined to answer
        // gives one.
        bool stopped;
    };
    const QString mark = registers::kMarkStatusQuestion;
    // In the second case the first question has nothing before it and the second follows AVISO, so
    // both get true; the third follows AVISO again, which makes it a repeat, and gets false. In
    // the third case the progress reads 2/4, 3/4 and 4/4 between the questions, so no two are
    // alike and all four get true. In the first case only the status question was given an answer,
    // so the upgrade question gets false.
    const Case cases[] = {
        {"MarkStatusDoesNotConfirmTheUpgrade", {{kCloseOtherWorkstations, {}}}, {false}, true},
        {"TheSameQuestionAfterTheSameWarning",
         {{mark, u"AVISO"_s}, {mark, u"AVISO"_s}, {mark, {}}},
         {true, true, false},
         true},
        {"OnceForEachOrderAsTheProgressMoves",
         {{mark, u"Importando: 2/4"_s, true},
          {mark, u"Importando: 3/4"_s, true},
          {mark, u"Importando: 4/4"_s, true},
          {mark, {}}},
         {true, true, true, true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* sink = std::tmpfile();
        // A new console for each case, since it remembers what was asked and shown, and that
        // memory decides the answers.
        cli::ConsoleInteraction console(sink);
        console.answer(registers::kMarkStatusQuestion, true);
        const platform::ScopedInteraction seam(console);
        QList<bool> answers;
        for (const Step& step : c.steps) {
            // Asking comes before showing; swapped, each text would precede its own question and
            // the traces above would no longer hold.
            answers << platform::TGeral::Pergunta(step.question);
            if (step.progress)
                platform::TGeral::Processando(true, step.shown);
            else if (!step.shown.isEmpty())
                platform::TGeral::Aviso(step.shown);
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(!console.stopReason().isEmpty(), c.stopped);
        std::fclose(sink);
    }
}

// The central's answer decides the exit code, but the report is printed either way, so a failed
// check still tells what was found.
TEST_F(CliTest, CheckShowsTheInstallationAndSucceedsOnlyWhenTheCentralAnswers) {
    const Outcome outcome = cli({u"check"_s, u"--json"_s});
    ASSERT_EQ(outcome.exitCode, cli::kDone) << outcome.err.toStdString();
    const QJsonObject check = outcome.json().object();
    EXPECT_EQ(check.value(u"versaoBanco"_s).toInt(), 12);
    EXPECT_EQ(check.value(u"serventia"_s).toString(), u"123"_s);
    EXPECT_EQ(check.value(u"ambiente"_s).toString(), u"HOMOLOGAÇÃO"_s);
    EXPECT_TRUE(check.value(u"central"_s).toBool());
    QStringList connected;
    for (const auto& system : check.value(u"sistemas"_s).toArray()) {
        if (system.toObject().value(u"conectado"_s).toBool())
            connected << system.toObject().value(u"sistema"_s).toString();
    }
    // Only a lower bound is required; on failure the names of the systems that did connect are
    // printed.
    EXPECT_GE(connected.size(), 3) << connected.join(u", "_s).toStdString();

    // TearDown stops the central once more, so stop() has to bear being called twice.
    central->stop();
    const Outcome down = cli({u"check"_s});
    EXPECT_EQ(down.exitCode, cli::kFailed);
    EXPECT_TRUE(down.out.contains(u"Central:"_s));
    EXPECT_TRUE(down.out.contains(u"NÃO RESPONDEU"_s));
    EXPECT_TRUE(down.err.startsWith(u"ERRO: "_s)) << down.err.toStdString();
}

TEST_F(CliTest, ListGivesThePaidOrdersOfTheRangeAsJsonKeyedByTheOrderColumns) {
    const Outcome outcome = cli({u"list"_s, u"--from"_s, u"01/03/2026"_s, u"--to"_s,
                                 u"2026-03-03"_s, u"--user"_s, kAna, u"--json"_s});
    ASSERT_EQ(outcome.exitCode, cli::kDone) << outcome.err.toStdString();
    const QJsonArray rows = outcome.json().array();
    // The second order is dated 03/03, the last day asked for, so this also shows that the range
    // includes its end.
    EXPECT_EQ(cerpsOf(rows), (QStringList{kFirstRgi, kSecondRgi}));
    const QJsonObject first = rows.first().toObject();
    EXPECT_EQ(first.value(u"DS_PD_TIPO_ATO_EXT"_s).toString(), u"IMÓVEIS"_s);
    EXPECT_EQ(first.value(u"DS_PD_STATUS_PEDIDO_EXT"_s).toString(), u"PAGAMENTO REALIZADO"_s);
    EXPECT_EQ(first.value(u"DT_PEDIDO"_s).toString(), u"2026-03-02"_s);
    // Amounts are JSON numbers, so a caller can add them up without reading the office's decimal
    // form.
    EXPECT_TRUE(first.value(u"NU_VALOR_TOTAL"_s).isDouble());
    EXPECT_EQ(first.value(u"ATO_GRATUITO"_s).toString(), u"N"_s);
    // The key must be there even when the order has no act yet: looking up an absent key would not
    // give null but undefined, so the two checks together tell a present null from a missing
    // column.
    EXPECT_TRUE(first.contains(u"ID_ATO"_s));
    EXPECT_TRUE(first.value(u"ID_ATO"_s).isNull());
    // An empty value is null, never an empty text.
    for (const auto& row : rows)
        for (const auto& value : row.toObject())
            EXPECT_FALSE(value.isString() && value.toString().isEmpty());
    // Listing writes nothing.
    EXPECT_EQ(scalar("SONDRELIA", u"SELECT COUNT(*) FROM PEDIDOS"_s).toInt(), 0);

    // The table for people: the office's date form, and the count.
    const Outcome table = cli({u"list"_s, u"--cerp"_s, kWithRequirements, u"--user"_s, kAna});
    ASSERT_EQ(table.exitCode, cli::kDone) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains(u"20/02/2026"_s)) << table.out.toStdString();
    // This order is already being carried out. Asking by CERP shows it all the same, while the
    // range above gave only paid orders.
    EXPECT_TRUE(table.out.contains(u"EM EXECUÇÃO CARTÓRIO"_s));
    EXPECT_TRUE(table.out.endsWith(u"Quantidade: 1\n"_s));
}

TEST_F(CliTest, ImportTwiceLeavesTheDatabasesAsImportingOnce) {
    // Kept in a variable so that the second run is exactly the same command as the first.
    const QStringList byDates{u"import"_s, u"--from"_s, u"01/03/2026"_s, u"--to"_s, u"03/03/2026"_s,
                              u"--user"_s, kAna,        u"--json"_s};
    const Outcome first = cli(byDates);
    ASSERT_EQ(first.exitCode, cli::kDone) << first.err.toStdString();
    const QJsonObject done = first.json().object();
    EXPECT_TRUE(done.value(u"concluido"_s).toBool());
    EXPECT_EQ(done.value(u"tratados"_s).toArray().size(), 2);
    EXPECT_TRUE(first.err.contains(u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s));
    // No terminal: no progress lines.
    EXPECT_FALSE(first.err.contains(u"Importando:"_s));
    EXPECT_EQ(centralStatus(kFirstRgi), u"EM EXECUÇÃO CARTÓRIO"_s);
    // The query has no ORDER BY, which does no harm here because both rows hold the same text.
    EXPECT_EQ(column("SONDRELIA", u"SELECT DS_PD_STATUS_PEDIDO_EXT FROM PEDIDOS"_s),
              (QStringList{u"EM EXECUÇÃO CARTÓRIO"_s, u"EM EXECUÇÃO CARTÓRIO"_s}));
    EXPECT_EQ(scalar("RGI", u"SELECT COUNT(*) FROM ATO WHERE ID_CERP IN (:A, :B)"_s,
                     {{u"A"_s, kFirstRgi}, {u"B"_s, kSecondRgi}})
                  .toInt(),
              2);
    // Taken after the first import, so every later comparison asks whether a repeated run added,
    // removed or altered a row. The log is part of it: a repeat that only wrote a log line would
    // fail too.
    const QStringList once = officeRows();

    // Listed by dates again the orders no longer show.
    const Outcome again = cli(byDates);
    EXPECT_EQ(again.exitCode, cli::kDone) << again.err.toStdString();
    // The first run moved both orders from PAGAMENTO REALIZADO to EM EXECUÇÃO CARTÓRIO, and a
    // listing by dates for import no longer picks them up. Having nothing to do still counts as
    // success.
    EXPECT_EQ(again.json().object().value(u"listados"_s).toInt(), 0);
    EXPECT_EQ(officeRows(), once);

    // Listed by CERP an order shows in any status: stored again, it finds its act.
    const QStringList byCerp{u"import"_s, u"--cerp"_s, kFirstRgi, u"--user"_s, kAna, u"--json"_s};
    const Outcome third = cli(byCerp);
    EXPECT_EQ(third.exitCode, cli::kDone) << third.err.toStdString();
    // Unlike the run by dates, this one does have an order to handle, so the equality below tests
    // the storing itself and not merely an empty list.
    EXPECT_EQ(third.json().object().value(u"listados"_s).toInt(), 1);
    EXPECT_EQ(officeRows(), once);
    EXPECT_EQ(scalar("RGI", u"SELECT COUNT(*) FROM ATO WHERE ID_CERP = :A"_s, {{u"A"_s, kFirstRgi}})
                  .toInt(),
              1);
}

// An order the central shows in execution whose local row is gone (a restored backup, the reset):
// reconcile finds it, imports it once with its act found again, and then finds nothing.
TEST_F(CliTest, ReconcileFindsAnOrderTakenUpAtTheCentralWithNoLocalRowAndImportsItOnce) {
    const QStringList range{u"--from"_s, u"01/03/2026"_s, u"--to"_s, u"03/03/2026"_s, u"--user"_s,
                            kAna,        u"--json"_s};
    ASSERT_EQ(cli(QStringList{u"import"_s} + range).exitCode, cli::kDone);
    // Only the order's row goes. Its act stays in RGI and the central keeps it in execution, which
    // is the mismatch reconcile looks for.
    execute("SONDRELIA", u"DELETE FROM PEDIDOS WHERE ID_CERP = :C"_s, {{u"C"_s, kFirstRgi}});
    // Counted after the import, which makes such calls itself; the later comparison must see only
    // what reconcile adds.
    const int told = centralCalls("marcarStatus");

    const Outcome shown = cli(QStringList{u"reconcile"_s} + range);
    ASSERT_EQ(shown.exitCode, cli::kDone) << shown.err.toStdString();
    // The second order is in execution too, but its local row is still there, so it must not be
    // reported.
    EXPECT_EQ(cerpsOf(shown.json().object().value(u"encontrados"_s).toArray()),
              QStringList{kFirstRgi});
    EXPECT_FALSE(scalar("SONDRELIA", u"SELECT COUNT(*) FROM PEDIDOS WHERE ID_CERP = :C"_s,
                        {{u"C"_s, kFirstRgi}})
                     .toBool()); // without --import sim it is only shown

    const Outcome imported = cli(QStringList{u"reconcile"_s, u"--import"_s, u"sim"_s} + range);
    ASSERT_EQ(imported.exitCode, cli::kDone) << imported.err.toStdString();
    EXPECT_TRUE(imported.json().object().value(u"importados"_s).toBool());
    EXPECT_EQ(scalar("SONDRELIA",
                     u"SELECT DS_PD_STATUS_PEDIDO_EXT FROM PEDIDOS WHERE ID_CERP = :C"_s,
                     {{u"C"_s, kFirstRgi}})
                  .toString(),
              u"EM EXECUÇÃO CARTÓRIO"_s);
    // The restored row has to point at the act that survived. A count alone would not show a row
    // linked to a wrong or missing act.
    EXPECT_EQ(scalar("SONDRELIA", u"SELECT ID_ATO FROM PEDIDOS WHERE ID_CERP = :C"_s,
                     {{u"C"_s, kFirstRgi}})
                  .toLongLong(),
              scalar("RGI", u"SELECT ID_ATO FROM ATO WHERE ID_CERP = :C"_s, {{u"C"_s, kFirstRgi}})
                  .toLongLong());
    EXPECT_EQ(scalar("RGI", u"SELECT COUNT(*) FROM ATO WHERE ID_CERP = :A"_s, {{u"A"_s, kFirstRgi}})
                  .toInt(),
              1);
    EXPECT_EQ(centralCalls("marcarStatus"), told); // the central is not told again

    // The row is back, so the same command has nothing left to import and still ends successfully.
    const Outcome again = cli(QStringList{u"reconcile"_s, u"--import"_s, u"sim"_s} + range);
    EXPECT_EQ(again.exitCode, cli::kDone) << again.err.toStdString();
    EXPECT_TRUE(again.json().object().value(u"encontrados"_s).toArray().isEmpty());
    EXPECT_TRUE(
        again.err.contains(u"NENHUM PEDIDO EM ANDAMENTO NA CENTRAL FALTA NESTE SISTEMA."_s));
}

TEST_F(CliTest, AnImportWhoseCentralGoesDownHalfWayExitsThreeAndSaysWhatWasDone) {
    // The listing and the first order's status go through; the central is down from then on.
    centralDownAfter(2);
    const Outcome outcome = cli({u"import"_s, u"--from"_s, u"01/03/2026"_s, u"--to"_s,
                                 u"03/03/2026"_s, u"--user"_s, kAna, u"--json"_s});
    // One order was completed and one was not, so neither success nor plain failure would be true;
    // the separate code tells a script to look at "tratados".
    EXPECT_EQ(outcome.exitCode, cli::kPartlyDone) << outcome.err.toStdString();
    const QJsonObject done = outcome.json().object();
    EXPECT_FALSE(done.value(u"concluido"_s).toBool());
    EXPECT_EQ(done.value(u"listados"_s).toInt(), 2);
    // Only orders carried through are named. The second one was listed but its status never
    // reached the central, as its unchanged status there confirms below.
    EXPECT_EQ(done.value(u"tratados"_s).toArray(), QJsonArray{kFirstRgi});
    EXPECT_TRUE(outcome.err.contains(kCentralDown)) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(u"A IMPORTAÇÃO PAROU NO MEIO: 1 DE 2 PEDIDOS"_s));
    EXPECT_EQ(centralStatus(kFirstRgi), u"EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_EQ(centralStatus(kSecondRgi), u"PAGAMENTO REALIZADO"_s);

    // Down from the first call: nothing was done.
    centralDownAfter(0);
    const Outcome none = cli({u"import"_s, u"--cerp"_s, kSecondRgi, u"--user"_s, kAna});
    // With no order handled the result is a plain failure, not a partial one: code 3 is kept for
    // runs that left something done.
    EXPECT_EQ(none.exitCode, cli::kFailed);
    EXPECT_TRUE(none.err.contains(u"NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!"_s))
        << none.err.toStdString();
}

TEST_F(CliTest, SyncBringsTheStatusesAndRequirementsOfTheStoredOrders) {
    // Imported by CERP because the order is already in execution. Sync works on stored orders, so
    // the row has to exist first.
    ASSERT_EQ(cli({u"import"_s, u"--cerp"_s, kWithRequirements, u"--user"_s, kAna}).exitCode,
              cli::kDone);
    // The import brings no requirements, so the two found afterwards can only have come from sync.
    ASSERT_EQ(scalar("SONDRELIA", u"SELECT COUNT(*) FROM EXIGENCIAS"_s).toInt(), 0);

    // Both ends are the order's own date, so a range of a single day must include it.
    const Outcome outcome = cli({u"sync"_s, u"--from"_s, u"20/02/2026"_s, u"--to"_s,
                                 u"20/02/2026"_s, u"--user"_s, kAna, u"--json"_s});
    ASSERT_EQ(outcome.exitCode, cli::kDone) << outcome.err.toStdString();
    const QJsonArray rows = outcome.json().array();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows.first().toObject();
    EXPECT_EQ(row.value(u"ID_CERP"_s).toString(), kWithRequirements);
    // The JSON carries the data columns but not the one named Check.
    EXPECT_FALSE(row.contains(u"Check"_s));
    EXPECT_FALSE(row.value(u"Sincronia"_s).toString().startsWith(u" - "_s));
    EXPECT_EQ(scalar("SONDRELIA", u"SELECT COUNT(*) FROM EXIGENCIAS WHERE ID_CERP = :C"_s,
                     {{u"C"_s, kWithRequirements}})
                  .toInt(),
              2);
    EXPECT_GT(scalar("SONDRELIA", u"SELECT COUNT(*) FROM MENSAGENS"_s).toInt(), 0);

    // All or nothing: with the central down nothing of the run stays.
    const QStringList before = officeRows();
    // One call is still answered, so the run is under way when the central drops out; failing on
    // the very first call would not show that work already begun is undone.
    centralDownAfter(1);
    const Outcome down = cli(
        {u"sync"_s, u"--from"_s, u"2026-02-01"_s, u"--to"_s, u"2026-02-28"_s, u"--user"_s, kAna});
    // Since nothing of the run is kept, the code is that of a failure and not the partial one an
    // interrupted import gives.
    EXPECT_EQ(down.exitCode, cli::kFailed);
    EXPECT_TRUE(down.err.startsWith(u"ERRO: "_s)) << down.err.toStdString();
    EXPECT_EQ(officeRows(), before);
}

TEST_F(CliTest, ResendWritesAMissingActAgainAndRefusesOrdersNotStored) {
    ASSERT_EQ(cli({u"import"_s, u"--cerp"_s, kFirstRgi, u"--user"_s, kAna}).exitCode, cli::kDone);
    const QString act = u"SELECT COUNT(*) FROM ATO WHERE ID_CERP = :C"_s;
    const QVariantMap first{{u"C"_s, kFirstRgi}};
    ASSERT_EQ(scalar("RGI", act, first).toInt(), 1);
    // The costs go first because they are found through the act's ID_ATO; with the act already
    // deleted, the subquery would match nothing and they would stay behind.
    execute("RGI",
            u"DELETE FROM ATO_CUSTAS WHERE ID_ATO IN (SELECT ID_ATO FROM ATO WHERE "
            u"ID_CERP = :C)"_s,
            first);
    execute("RGI", u"DELETE FROM ATO WHERE ID_CERP = :C"_s, first);
    // Only what happens from here on matters, as the import above has already told the central
    // once.
    const int marked = centralCalls("marcarStatus");

    const Outcome outcome =
        cli({u"resend"_s, u"--cerp"_s, kFirstRgi, u"--user"_s, kAna, u"--json"_s});
    ASSERT_EQ(outcome.exitCode, cli::kDone) << outcome.err.toStdString();
    EXPECT_EQ(cerpsOf(outcome.json().array()), QStringList{kFirstRgi});
    EXPECT_EQ(scalar("RGI", act, first).toInt(), 1);
    // Writing the act again is a local matter: the central already has the status and must not be
    // told a second time.
    EXPECT_EQ(centralCalls("marcarStatus"), marked);
    // A second re-send finds the act and writes nothing.
    const QStringList once = officeRows();
    EXPECT_EQ(cli({u"resend"_s, u"--cerp"_s, kFirstRgi, u"--user"_s, kAna}).exitCode, cli::kDone);
    EXPECT_EQ(officeRows(), once);

    // One stored order and one that is not, given to the same --cerp. The missing one is enough to
    // fail the command, and the message lists it on a line beginning with " - ".
    const Outcome unknown =
        cli({u"resend"_s, u"--cerp"_s, kFirstRgi, kSecondRgi, u"--user"_s, kAna});
    EXPECT_EQ(unknown.exitCode, cli::kFailed);
    EXPECT_TRUE(unknown.err.contains(u" - "_s + kSecondRgi)) << unknown.err.toStdString();
    EXPECT_EQ(officeRows(), once);
}

TEST_F(CliTest, StatusChangeIsLoggedUnderTheClerkAndThisMachineAndSynchronised) {
    ASSERT_EQ(cli({u"import"_s, u"--cerp"_s, kFirstRgi, u"--user"_s, kAna}).exitCode, cli::kDone);
    // The status is typed in lower case; the one reported as sent, and stored on both sides, is
    // the central's upper-case form.
    const Outcome outcome = cli({u"status"_s, u"--cerp"_s, kFirstRgi, u"--to"_s, u"em exigência"_s,
                                 u"--user"_s, kAna, u"--json"_s});
    ASSERT_EQ(outcome.exitCode, cli::kDone) << outcome.err.toStdString();
    const QJsonObject change = outcome.json().object();
    EXPECT_EQ(change.value(u"statusAnterior"_s).toString(), u"EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_EQ(change.value(u"statusEnviado"_s).toString(), u"EM EXIGÊNCIA"_s);
    EXPECT_TRUE(outcome.err.contains(u"PROCEDIMENTO REALIZADO COM SUCESSO."_s));
    EXPECT_EQ(centralStatus(kFirstRgi), u"EM EXIGÊNCIA"_s);
    // The local row must follow the central within the same command, without a separate sync.
    EXPECT_EQ(scalar("SONDRELIA", u"SELECT DS_PD_STATUS_PEDIDO_EXT FROM PEDIDOS"_s).toString(),
              u"EM EXIGÊNCIA"_s);
    // The four columns are joined into one text in SQL, where a null in any of them would make the
    // whole null and fail the comparison. A list of one entry also proves that the import before
    // it wrote no log line. The machine name can be taken from this process because the program
    // ran on the same machine.
    EXPECT_EQ(column("SONDRELIA", u"SELECT TELA || '|' || DESCRICAO || '|' || USUARIO || '|' || "
                                  u"MAQUINA FROM LOG"_s),
              QStringList{u"FCONSULTA|MUDOU STATUS DE: EM EXECUÇÃO CARTÓRIO REALIZADO PARA: EM "
                          u"EXIGÊNCIA|ANA|"_s +
                          QSysInfo::machineHostName()});
}

TEST_F(CliTest, TablesRefreshStoppedHalfWayExitsThreeNamingTheTablesRefreshed) {
    const Outcome outcome = cli({u"tables"_s, u"refresh"_s, u"--user"_s, kAna, u"--json"_s});
    ASSERT_EQ(outcome.exitCode, cli::kDone) << outcome.err.toStdString();
    EXPECT_EQ(outcome.json().object().value(u"atualizadas"_s).toArray().size(), 5);
    EXPECT_TRUE(outcome.err.contains(u"TABELAS ATUALIZADAS COM SUCESSO!"_s));
    EXPECT_GT(scalar("SONDRELIA", u"SELECT COUNT(*) FROM TIPO_PEDIDO"_s).toInt(), 0);

    // Counted from this point, not from the start of the test: two calls succeed, which refreshes
    // the first two of the five tables, and the third fails.
    centralDownAfter(2);
    const Outcome half = cli({u"tables"_s, u"refresh"_s, u"--user"_s, kAna, u"--json"_s});
    EXPECT_EQ(half.exitCode, cli::kPartlyDone) << half.err.toStdString();
    // Compared as a whole, so the names and their order are both fixed, and a table that was not
    // refreshed must not appear.
    EXPECT_EQ(half.json().object().value(u"atualizadas"_s).toArray(),
              (QJsonArray{u"STATUS_TRANSACAO"_s, u"STATUS_PEDIDO"_s}));
}

// Bad input: exit 1 with the program's own message, and nothing of the office changed.
struct BadInputCase {
    const char* name;
    // Spoils one thing in an import that would otherwise succeed: a file of the installation
    // through the fixture, or the arguments or environment, which are passed by reference for that
    // purpose.
    std::function<void(CliTest&, QStringList& arguments, QProcessEnvironment& environment)> spoil;
    const char* message;
};

void PrintTo(const BadInputCase& c, std::ostream* out) {
    *out << c.name;
}

// Built on CliTest, unlike BadUsage: these errors show only once the program opens its
// installation, so each case needs a whole one to damage.
class BadInput : public CliTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, ExitsWithCodeOneAndTheProgramsMessageWritingNothing) {
    const BadInputCase& c = GetParam();
    // officeRows() opens the databases by their paths in the demo folder and does not go through
    // Config.ini, so it still works after a case has removed or garbled that file.
    const QStringList before = officeRows();
    QStringList arguments{u"import"_s, u"--from"_s, u"01/03/2026"_s, u"--to"_s, u"03/03/2026"_s,
                          u"--user"_s, kAna};
    QProcessEnvironment environment = withPassword(kAnaPassword);
    c.spoil(*this, arguments, environment);
    const Outcome outcome = cli(arguments, environment);
    EXPECT_EQ(outcome.exitCode, cli::kFailed);
    EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.message))) << outcome.err.toStdString();
    EXPECT_EQ(officeRows(), before);
    // Zero and not a difference: this test makes no successful import, so no such call may have
    // been made at all.
    EXPECT_EQ(centralCalls("marcarStatus"), 0);
}

// The names given by the lambda at the end become part of the test names, so they may hold only
// letters, digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadInputCase{"NoConfigIni",
                     [](CliTest& fixture, QStringList&, QProcessEnvironment&) {
                         QFile::remove(fixture.env.folder + u"/Config.ini"_s);
                     },
                     "/Config.ini\" NÃO FOI ENCONTRADO."},
        BadInputCase{"ConfigIniUnreadable",
                     [](CliTest& fixture, QStringList&, QProcessEnvironment&) {
                         QFile::remove(fixture.env.folder + u"/Config.ini"_s);
                         // A folder in the file's place: the path exists but can't be read as a
                         // file, which must give a message other than "not found".
                         QDir().mkpath(fixture.env.folder + u"/Config.ini"_s);
                     },
                     "/Config.ini\" NÃO PÔDE SER LIDO."},
        BadInputCase{"ConfigIniGarbled",
                     [](CliTest& fixture, QStringList&, QProcessEnvironment&) {
                         QFile config(fixture.env.folder + u"/Config.ini"_s);
                         config.open(QIODevice::WriteOnly | QIODevice::Truncate);
                         // The length is given because the text begins with a zero byte; taken as
                         // a C string it would end there and the file would be empty.
                         config.write(QByteArray("\x00\xff\xfe[DATA", 8));
                     },
                     "/Config.ini\" NÃO TEM A CHAVE SONDRELIA NA SEÇÃO [DATABASE]."},
        BadInputCase{"ConfigIniWithoutTheManagementDatabase",
                     [](CliTest& fixture, QStringList&, QProcessEnvironment&) {
                         // (?m) makes ^ and $ match at each line, so only the text of this key's
                         // line goes and the rest of the file stays valid.
                         CliTest::rewrite(fixture.env.folder + u"/Config.ini"_s,
                                          u"(?m)^GERENCIAL=.*$"_s, {});
                     },
                     "NÃO TEM A CHAVE GERENCIAL NA SEÇÃO [DATABASE]."},
        BadInputCase{"SettingsReadableByOthers",
                     [](CliTest& fixture, QStringList&, QProcessEnvironment&) {
                         QFile::setPermissions(fixture.env.settingsFile, QFile::ReadOwner |
                                                                             QFile::WriteOwner |
                                                                             QFile::ReadOther);
                     },
                     "PODE SER LIDO OU ALTERADO POR OUTROS USUÁRIOS"},
        BadInputCase{"ClerkNotEnabled",
                     [](CliTest&, QStringList& arguments, QProcessEnvironment& environment) {
                         // The argument list ends with the value of --user, so replacing the last
                         // entry changes the clerk. An option added after --user in the test would
                         // break this.
                         arguments.last() = u"CARLOS"_s;
                         environment.insert(u"SONDRELIA_PASSWORD"_s, u"carlos2026"_s);
                     },
                     "SENHA INVÁLIDA!"},
        BadInputCase{"WrongPassword",
                     [](CliTest&, QStringList&, QProcessEnvironment& environment) {
                         // The user name stays right, and the expected message is the same as for
                         // the clerk above, so it does not tell which of the two was wrong.
                         environment.insert(u"SONDRELIA_PASSWORD"_s, u"ana2025"_s);
                     },
                     "SENHA INVÁLIDA!"},
        BadInputCase{
            "PasswordFileReadableByOthers",
            [](CliTest& fixture, QStringList& arguments, QProcessEnvironment& environment) {
                const QString file = fixture.dir.filePath(u"senha"_s);
                QFile password(file);
                password.open(QIODevice::WriteOnly);
                password.write("ana2026\n");
                // Closing writes the buffered text to disk before the program reads the file.
                password.close();
                // Reading by the group is enough for refusal, though others have no access.
                QFile::setPermissions(file,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
                arguments << u"--password-file"_s << file;
                // With the variable gone, the file is the only source of the password, so the
                // complaint must be about it.
                environment.remove(u"SONDRELIA_PASSWORD"_s);
            },
            "O ARQUIVO DE SENHA \"senha\" PODE SER LIDO OU ALTERADO POR OUTROS USUÁRIOS"},
        BadInputCase{"NoPasswordAndNoTerminal",
                     [](CliTest&, QStringList&, QProcessEnvironment& environment) {
                         // runProgram closes the child's input, so the program can't ask for the
                         // password and has to say so instead of waiting.
                         environment.remove(u"SONDRELIA_PASSWORD"_s);
                     },
                     "NÃO HÁ TERMINAL PARA PEDI-LA"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(CliTest, APasswordFileOnlyItsOwnerReadsLogsIn) {
    const QString file = dir.filePath(u"senha"_s);
    QFile password(file);
    ASSERT_TRUE(password.open(QIODevice::WriteOnly));
    // The line ending of a file written on Windows: both characters have to be dropped, or the
    // password would not match.
    password.write("ana2026\r\n");
    password.close();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Starts from the machine's own environment, which might hold the variable; removing it makes
    // sure the login rests on the file.
    environment.remove(u"SONDRELIA_PASSWORD"_s);
    const Outcome outcome = cli({u"list"_s, u"--cerp"_s, kFirstRgi, u"--user"_s, kAna,
                                 u"--password-file"_s, file, u"--json"_s},
                                environment);
    EXPECT_EQ(outcome.exitCode, cli::kDone) << outcome.err.toStdString();
    EXPECT_EQ(cerpsOf(outcome.json().array()), QStringList{kFirstRgi});
}

} // namespace
} // namespace clitest
