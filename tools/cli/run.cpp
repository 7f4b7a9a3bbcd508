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

namespace cli {

using namespace Qt::StringLiterals;

namespace {

// Start-up's two windows on the command line: the login is checked with the given user and
// password, and the command runs where the main window would open.
class CommandLineStartup : public StartupWindows {
public:
    CommandLineStartup(const Command& command, const QString& password)
        : command_(command), password_(password) {}

    void showLogin(Tdm& dm) override {
        // A check without a user looks at the installation only.
        if (command_.user.isEmpty()) {
            dm.vLogin = true;
            return;
        }
        try {
            if (!loginAccepted(dm, command_.user, password_)) {
                TGeral::Aviso(u"SENHA INVÁLIDA!"_s);
                return;
            }
        } catch (const std::exception& e) {
            TGeral::Aviso(u"ERRO: "_s + platform::errorText(e));
            return;
        }
        // The workstation's remembered login belongs to the login window: left as it is.
        dm.vLogin = true;
        dm.vUsuario = command_.user;
    }

    // As the main window opens: the register systems are connected first. A protest system too
    // old for this version ends the program; check reports it.
    void showMain(Tdm& dm) override {
        dm.VerificarConexoes();
        dm.VerificarNovoRgi();
        if (dm.terminated && command_.name != u"check"_s)
            return;
        code = runCommand(dm, command_);
    }

    int code = kFailed;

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
        if (invocation.help || invocation.command.isEmpty()) {
            printOut(helpText(invocation.command));
            return invocation.help ? kDone : kBadUsage;
        }
        command = checkUsage(invocation, platform::now().date());
    } catch (const UsageError& e) {
        return badUsage(e.text());
    }

    ConsoleInteraction console;
    const platform::ScopedInteraction seam(console);
    if (command.markStatus)
        console.answerQuestions(*command.markStatus);

    QString password;
    if (!command.user.isEmpty()) {
        try {
            password = readPassword(command.passwordFile);
        } catch (const PasswordError& e) {
            TGeral::Aviso(e.text());
            return kFailed;
        }
    }

    auto settings = loadInstallationSettings();
    if (!settings)
        return kFailed;
    Tdm dm(std::move(*settings));
    CommandLineStartup startup(command, password);
    // As in the program, the whole run happens inside the data module's creation.
    dm.DataModuleCreate(startup);
    return startup.code;
}

} // namespace cli
