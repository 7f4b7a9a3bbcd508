/*
 * Drives the parameters window through the started application and checks both its controls and
 * what reaches the local and management databases. A test prepares the stored parameters, then
 * withWindow starts the application, logs a user in and runs the test's steps on the open window;
 * the stored values are mostly read back after the start has returned. The last test goes through
 * the main window instead, to see what it shows once the parameters window has closed. Tests that
 * start more than once reset the data module and the count of main windows before each pass.
 */
#include "app/app_environment.h"

#include "app/principal_window.h"
#include "app/window_inputs.h"
#include "central/addresses.h"
#include "platform/clock.h"
#include "platform/location.h"
#include "platform/marker_files.h"
#include "registers/windows/parametros_window.h"
#include "ui/case_name.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace apptest {
namespace {

// Lies under the reserved .example domain, so finding it again after a test shows that no other
// address was stored over it.
const QString kOldUrl = QStringLiteral("https://antigo.example/Service.svc?wsdl");

class ParametersWindow : public AppEnvironment {
protected:
    void SetUp() override {
        AppEnvironment::SetUp();
        setMarker(platform::kMarkerSupportLogin); // start-up logs in as the support user
        platform::setClock([] { return QDateTime(QDate(2026, 3, 8), QTime(10, 0), Qt::UTC); });
        // Production with RTD off is the starting point, so an 'H' or 'S' found later can only
        // come from a save.
        onLocal(QStringLiteral("UPDATE PARAMETROS SET AMBIENTE = 'P', URLWSDL = :U, RTD = 'N'"),
                {{QStringLiteral("U"), kOldUrl}});
        // The ids 7 and 9 differ from the list positions 0 and 1, so a test can tell whether an
        // entry carries its id or merely its index.
        for (const auto& [id, descricao] :
             {std::pair{7, "CERTIDÃO DE ÔNUS REAIS"}, std::pair{9, "CERTIDÃO DE PROTESTO"}})
            onLocal(
                QStringLiteral("INSERT INTO TIPO_PEDIDO (CD_DOMINIO, ID_TIPO_PEDIDO, "
                               "DESCRICAO) VALUES ('TP', :I, :D)"),
                {{QStringLiteral("I"), id}, {QStringLiteral("D"), QString::fromUtf8(descricao)}});
    }
    void TearDown() override {
        // The fixed clock would otherwise outlive the fixture and give its date to the tests that
        // follow.
        platform::setClock({});
        AppEnvironment::TearDown();
    }

    // Runs `act` on a shown window from inside start(). The closure captures `user` and `act` by
    // reference, so it may only run during this call. The window is local to it and is destroyed
    // when `act` returns, which means its controls must be examined inside `act`.
    void withWindow(const QString& user, const std::function<void(Tdm&, TFParametros&)>& act) {
        windows.onMain = [&](Tdm& module) {
            module.logIn(user);
            TFParametros window(parametrosInput(module));
            window.show();
            act(module, window);
        };
        start();
        // If the main step had not run, none of the expectations in `act` would have been checked
        // and the test would pass for nothing.
        ASSERT_EQ(windows.mains, 1);
    }

    // The column name is put into the statement's text, since SQL parameters can stand for values
    // only; pass a fixed name. Trimming keeps the padding of a fixed-width column out of the
    // comparison.
    QString local(const char* column) {
        return localValue(
                   QStringLiteral("SELECT %1 FROM PARAMETROS").arg(QLatin1StringView(column)))
            .toString()
            .trimmed();
    }

    // Qt emits activated() only when the user picks an entry, not when code sets the index, so the
    // signal is sent by hand for the window to react as to a real choice.
    static void choose(TFParametros& window, int index) {
        window.cbNatureza->setCurrentIndex(index);
        emit window.cbNatureza->activated(index);
    }

