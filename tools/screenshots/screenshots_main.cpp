// sondrelia-screenshots DEMO_FOLDER OUTPUT_FOLDER: renders the main windows of the program on a
// demo environment whose simulated central is running (scripts/screenshots does all of it) into
// PNG files: the login, the main window, the listing of the central's orders, the consultation of
// the imported ones, an order's requirements and the parameters. The run lists and imports the
// demo's orders, as a clerk would, so it works on a copy of the demo.

#include "app/data_module.h"
#include "app/login_window.h"
#include "app/order_actions.h"
#include "app/principal_window.h"
#include "app/startup.h"
#include "app/window_inputs.h"
#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "platform/scripted_interaction.h"
#include "platform/system_info.h"
#include "registers/windows/parametros_window.h"
#include "requests/windows/consulta_window.h"
#include "requests/windows/pedidos_window.h"
#include "requirements/actions.h"
#include "requirements/windows/exigencias_window.h"
#include "ui/application.h"
#include "ui/style.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>

#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The demo's orders were placed in February and March 2026.
const QDate kFrom(2026, 2, 1);
const QDate kTo(2026, 3, 31);
// The demo order "EM EXECUÇÃO CARTÓRIO" whose requirements carry messages.
const QString kOrderWithRequirements = u"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3cb7"_s;

class Shots : public StartupWindows {
public:
    explicit Shots(QString output) : output_(std::move(output)) {}

    void showLogin(Tdm& dm) override {
        TFLogin login(dm);
        shoot(login, "login", {});
        dm.logIn(u"ANA"_s);
    }

    void showMain(Tdm& dm) override {
        TFPrincipal principal(dm);
        shoot(principal, "principal", {1024, 640});
        // The request types of the fee tab come with the reference tables.
        principal.miAtualizarTabelas->trigger();

        TFPedidos pedidos(pedidosInput(dm));
        between(*pedidos.pkData1, *pedidos.pkData2);
        pedidos.SbConsultar->click();
        shoot(pedidos, "pedidos", {1100, 520});
        pedidos.SbImportar->click();
        // The order with requirements is in execution already: it is fetched by its CERP.
        pedidos.edPesquisa->setText(kOrderWithRequirements);
        pedidos.SbConsultar->click();
        pedidos.SbImportar->click();

        TFConsulta consulta(consultaInput(dm));
        between(*consulta.pkData1, *consulta.pkData2);
        consulta.SbConsultar->click();
        shoot(consulta, "consulta", {1100, 560});

        const requirements::ContextoExigencias contexto = contextoExigencias(dm);
        requirements::SincronizarExigenciasDoPedido(contexto, kOrderWithRequirements);
        TFExigencias exigencias(contexto, kOrderWithRequirements);
        shoot(exigencias, "exigencias", {});

        TFParametros parametros(parametrosInput(dm));
        parametros.PC->setCurrentWidget(parametros.tbCustas);
        const int certidao = parametros.cbNatureza->findText(u"CERTIDÃO"_s);
        if (certidao >= 0) {
            parametros.cbNatureza->setCurrentIndex(certidao);
            emit parametros.cbNatureza->activated(certidao);
        }
        shoot(parametros, "parametros", {});
        parametros.reject();
    }

private:
    static void between(QDateEdit& from, QDateEdit& to) {
        from.setDate(kFrom);
        to.setDate(kTo);
    }

    void shoot(QWidget& window, const char* name, QSize size) {
        window.setWindowState(Qt::WindowNoState);
        if (size.isValid())
            window.resize(size);
        window.show();
        QApplication::processEvents();
        const QString file = QDir(output_).filePath(QString::fromLatin1(name) + u".png"_s);
        // A palette of 256 colours and the highest compression: small files for the repository.
        if (!window.grab()
                 .toImage()
                 .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                 .save(file, "PNG", 0))
            throw std::runtime_error("cannot write " + file.toStdString());
        QTextStream(stdout) << file << '\n';
        window.hide();
    }

    QString output_;
};

} // namespace

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    ui::applyStyle(application);
    ui::setUpApplication();
    if (argc != 3) {
        std::fputs("usage: sondrelia-screenshots DEMO_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString demo = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString output = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(output);
    // The program's folder is the demo's: Config.ini and the settings are read there.
    platform::setExecutableDir(demo);
    // A fixed moment (the demo's days), so that a window that did not change gives the same
    // picture again.
    platform::setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 0)); });
    // Questions (marking the central's statuses on import) are answered yes; messages are kept.
    platform::ScriptedInteraction interaction;
    interaction.answerQuestions({true, true, true, true, true, true, true, true});
    platform::ScopedInteraction seam(interaction);
    return ui::runGuarded([&] {
        Tdm dm(platform::InstallationSettings::load(platform::InstallationSettings::defaultPath()));
        Shots shots(output);
        dm.DataModuleCreate(shots);
        for (const QString& message : interaction.messageTexts())
            QTextStream(stderr) << "message: " << QString(message).replace(u'\r', u' ') << '\n';
        return 0;
    });
}
