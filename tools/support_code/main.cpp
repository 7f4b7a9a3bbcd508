// Prints the support code of this moment, for support staff on the phone with an office.
// Usage: sondrelia-support-code [settings-file]   (default: the installation's settings file)

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/installation_settings.h"
#include "platform/support_code.h"

#include <QCoreApplication>
#include <QTextStream>

// Loads the settings, derives the code from their secret and the current time, and prints it with
// the time it expires. Exit code 1 means the settings could not be loaded, 2 that they hold no
// secret.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // value(1) yields an empty string when no argument was given, where at(1) would be out of
    // range.
    if (args.value(1) == u"--help") {
        out << "Uso: sondrelia-support-code [ARQUIVO-DE-CONFIGURAÇÕES]\n"
               "\n"
               "Mostra o código de suporte deste momento e até quando vale, para o suporte\n"
               "ao telefone com o cartório. Lê o segredo ([SUPPORT] CODE_SECRET) do arquivo\n"
               "dado ou, sem ele, do sondrelia-settings.ini da instalação: a pasta do\n"
               "executável quando ele ou o Config.ini está lá, senão /etc/sondrelia/.\n";
        return 0;
    }
    const QString path =
        args.size() > 1 ? args.at(1) : platform::InstallationSettings::defaultPath();
    try {
        const auto settings = platform::InstallationSettings::load(path);
        if (settings.supportSecret.isEmpty()) {
            err << "No support-code secret in " << path << Qt::endl;
            return 2;
        }
        const QDateTime now = platform::now();
        const qint64 step = platform::kSupportCodeStepSeconds;
        // Integer division gives the current step, and adding 2 gives the end of the following
        // one. With a step of 600 and a time of 1500, 1500 / 600 is 2, so the result is 2400, 900
        // seconds ahead.
        const qint64 validUntil = (now.toSecsSinceEpoch() / step + 2) * step;
        out << platform::supportCode(settings.supportSecret, now) << "  (valid until "
            << QDateTime::fromSecsSinceEpoch(validUntil).toString(QStringLiteral("HH:mm:ss")) << ")"
            << Qt::endl;
        return 0;
    } catch (const platform::Error& e) {
        err << e.text() << Qt::endl;
        return 1;
    }
}