    // Reads the stored total, not the field: the decimal's text has a point, as in "14.48", where
    // the window shows "14,48".
    QString total(const char* descricao) {
        return localValue(QStringLiteral("SELECT TOTAL FROM TABELA_CUSTAS WHERE DESCRICAO = :D"),
                          {{QStringLiteral("D"), QString::fromUtf8(descricao)}})
            .value<db::Decimal>()
            .toString();
    }
};

TEST_F(ParametersWindow, OnlyTheSupportUserChangesTheRtdSwitchAndTheFolder) {
    for (const char* user : {"MARIA", "KELVO"}) {
        // Both resets give the second user a start of its own; a count carried over from the first
        // would fail the check for exactly one main window in withWindow.
        data.reset();
        windows.mains = 0;
        const bool kelvo = QLatin1StringView(user) == QLatin1StringView("KELVO");
        withWindow(QString::fromLatin1(user), [&](Tdm&, TFParametros& window) {
            EXPECT_EQ(window.PC->currentWidget(), window.tbConexoes);
            EXPECT_EQ(window.ckRTD->isEnabled(), kelvo) << user;
            EXPECT_EQ(window.edDiretorio->isEnabled(), kelvo) << user;
            EXPECT_TRUE(window.rbProducao->isEnabled());
            EXPECT_TRUE(window.rbHomologacao->isEnabled());
            EXPECT_TRUE(window.rbProducao->isChecked());
            EXPECT_TRUE(window.edURL->isReadOnly());
            for (auto* path : {window.edBDNotas, window.edBDRGI, window.edBDPROTESTO})
                EXPECT_FALSE(path->isEnabled());
            // The fee controls wait for a request type.
            EXPECT_FALSE(window.edEmolumentos->isEnabled());
            EXPECT_FALSE(window.btCalcular->isEnabled());
            EXPECT_EQ(window.cbNatureza->count(), 2);
            EXPECT_EQ(window.cbNatureza->itemData(1).toInt(), 9);
        });
    }
}

TEST_F(ParametersWindow, LeavingWithoutSalvarKeepsTheStoredValues) {
    for (const auto& leave :
         {std::function<void(TFParametros&)>([](TFParametros& w) { w.btCancelar->click(); }),
          std::function<void(TFParametros&)>(
              [](TFParametros& w) { QTest::keyClick(&w, Qt::Key_Escape); })}) {
        data.reset();
        windows.mains = 0;
        withWindow(QStringLiteral("KELVO"), [&](Tdm& module, TFParametros& window) {
            // Choosing the environment changes the address shown at once, but only in the form.
            // The stored values, read after the start, must still be the old ones.
            window.rbHomologacao->click();
            EXPECT_EQ(window.edURL->text(),
                      central::homologationWsdlAddress(module.centralSettings()));
            window.ckRTD->click();
            leave(window);
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_EQ(local("AMBIENTE"), QStringLiteral("P"));
        EXPECT_EQ(local("URLWSDL"), kOldUrl);
        EXPECT_EQ(local("RTD"), QStringLiteral("N"));
    }
}

TEST_F(ParametersWindow, SalvarStoresTheEnvironmentItsAddressTheSwitchAndTheFolder) {
    withWindow(QStringLiteral("KELVO"), [&](Tdm& module, TFParametros& window) {
        window.rbHomologacao->click();
        window.ckRTD->click();
        window.edDiretorio->clear();
        QTest::keyClicks(window.edDiretorio, QStringLiteral("/srv/certid"));
        // keyClicks works from key codes for single characters, so the accented letter is sent as
        // the text of an event without a particular key. The three steps together type
        // "/srv/certidões/".
        QTest::sendKeyEvent(QTest::Click, window.edDiretorio, Qt::Key_unknown, QStringLiteral("õ"),
                            Qt::NoModifier);
        QTest::keyClicks(window.edDiretorio, QStringLiteral("es/"));
        // Upper case where file names ignore case; elsewhere the folder keeps what was typed.
        const QString folder = platform::pathsIgnoreCase() ? QStringLiteral("/SRV/CERTIDÕES/")
                                                           : QStringLiteral("/srv/certidões/");
        EXPECT_EQ(window.edDiretorio->text(), folder);
        window.btSalvar->click();
        EXPECT_FALSE(window.isVisible());
        // The module has to answer with the new values as soon as they are saved, without a
        // restart. The folder goes to the management parameters, the environment to the local
        // ones.
        EXPECT_EQ(module.localParameter(QStringLiteral("AMBIENTE")), QStringLiteral("H"));
        EXPECT_EQ(module.managementParameter(QStringLiteral("PATH_SONDRELIA")), folder);
        EXPECT_EQ(local("URLWSDL"), central::homologationWsdlAddress(module.centralSettings()));
    });
    EXPECT_EQ(local("AMBIENTE"), QStringLiteral("H"));
    EXPECT_EQ(local("RTD"), QStringLiteral("S"));
}

TEST_F(ParametersWindow, FeeRowsAreCalculatedSummedAndStoredOnEveryWayOut) {
    withWindow(QStringLiteral("MARIA"), [&](Tdm&, TFParametros& window) {
        window.PC->setCurrentWidget(window.tbCustas);
        EXPECT_EQ(window.lbIss->text(), QStringLiteral("5,00%"));

        choose(window, 0); // a request type without a row gets one, with zeros, ready to edit
        EXPECT_TRUE(window.edEmolumentos->isEnabled());
        EXPECT_TRUE(window.btSomar->isEnabled());
        EXPECT_EQ(window.edTotal->text(), QStringLiteral("0,00"));
        // The ISS shows that amounts are cut, not rounded: 5% of 10,15 is 0,5075 and the field
        // gets 0,50. The emoluments and the three fees checked here make 13,28; the remaining 1,20
        // of the total comes from fee fields not checked one by one.
        window.edEmolumentos->setText(QStringLiteral("10,15"));
        window.btCalcular->click();
        EXPECT_EQ(window.edFetj->text(), QStringLiteral("2,03"));
        EXPECT_EQ(window.edFunarpen->text(), QStringLiteral("0,60"));
        EXPECT_EQ(window.edIss->text(), QStringLiteral("0,50"));
        EXPECT_EQ(window.edTotal->text(), QStringLiteral("14,48"));

        choose(window, 1); // the previous row is stored
        EXPECT_EQ(total("CERTIDÃO DE ÔNUS REAIS"), QStringLiteral("14.48"));
        // Summing keeps the fees as typed instead of deriving them from the emoluments: 1.000,00
        // plus 7,50 gives 1.007,50, the other fees of the new row being zero and the empty seal
        // adding nothing.
        window.edEmolumentos->setText(QStringLiteral("1.000,00"));
        window.edFetj->setText(QStringLiteral("7,5"));
        window.edValorSelo->clear();
        window.btSomar->click();
        EXPECT_EQ(window.edFetj->text(), QStringLiteral("7,50"));
        EXPECT_EQ(window.edTotal->text(), QStringLiteral("1.007,50"));
        // An empty seal is not made 0 before the row is stored: the database refuses it, the
        // window says so and stays open with the row in edit.
        window.btCancelar->click();
        EXPECT_TRUE(window.isVisible());
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_TRUE(ui.messageTexts().constFirst().contains(QStringLiteral("VALOR_SELO")))
            << ui.messageTexts().constFirst().toStdString();
        EXPECT_TRUE(window.edTotal->isEnabled());
        window.edValorSelo->setText(QStringLiteral("0"));
        window.btCancelar->click(); // the fee row is stored even so
        EXPECT_FALSE(window.isVisible());

        // The window is closed but still alive here, so it can look for the first type's row once
        // more; the count of 2 after the run shows that it added none.
        choose(window, 0); // found again, not created twice
    });
    EXPECT_EQ(total("CERTIDÃO DE PROTESTO"), QStringLiteral("1007.50"));
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM TABELA_CUSTAS")).toInt(), 2);
}

TEST_F(ParametersWindow, DatabaseLocationsAreShownAsStored) {
    const QString notas = QStringLiteral("servidor:/dados/Cartorio/Notas.fdb");
    onManagement(QStringLiteral("UPDATE PARAMETROS SET PATH_NOTAS = :P"),
                 {{QStringLiteral("P"), notas}});
    withWindow(QStringLiteral("MARIA"), [&](Tdm&, TFParametros& window) {
        // The location is folded to upper case only where file names ignore case; elsewhere its
        // mixed case must survive, as another spelling could name another file.
        EXPECT_EQ(window.edBDNotas->text(), platform::pathsIgnoreCase() ? notas.toUpper() : notas);
    });
}

TEST_F(ParametersWindow, AnEmptyRequestTypeListSaysToRefreshTheTables) {
    // The filled list has to come first: the deletion in the second pass is not undone within the
    // loop.
    for (const bool empty : {false, true}) {
        data.reset();
        windows.mains = 0;
        if (empty)
            onLocal(QStringLiteral("DELETE FROM TIPO_PEDIDO"));
        withWindow(QStringLiteral("MARIA"), [&](Tdm&, TFParametros& window) {
            window.PC->setCurrentWidget(window.tbCustas);
            EXPECT_EQ(window.cbNatureza->count(), empty ? 0 : 2);
            EXPECT_EQ(window.cbNatureza->placeholderText(), empty ? kSemNaturezas : QString());
        });
    }
    EXPECT_TRUE(kSemNaturezas.contains(QStringLiteral("Atualizar Tabelas")));
}

// What the clerk types into the emoluments field, and what the field keeps.
struct TypedAmount {
    // Names the test instance through CaseName.
    const char* name;
    const char* typed;
    const char* kept;
};

class EmolumentsField : public ParametersWindow,
                        public ::testing::WithParamInterface<TypedAmount> {};

TEST_P(EmolumentsField, KeepsOnlyANumber) {
    withWindow(QStringLiteral("MARIA"), [&](Tdm&, TFParametros& window) {
        window.PC->setCurrentWidget(window.tbCustas);
        choose(window, 0);
        // A newly created row fills the fields with zeros, and the typed text would be added to
        // them.
        window.edEmolumentos->clear();
        // Real key presses matter here, because Qt does not apply a line edit's validator to
        // setText. Refused characters drop out one by one and the rest stays: "12a,5x" leaves
        // "12,5", and "7,505" loses only its last digit.
        QTest::keyClicks(window.edEmolumentos, QString::fromUtf8(GetParam().typed));
        EXPECT_EQ(window.edEmolumentos->text(), QString::fromUtf8(GetParam().kept));
    });
}

INSTANTIATE_TEST_SUITE_P(Typed, EmolumentsField,
                         ::testing::Values(TypedAmount{"Amount", "1.234,56", "1.234,56"},
                                           TypedAmount{"LettersRefused", "12a,5x", "12,5"},
                                           TypedAmount{"OnlyLetters", "abc", ""},
                                           TypedAmount{"ThirdDecimalRefused", "7,505", "7,50"},
                                           TypedAmount{"Negative", "-3,5", "-3,5"}),
                         CaseName{});

TEST_F(ParametersWindow, TheMainWindowReconnectsAfterwardsAndOnlyItsButtonShowsTheEnvironment) {
    struct Case {
        const char* how;
        // The environment expected in the status bar after homologation was saved: opened from the
        // menu, the window leaves the old text there; opened from the button, it brings the new
        // one.
        const char* panel;
    } cases[] = {{"menu", "PRODUÇÃO"}, {"button", "HOMOLOGAÇÃO"}};
    for (const auto& c : cases) {
        data.reset();
        windows.mains = 0;
        // The previous pass saved 'H' and 'S', so both are put back for this one to start from
        // production without RTD.
        onLocal(QStringLiteral("UPDATE PARAMETROS SET AMBIENTE = 'P', RTD = 'N'"));
        windows.onMain = [&c](Tdm& module) {
            TFPrincipal main(module);
            main.show();
            // Inside the parameters window: homologation, the RTD switch on, "Salvar".
            QTimer::singleShot(0, [] {
                for (auto* widget : QApplication::topLevelWidgets())
                    if (auto* window = qobject_cast<TFParametros*>(widget)) {
                        window->rbHomologacao->click();
                        window->ckRTD->click();
                        window->btSalvar->click();
                    }
            });
            if (QLatin1StringView(c.how) == QLatin1StringView("menu"))
                main.Menu->findChild<QAction*>(QStringLiteral("MnParametros"))->trigger();
            else
                main.SbParametros->click();
            EXPECT_EQ(main.Barra->findChild<QLabel*>(QStringLiteral("pnAmbiente"))->text(),
                      QString::fromUtf8(c.panel))
                << c.how;
            QStringList systems;
            for (int row = 0; row < main.lsSistemas->count(); ++row)
                systems << main.lsSistemas->item(row)->text();
            // RTD was off at the start, so its entry proves that the systems were connected again
            // after the save. This holds for both ways of opening, unlike the panel's text.
            EXPECT_EQ(systems, (QStringList{QStringLiteral("GERENCIAL"), QStringLiteral("RTD")}))
                << c.how;
        };
        start();
        ASSERT_EQ(windows.mains, 1);
    }
}

} // namespace
} // namespace apptest
