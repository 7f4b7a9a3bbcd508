/*
 * Opens the main window the way the program does, by running a start against the databases of the
 * test folder, and checks what it shows and what its clicks change. withMainWindow hooks the step
 * of the start that would show the window, builds the window there and runs the body of the test
 * inside that step. A database change made before withMainWindow is therefore met by the start
 * itself, one made in the body only by a window that is already open. The scripted ui has to hold
 * its answers before the click that asks for them, and its messages are read back afterwards.
 */
#include "app/app_environment.h"

#include "app/principal_window.h"
#include "platform/clock.h"
#include "platform/marker_files.h"
#include "platform/support_code.h"
#include "platform/system_info.h"
#include "ui/icon_colour.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace apptest {
namespace {

// One instant serves both sides: the tests compute the support code from it and SetUp hands it to
// the program as its clock. With the real clock the two codes could differ.
const QDateTime kNow(QDate(2026, 12, 15), QTime(14, 0), Qt::UTC);

class MainWindow : public AppEnvironment {
protected:
    void SetUp() override {
        AppEnvironment::SetUp();
        // With this marker the start logs in as KELVO and skips the login window, so no test here
        // has to script a login to reach the main window. It has to be in place before start().
        setMarker(platform::kMarkerSupportLogin);
        platform::setClock([] { return kNow; });
    }
    void TearDown() override {
        // The clock is set for the whole process, so the fixed one is taken out before the next
        // test runs.
        platform::setClock({});
        AppEnvironment::TearDown();
    }

    // Runs act during the start, while the window is shown; window and module reference are good
    // only until act returns. The hook holds act by reference, so it is valid for this call alone,
    // and another start needs another call of withMainWindow.
    void withMainWindow(const std::function<void(Tdm&, TFPrincipal&)>& act) {
        windows.onMain = [&act](Tdm& module) {
            TFPrincipal window(module);
            window.show();
            act(module, window);
        };
        start();
        // A start that ended early would never have run act, and its checks would be missed
        // without a failure. The count must be 0 on entry, so a test that calls this more than
        // once sets it back first.
        ASSERT_EQ(windows.mains, 1);
    }

