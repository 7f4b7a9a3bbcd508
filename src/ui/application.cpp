#include "ui/application.h"

#include "platform/dialogs.h"
#include "platform/locale.h"
#include "ui/error_report.h"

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
    if (qtTexts->load(platform::brazil(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        avisarErro(QString::fromUtf8(kErroInesperado), error);
        return false;
    }
}

int runGuarded(const std::function<int()>& body) {
    const QString heading = QString::fromUtf8(kProgramaEncerrado);
    try {
        return body();
    } catch (const std::exception& error) {
        avisarErro(heading, error);
    } catch (...) {
        TGeral::Aviso(heading + QStringLiteral("\r\rERRO: ERRO DESCONHECIDO"));
    }
    return 1;
}

} // namespace ui
