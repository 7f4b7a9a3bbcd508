// sondrelia-cli: the office's daily work without a window.

#include "output.h"
#include "platform/error_report.h"
#include "run.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sondrelia-cli"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    try {
        return cli::run(arguments);
    } catch (const std::exception& e) {
        // Nothing ends silently: the error's own text, and a failure code.
        cli::printMessage(platform::errorMessage({}, e));
        return 1;
    }
}
