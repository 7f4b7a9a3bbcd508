#include "run.h"

#include "commands.h"
#include "console_interaction.h"
#include "output.h"
#include "password.h"

#include "app/data_module.h"
#include "app/login.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "registers/import_dispatch.h"
#include "requests/reconciliation.h"

namespace cli {

using namespace Qt::StringLiterals;

namespace {

// Start-up's two windows on the command line: the login is checked with the given user and
// password, and the command runs where the main window would open. Only migrate lets start-up
// upgrade an older local database; every other command ends there with nothing changed.
class CommandLineStartup : public StartupWindows {
public:
    CommandLineStartup(const Command& command, const QString& password)
        : command_(command), password_(password) {}

    void showLogin(Tdm& dm) override {
        // A check without a user looks at the installation only; migrate needs no clerk.
        if (command_.user.isEmpty()) {
            dm.logIn({});
            return;
        }
        try {
            if (!loginAccepted(dm, command_.user, password_)) {
                platform::TGeral::Aviso(u"SENHA INVÁLIDA!"_s);
                return;
            }
        } catch (const std::exception& e) {
            platform::avisarErro({}, e);
            return;
        }
        // The workstation's remembered login belongs to the login window: left as it is.
        dm.logIn(command_.user);
    }

    // As the main window opens: the register systems are connected first. A protest system too
    // old for this version ends the program; check reports it.
    void showMain(Tdm& dm) override {
        started = true;
        if (command_.name == u"migrate"_s)
            return;
        dm.VerificarConexoes();
        dm.VerificarNovoRgi();
        if (dm.terminated() && command_.name != u"check"_s)
            return;
        code = runCommand(dm, command_);
    }

    bool upgradeAccepted(Tdm& dm) override {
        versionFound = dm.vVersaoAtual();
        if (command_.name == u"migrate"_s)
            return true;
        platform::TGeral::Aviso(
            u"O BANCO DE DADOS SONDRELIA (%1:%2) ESTÁ NA VERSÃO %3 E ESTA VERSÃO DO "
            u"SISTEMA PRECISA DA VERSÃO %4.\r\rNADA FOI ALTERADO. RODE sondrelia-cli "
            u"migrate"_s.arg(dm.FDCertidao().params().server, dm.FDCertidao().params().database)
                .arg(dm.vVersaoAtual())
                .arg(kSchemaVersion));
        // check still says what it finds, the version first; it reads only.
        if (command_.name == u"check"_s)
            runCheck(dm, command_);
        return false;
    }

    int code = kFailed;
    bool started = false;
    std::optional<int> versionFound; // the version start-up found below the current one

private:
    const Command& command_;
    const QString& password_;
};

int badUsage(const QString& text) {
    printMessage(ConsoleInteraction::plain(text) + u"\n(sondrelia-cli --help mostra o uso)"_s);
    return kBadUsage;
}

} // namespace

int runCommand(Tdm& dm, const Command& command) {
    using Runner = int (*)(Tdm&, const Command&);
    const std::pair<const char*, Runner> runners[] = {{"check", runCheck},
                                                      {"list", runList},
                                                      {"import", runImport},
                                                      {"sync", runSync},
                                                      {"resend", runResend},
                                                      {"status", runStatus},
                                                      {"tables refresh", runTablesRefresh},
                                                      {"sign", runSign},
                                                      {"reconcile", runReconcile}};
    for (const auto& [name, runner] : runners) {
        if (command.name == QString::fromLatin1(name))
            return runner(dm, command);
    }
    return kBadUsage;
}

int run(const QStringList& arguments) {
    Command command;
    try {
        const Invocation invocation = parseArguments(arguments);
        if (invocation.help) {
            printOut(helpText(invocation.command));
            return kDone;
        }
        if (invocation.command.isEmpty()) {
            // Nothing asked: the usage is a complaint, on standard error.
            printMessage(ConsoleInteraction::plain(helpText({})));
            return kBadUsage;
        }
        command = checkUsage(invocation, platform::now().date());
    } catch (const UsageError& e) {
        return badUsage(e.text());
    }

    ConsoleInteraction console;
    const platform::ScopedInteraction seam(console);
    // Each option answers its own question only; any other question stops the command.
    if (command.markStatus)
        console.answer(registers::kMarkStatusQuestion, *command.markStatus);
    if (command.name == u"migrate"_s)
        console.answer(kCloseOtherWorkstations, command.confirmClosed);
    // Without --import, reconcile only shows what it found.
    if (command.name == u"reconcile"_s)
        console.answer(requests::kImportarConferidos, command.importFound.value_or(false));

    auto settings = loadInstallationSettings();
    if (!settings)
        return kFailed;
    if (command.name == u"sign"_s) {
        if (const auto code = prepareSigning(command, settings->pkcs11Module))
            return *code;
    }

    QString password;
    if (!command.user.isEmpty()) {
        try {
            password = readPassword(command.passwordFile);
        } catch (const PasswordError& e) {
            platform::TGeral::Aviso(e.text());
            return kFailed;
        }
    }

    Tdm dm(std::move(*settings));
    CommandLineStartup startup(command, password);
    // As in the program, the whole run happens inside the data module's creation.
    dm.DataModuleCreate(startup);
    int code = command.name == u"migrate"_s
                   ? reportMigration(dm, command, startup.versionFound, startup.started)
                   : startup.code;
    if (code == kDone && !console.stopReason().isEmpty())
        code = kFailed;
    return code;
}

} // namespace cli
