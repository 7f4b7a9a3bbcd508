// sondrelia-build-demo [--local-version N] <folder>: builds (or completes) the demo environment in
// the folder; with --local-version, a new local database starts at that older schema version so
// that the program's next start shows its upgrade.

#include "db/local_schema.h"
#include "demo/demo_environment.h"
#include "platform/error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("demo folder"));
    const QCommandLineOption localVersion(
        QStringLiteral("local-version"),
        QStringLiteral("schema version of a new local database (%1 to %2)")
            .arg(db::kFirstLocalSchemaVersion)
            .arg(db::kLocalSchemaVersion),
        QStringLiteral("n"), QString::number(db::kLocalSchemaVersion));
    parser.addOption(localVersion);
    parser.process(app);
    bool isNumber = false;
    const int version = parser.value(localVersion).toInt(&isNumber);
    if (parser.positionalArguments().size() != 1 || !isNumber) {
        err << "usage: sondrelia-build-demo [--local-version N] <folder>" << Qt::endl;
        return 2;
    }
    try {
        const auto env = demo::buildDemoEnvironment(parser.positionalArguments().at(0), version);
        QTextStream(stdout) << "Demo environment ready in " << env.folder << Qt::endl;
        return 0;
    } catch (const platform::Error& e) {
        err << QString(e.text()).replace(u'\r', u'\n') << Qt::endl;
    } catch (const std::exception& e) {
        err << e.what() << Qt::endl;
    }
    return 1;
}
