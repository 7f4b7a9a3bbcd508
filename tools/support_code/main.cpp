// Prints the support code of this moment, for support staff on the phone with an office.
// Usage: sondrelia-support-code [settings-file]   (default: the settings file beside the program)

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/installation_settings.h"
#include "platform/support_code.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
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
