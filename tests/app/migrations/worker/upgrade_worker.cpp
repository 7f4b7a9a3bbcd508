// One start of the program on a workstation whose local database is behind, as a process of its
// own that the kill sweep ends at any moment: start-up with its upgrade, every question answered
// "Sim", no window shown. Usage: upgrade_worker <executable folder> <marker folder>; the
// executable folder holds Config.ini and sondrelia-settings.ini.
//
// Each processing text and message is printed on a line of its own as it is shown (the marks the
// sweep kills after); the last line is "versão N", the version the start left.

#include "app/data_module.h"
#include "app/startup.h"
#include "platform/marker_files.h"
#include "platform/scripted_interaction.h"
#include "platform/system_info.h"

#include <QCoreApplication>

#include <iostream>

namespace {

// Says everything it is shown, at once, and answers "Sim".
class PrintingInteraction : public platform::ScriptedInteraction {
public:
    platform::DialogButton messageDialog(const QString& text, platform::DialogKind kind,
                                         const QList<platform::DialogButton>& buttons) override {
        answerQuestions({true});
        say(text);
        return ScriptedInteraction::messageDialog(text, kind, buttons);
    }
    void processing(bool show, const QString& message) override {
        if (show)
            say(message);
        ScriptedInteraction::processing(show, message);
    }

private:
    static void say(const QString& text) {
        std::cout << QString(text).replace(u'\r', u' ').toStdString() << std::endl;
    }
};

class NoWindows : public StartupWindows {
public:
    void showLogin(Tdm&) override {}
    void showMain(Tdm&) override {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: upgrade_worker <executable folder> <marker folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    platform::setExecutableDir(folder);
    platform::setMarkerFolder(QString::fromLocal8Bit(argv[2]));
    platform::setComputerName(QStringLiteral("ESTACAO-01"));
    PrintingInteraction ui;
    platform::ScopedInteraction seam(ui);
    const auto settings = loadInstallationSettings();
    if (!settings)
        return 2;
    Tdm dm(*settings);
    NoWindows windows;
    dm.DataModuleCreate(windows);
    std::cout << "versão " << dm.vVersaoAtual() << std::endl;
    return dm.vVersaoAtual() == 12 ? 0 : 1;
}
