/*
 * Sets the program's identity and language and catches errors at two levels. Application::notify
 * handles those leaving a single event and lets the loop go on; runGuarded wraps the whole body
 * and turns whatever still escapes into exit code 1. setUpApplication needs the application object
 * to exist, because the translator is parented to it.
 */
#include "ui/application.h"

#include "platform/error_report.h"
#include "platform/locale.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <new>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void setUpApplication() {
    QApplication::setOrganizationName(QStringLiteral("KELVO"));
    QApplication::setApplicationName(QStringLiteral("Sondrelia"));
    // The desktop's menu entry and icon, where a package installed them.
    QGuiApplication::setDesktopFileName(QStringLiteral("br.com.kelvo.sondrelia"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("sondrelia")));
    QLocale::setDefault(platform::brazil());
    // Qt's own texts (file dialogs, the text fields' context menus, standard buttons) in pt-BR.
    auto* qtTexts = new QTranslator(qApp);
    // If the translation cannot be loaded, nothing is installed and Qt's texts stay in English.
    if (qtTexts->load(platform::brazil(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        // bad_alloc derives from std::exception, so its handler must come first to be rethrown.
        // Other standard exceptions are reported and the event counts as unhandled.
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        platform::avisarErro(QString::fromUtf8(kErroInesperado), error);
        return false;
    }
}

int runGuarded(const std::function<int()>& body) {
    const QString heading = QString::fromUtf8(kProgramaEncerrado);
    try {
        return body();
    } catch (const std::exception& error) {
        platform::avisarErro(heading, error);
    } catch (...) {
        platform::avisarErro(heading, QStringLiteral("ERRO DESCONHECIDO"));
    }
    return 1;
}

} // namespace ui
