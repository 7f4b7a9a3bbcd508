// sondrelia-build-demo <folder>: builds (or completes) the demo environment in the folder.

#include "db/error.h"
#include "demo/demo_environment.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: sondrelia-build-demo <folder>" << Qt::endl;
        return 2;
    }
    try {
        const auto env = demo::buildDemoEnvironment(args.at(1));
        QTextStream(stdout) << "Demo environment ready in " << env.folder << Qt::endl;
        return 0;
    } catch (const db::Error& e) {
        err << QString(e.text()).replace(u'\r', u'\n') << Qt::endl;
    } catch (const std::exception& e) {
        err << e.what() << Qt::endl;
    }
    return 1;
}