    // The name must be the object name of a label inside Barra; the result of the search is used
    // without a check.
    QString panelText(TFPrincipal& window, const char* name) {
        return window.Barra->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // Reads through a connection of its own, so it sees what the program has committed and not
    // what is still pending in the program's transaction. The query has no WHERE, so it suits
    // tests that keep a single office row, and it needs that row to exist.
    int storedCode() {
        db::Connection gerencial(db::ConnectionParams{
            {}, managementPath(), 3050, QStringLiteral("SYSDBA"), {}, QStringLiteral("ISO8859_1")});
        gerencial.connect();
        db::Transaction read(gerencial);
        return db::scalar(read, QStringLiteral("SELECT CODIGO FROM SERVENTIA"))->toInt();
    }
};

TEST_F(MainWindow, ShowsUserOfficeSystemsAndOfflineIcon) {
    withMainWindow([](Tdm&, TFPrincipal& window) {
        EXPECT_EQ(window.lbCodigo->text(), QStringLiteral("123"));
        EXPECT_TRUE(window.lbServentia->text().startsWith(QStringLiteral("CARTÓRIO")));
        ASSERT_EQ(window.lsSistemas->count(), 1);
        EXPECT_EQ(window.lsSistemas->item(0)->text(), QStringLiteral("GERENCIAL"));
        EXPECT_FALSE(window.ImOnline->isVisible()); // no check address configured
        EXPECT_TRUE(window.ImOffline->isVisible());
        // The state in words beside its mark, not only in a hint.
        QStringList words;
        // The search takes labels at any depth, hidden ones too, hence the filter. isVisible() is
        // true only while the window itself is shown, so these checks belong inside the body.
        for (const QLabel* label : window.ImOffline->findChildren<QLabel*>())
            if (label->isVisible())
                words << label->text();
        EXPECT_TRUE(words.contains(QStringLiteral("OFFLINE"))) << words.join(u'|').toStdString();
        EXPECT_EQ(window.ImOffline->toolTip(), QStringLiteral("COMPUTADOR OFFLINE"));
        // Every icon of the top band fills its 48 pixels, the Website one included.
        for (const QToolButton* button :
             {window.SbListarPedidos, window.SbConsultar, window.sbAssinar, window.sbWebsite,
              window.SbParametros, window.SbAtualizar})
            EXPECT_EQ(button->icon().actualSize(QSize(48, 48)), QSize(48, 48))
                << button->objectName().toStdString();
        EXPECT_FALSE(window.sbUpdate->isVisible());
        EXPECT_EQ(window.lbVersao->text(), QStringLiteral("Versão: 08.02"));
    });
    // Read after the window is gone, so it covers the start as well as the window: neither may
    // have shown a message.
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(MainWindow, ConnectedAndUnreachableSystemsShowGreenAndRedMarks) {
    // The path names a file that does not exist. The system must still be listed, marked as
    // unreachable, instead of being left out.
    onManagement(QStringLiteral("UPDATE PARAMETROS SET PATH_NOTAS = :P"),
                 {{QStringLiteral("P"), dir.filePath(QStringLiteral("SEM_NOTAS.FDB"))}});
    withMainWindow([](Tdm&, TFPrincipal& window) {
        QMap<QString, int> hues;
        for (int row = 0; row < window.lsSistemas->count(); ++row) {
            const QListWidgetItem& item = *window.lsSistemas->item(row);
            // A colour without saturation has hue -1 in Qt, which would pass the "below 15" check
            // for red further down. Asking for saturation first keeps a grey mark from counting as
            // red.
            EXPECT_GT(glanceSaturation(item.icon()), 0.5) << item.text().toStdString();
            hues.insert(item.text(), glanceColour(item.icon()).hsvHue());
        }
        // QMap returns its keys sorted, so this compares which systems are listed, not their order
        // in the window.
        ASSERT_EQ(hues.keys(), (QStringList{QStringLiteral("GERENCIAL"), QStringLiteral("NOTAS")}));
        EXPECT_TRUE(hues.value(QStringLiteral("GERENCIAL")) > 90 &&
                    hues.value(QStringLiteral("GERENCIAL")) < 150); // green
        EXPECT_LT(hues.value(QStringLiteral("NOTAS")), 15);         // red
    });
}

// The panel and the website follow separate rules, and the "X" row shows it: a value that is
// neither H nor P gets the HOMOLOGAÇÃO panel but the production address. Only "H" leads to the
// homologation site.
TEST_F(MainWindow, EnvironmentPanelAndWebsitePerAmbiente) {
    struct Case {
        const char* ambiente;
        const char* panel;
        bool homologationSite;
    } cases[] = {{"H", "HOMOLOGAÇÃO", true}, {"P", "PRODUÇÃO", false}, {"X", "HOMOLOGAÇÃO", false}};
    for (const auto& c : cases) {
        onLocal(QStringLiteral("UPDATE PARAMETROS SET AMBIENTE = '%1'")
                    .arg(QString::fromLatin1(c.ambiente)));
        // The module of the previous pass is dropped so that the next start reads the changed
        // AMBIENTE. The count goes back to 0 because withMainWindow expects exactly one main
        // window per pass; otherwise the second pass would count 2.
        data.reset();
        windows.mains = 0;
        withMainWindow([this, &c](Tdm& module, TFPrincipal& window) {
            EXPECT_EQ(panelText(window, "pnAmbiente"), QString::fromUtf8(c.panel)) << c.ambiente;
            EXPECT_EQ(panelText(window, "pnUsuario"), QStringLiteral("KELVO"));
            EXPECT_EQ(window.websiteAddress(), c.homologationSite
                                                   ? module.settings().websiteHomologation
                                                   : module.settings().websiteProduction)
                << c.ambiente;
        });
    }
}

TEST_F(MainWindow, CopyButtonShownByMarkerFile) {
    setMarker(platform::kMarkerCopyTool);
    withMainWindow([](Tdm&, TFPrincipal& window) {
        EXPECT_TRUE(window.sbUpdate->isVisible());
        EXPECT_TRUE(window.sbUpdate->isEnabled());
    });
}

TEST_F(MainWindow, SupportMenuClearsTheDatabaseAndEndsTheProgram) {
    // Both answers, the support password and the "yes" to the question, are queued before the
    // window opens.
    ui.answerPasswords({platform::supportCode(kSupportSecret, kNow)});
    ui.answerQuestions({true});
    withMainWindow([](Tdm&, TFPrincipal& window) {
        auto* enviar = window.findChild<QAction*>(QStringLiteral("MnEnviarBancoDados"));
        auto* limpar = window.findChild<QAction*>(QStringLiteral("MnLimparBancoDados"));
        ASSERT_TRUE(enviar && limpar);
        EXPECT_TRUE(enviar->isEnabled());
        EXPECT_TRUE(limpar->isEnabled());
        limpar->trigger();
        EXPECT_FALSE(window.isVisible()); // the program ends
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
    // The start adds a row for this workstation, so 0 shows that the clearing removed it. AMBIENTE
    // is read afterwards because PARAMETROS must still have its row, with the value H.
    EXPECT_EQ(localValue(QStringLiteral("SELECT COUNT(*) FROM MAQUINAS")).toInt(), 0);
    EXPECT_EQ(localValue(QStringLiteral("SELECT AMBIENTE FROM PARAMETROS")).toString(),
              QStringLiteral("H"));
}

// The wrong password is chosen so that it can never equal the code of the day: 9999, or 9998 when
// the code is 9999. The cases share one window and one database, so the only one that stores
// something comes last; placed earlier, " 0456" would leave 456 where the later rows expect 123.
// Spaces around the number and leading zeros are accepted, as "  0123 " is 123, while a space
// inside it is refused with a message.
TEST_F(MainWindow, OfficeCodeChangeNeedsTheSupportCode) {
    const QString code = platform::supportCode(kSupportSecret, kNow);
    struct Case {
        QString password;
        QStringList answers;
        QStringList messages;
        int stored;
    } cases[] = {
        {QStringLiteral("9999") == code ? QStringLiteral("9998") : QStringLiteral("9999"),
         {},
         {QStringLiteral("SENHA INVÁLIDA!")},
         123},
        {code, {}, {QStringLiteral("CÓDIGO INVÁLIDO!")}, 123},
        {code, {QStringLiteral("abc")}, {}, 123},
        {code,
         {QStringLiteral("12 34")},
         {QStringLiteral("'12 34' não é um valor inteiro válido")},
         123},
        {code, {QStringLiteral("  0123 ")}, {}, 123},
        {code, {QStringLiteral(" 0456")}, {}, 456},
    };
    withMainWindow([&](Tdm&, TFPrincipal& window) {
        for (const auto& c : cases) {
            // Messages pile up over the cases, so they are cleared before each one to let the
            // comparison see its own only.
            ui.clear();
            ui.answerPasswords({c.password});
            ui.answerTextInputs(c.answers);
            QTest::mouseDClick(window.lbCodigo, Qt::LeftButton);
            EXPECT_EQ(ui.messageTexts(), c.messages) << c.answers.join(u',').toStdString();
            EXPECT_EQ(storedCode(), c.stored) << c.answers.join(u',').toStdString();
            EXPECT_EQ(window.lbCodigo->text(), QString::number(c.stored));
        }
    });
}

// The missing file fails the connection, yet the layout check still runs and adds its own message,
// in this order. The second is compared by its beginning, since the error text follows it. Both
// arise during the start, so nothing may clear the ui before they are read.
TEST_F(MainWindow, TheRgiLayoutCheckRunsAlsoWhenTheRgiConnectionFailed) {
    onManagement(QStringLiteral("UPDATE PARAMETROS SET PATH_RGI = :P"),
                 {{QStringLiteral("P"), dir.filePath(QStringLiteral("SEM_RGI.FDB"))}});
    withMainWindow([this](Tdm& module, TFPrincipal&) {
        const QStringList messages = ui.messageTexts();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages.at(0),
                  QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O SISTEMA DE RGI!"));
        EXPECT_TRUE(messages.at(1).startsWith(
            QStringLiteral("Erro na Verificação da Existência do Generator: VERSAO\r\rMensagem: ")))
            << messages.at(1).toStdString();
        EXPECT_FALSE(module.vNewRgi());
    });
}

// An office code change that meets a database error: one warning, nothing stored, the window
// goes on.
struct CodeFailure {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    // Runs while the window is open, after a good start, so the failure strikes the code change
    // and not the start. It is called from outside the fixture class and can use only its public
    // members.
    std::function<void(MainWindow&, Tdm&)> arrange;
    QString answer;
    // Compared as a beginning, so the part worded by the database can be left out.
    QString message;
};

class OfficeCodeFailure : public MainWindow, public ::testing::WithParamInterface<CodeFailure> {};

const QString kCodeFailure =
    QStringLiteral("NÃO FOI POSSÍVEL ALTERAR O CÓDIGO DA SERVENTIA!\r\rERRO: ");

TEST_P(OfficeCodeFailure, ShowsOneWarningAndKeepsTheOffice) {
    const CodeFailure& c = GetParam();
    withMainWindow([&](Tdm& module, TFPrincipal& window) {
        c.arrange(*this, module);
        // Comes after arrange, so that the single message counted below is the one from the code
        // change.
        ui.clear();
        ui.answerPasswords({platform::supportCode(kSupportSecret, kNow)});
        ui.answerTextInputs({c.answer});
        QTest::mouseDClick(window.lbCodigo, Qt::LeftButton);
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_TRUE(ui.messageTexts().first().startsWith(c.message))
            << ui.messageTexts().first().toStdString();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.lbCodigo->text(), QStringLiteral("123"));
    });
}

// RowGone expects its complete text, since the program words that reason itself; the other cases
// stop after "ERRO: ".
INSTANTIATE_TEST_SUITE_P(
    Cases, OfficeCodeFailure,
    ::testing::Values(
        CodeFailure{"RowGone",
                    [](MainWindow& test, Tdm&) {
                        test.onManagement(QStringLiteral("DELETE FROM SERVENTIA"));
                    },
                    QStringLiteral("456"),
                    kCodeFailure + QStringLiteral("A SERVENTIA DE CÓDIGO 123 NÃO ESTÁ MAIS NO "
                                                  "KELVO GERENCIAL; NADA FOI ALTERADO.")},
        CodeFailure{"KeyClash",
                    [](MainWindow& test, Tdm&) {
                        // Added after the start, so the window still holds office 123 and the new
                        // code 456 meets a row that already has it.
                        test.onManagement(QStringLiteral(
                            "INSERT INTO SERVENTIA (CODIGO, DESCRICAO) VALUES (456, 'OUTRA')"));
                    },
                    QStringLiteral("456"), kCodeFailure},
        CodeFailure{"RowLocked",
                    [](MainWindow& test, Tdm&) {
                        // Another workstation holds the office's row locked.
                        test.holdLocked(
                            test.managementPath(),
                            QStringLiteral("UPDATE SERVENTIA SET RESPONSAVEL = 'X' WHERE "
                                           "CODIGO = 123"));
                    },
                    QStringLiteral("456"), kCodeFailure},
        CodeFailure{"ConnectionClosed",
                    [](MainWindow&, Tdm& module) { module.FDGerencial().disconnect(); },
                    QStringLiteral("456"), kCodeFailure}),
    [](const auto& test) { return std::string(test.param.name); });

// The second office is added after the start, so the window has 123 loaded. Going from 123 to 999
// makes 500 the lowest code; reading the first row again would show OUTRA SERVENTIA, so both the
// window and the module must follow the office by its new code.
TEST_F(MainWindow, OfficeCodeChangeKeepsTheOfficeAmongOthers) {
    withMainWindow([this](Tdm& module, TFPrincipal& window) {
        const QString office = window.lbServentia->text();
        ASSERT_TRUE(office.startsWith(QStringLiteral("CARTÓRIO")));
        // Another office's row comes first in code order once the code changes.
        onManagement(QStringLiteral(
            "INSERT INTO SERVENTIA (CODIGO, DESCRICAO) VALUES (500, 'OUTRA SERVENTIA')"));
        ui.answerPasswords({platform::supportCode(kSupportSecret, kNow)});
        ui.answerTextInputs({QStringLiteral("999")});
        QTest::mouseDClick(window.lbCodigo, Qt::LeftButton);
        EXPECT_TRUE(ui.messageTexts().isEmpty());
        EXPECT_EQ(window.lbCodigo->text(), QStringLiteral("999"));
        EXPECT_EQ(window.lbServentia->text(), office);
        EXPECT_EQ(module.office().code, QStringLiteral("999"));
    });
}

// The start goes through without an office row. No text answer is queued on purpose: had the
// window asked for a code, the outcome would be "CÓDIGO INVÁLIDO!", as in the case without answers
// above.
TEST_F(MainWindow, NoOfficeRowIsToldBeforeAskingForTheCode) {
    onManagement(QStringLiteral("DELETE FROM SERVENTIA"));
    withMainWindow([this](Tdm&, TFPrincipal& window) {
        ui.answerPasswords({platform::supportCode(kSupportSecret, kNow)});
        QTest::mouseDClick(window.lbCodigo, Qt::LeftButton);
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral(
                                         "NENHUMA SERVENTIA ESTÁ CADASTRADA NO KELVO GERENCIAL!")});
        EXPECT_TRUE(window.isVisible());
    });
}

// QDialog by itself turns Escape into a rejected result. Here it must end the program with
// Accepted, the same result as after clearing the database.
TEST_F(MainWindow, EscapeEndsTheProgram) {
    withMainWindow([](Tdm&, TFPrincipal& window) {
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
    });
}

TEST_F(MainWindow, UpdateButtonRefusesToRunFromANetworkShare) {
    withMainWindow([this](Tdm& module, TFPrincipal& window) {
        ASSERT_TRUE(window.SbAtualizar->isEnabled());
        // Set only after the start, which thus ran from the local folder; the click must look at
        // the folder anew. A path that begins with two slashes is a network share.
        platform::setExecutableDir(QStringLiteral("//servidor/sistemas"));
        ui.clear();
        window.SbAtualizar->click();
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("ESTA OPERAÇÃO DEVE SER "
                                             "EXECUTADA LOCALMENTE NO SERVIDOR!")});
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(module.estadoAtualizacao().vAtualizar);
    });
}

} // namespace
} // namespace apptest
