/*
 * Tests the login from start-up's login hook through to the main window, using real widgets and
 * embedded databases. The fixture freezes the clock and stores one awkward password;
 * withLoginWindow then opens the window inside the hook, where the test acts on it. Start-up
 * carries on from there before start() returns. Checks inside the hook therefore see the open
 * window, while checks after it see whether the main window was reached and what was saved on the
 * workstation's row. A parameterised suite at the end covers database errors at "Ok".
 */
#include "app/app_environment.h"

#include "app/login.h"
#include "app/login_window.h"
#include "platform/clock.h"
#include "platform/stored_password.h"
#include "platform/support_code.h"
#include "testkit/window_input.h"
#include "ui/icon_colour.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace apptest {
namespace {

// Support codes are computed from the time, so a fixed instant lets a test work out the same code
// as the program.
const QDateTime kNow(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC);

class Login : public AppEnvironment {
protected:
    // The base SetUp must run first, because the update below needs the management database it
    // creates.
    void SetUp() override {
        AppEnvironment::SetUp();
        platform::setClock([] { return kNow; });
        // BRUNO's stored password carries a blank, which never reads back.
        onManagement(QStringLiteral("UPDATE USUARIOS SET SENHA = :S WHERE LOGIN = 'BRUNO'"),
                     {{QStringLiteral("S"), platform::shiftPassword(QStringLiteral("ab c"),
                                                                    settings().passwordOffset)}});
    }
    void TearDown() override {
        platform::setClock({});
        AppEnvironment::TearDown();
    }

    // Runs start-up and acts inside the login window.
    void withLoginWindow(const std::function<void(Tdm&, TFLogin&)>& act) {
        // The hook keeps only a reference to act. That holds because start() runs the hook before
        // this function returns; a later start() needs a hook of its own.
        windows.onLogin = [&act](Tdm& module) {
            TFLogin window(module);
            window.show();
            QApplication::setActiveWindow(&window);
            // Widgets get keyboard focus only in an active window, so the key and focus tests
            // depend on this wait. If it fails, the assertion leaves the lambda and act does not
            // run.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            act(module, window);
        };
        start();
    }

    // A column name cannot be an SQL parameter, so it is put into the text; pass fixed names only.
    // The value comes through a separate connection, so it shows what was committed, not what the
    // module holds in memory.
    QVariant workstation(const char* column) {
        return localValue(QStringLiteral("SELECT %1 FROM MAQUINAS WHERE NOME = 'ESTACAO-01'")
                              .arg(QString::fromLatin1(column)));
    }
};

TEST_F(Login, TheSecurityIconIsInColourOnlyWithTheHardenedPassword) {
    for (const bool hardened : {true, false}) {
        // Config.ini's HASH decides; the embedded databases take either password.
        writeConfig(QStringLiteral("[database]\nsondrelia=%1\ngerencial=%2\nhash=%3\n")
                        .arg(localPath(), managementPath(),
                             hardened ? QStringLiteral("S") : QStringLiteral("N")));
        data.reset();
        windows.onLogin = [hardened](Tdm& module) {
            TFLogin window(module);
            window.show();
            const QPixmap shown = window.ImInternalHash->pixmap();
            ASSERT_FALSE(shown.isNull()) << hardened;
            EXPECT_TRUE(window.ImInternalHash->isVisible());
            // One comparison covers both rounds: with the hardened password the saturation must be
            // above 0.5, without it 0.5 or less.
            EXPECT_EQ(glanceSaturation(QIcon(shown)) > 0.5, hardened) << hardened;
        };
        start();
    }
}

// CARLOS is missing because he is not enabled. With no login remembered for this workstation, the
// box starts at index -1, so nobody is preselected.
TEST_F(Login, ListsSupportLoginThenEnabledUsers) {
    withLoginWindow([](Tdm& module, TFLogin& window) {
        EXPECT_EQ(loginNames(module), (QStringList{QStringLiteral("KELVO"), QStringLiteral("ANA"),
                                                   QStringLiteral("BRUNO")}));
        EXPECT_EQ(window.cbLogin->count(), 3);
        EXPECT_EQ(window.cbLogin->currentIndex(), -1);
        EXPECT_FALSE(window.ckSalvar->isChecked());
    });
}

TEST_F(Login, AcceptsOnlyTheRightPasswordOfAnEnabledUser) {
    const QString code = platform::supportCode(kSupportSecret, kNow);
    // This is the code for 09:45, while the clock stands at 09:30. It must be refused, but two
    // codes can happen to be equal, so its case expects codeLater == code rather than a plain
    // false.
    const QString codeLater = platform::supportCode(kSupportSecret, kNow.addSecs(900));
    // BRUNO's two rows belong together: SetUp stores "ab c", the blank is lost on reading back,
    // and so "abc" is accepted while the password as first typed is refused.
    struct Case {
        QString login;
        QString password;
        bool accepted;
    } cases[] = {
        {QStringLiteral("ANA"), QStringLiteral("ana2026"), true},
        {QStringLiteral("ANA"), QStringLiteral("ana2027"), false},
        {QStringLiteral("ana"), QStringLiteral("ana2026"), false},       // exact, case-sensitive
        {QStringLiteral("CARLOS"), QStringLiteral("carlos2026"), false}, // not enabled
        {QStringLiteral("BRUNO"), QStringLiteral("ab c"), false},
        {QStringLiteral("BRUNO"), QStringLiteral("abc"), true},
        {QString(), QString(), false},
        {QStringLiteral("KELVO"), code, true},
        {QStringLiteral("KELVO"), codeLater, codeLater == code},
        {QStringLiteral("KELVO"), QString(), false},
    };
    // Calls the check directly, without pressing "Ok", so all the cases run in one start-up and no
    // warning box or closing window comes between them.
    withLoginWindow([&cases](Tdm& module, TFLogin&) {
        for (const auto& c : cases)
            EXPECT_EQ(loginAccepted(module, c.login, c.password), c.accepted)
                << c.login.toStdString() << " / " << c.password.toStdString();
    });
}

TEST_F(Login, SupportLoginRefusedWithoutASecret) {
    windows.onLogin = [](Tdm& module) {
        // The secret is emptied only inside the login hook, so start-up up to that point ran with
        // the usual settings and the refusal comes from the empty secret alone.
        const_cast<platform::InstallationSettings&>(module.settings()).supportSecret.clear();
        EXPECT_FALSE(loginAccepted(module, QStringLiteral("KELVO"), QStringLiteral("0000")));
    };
    start();
}

TEST_F(Login, WrongPasswordWarnsClearsAndStays) {
    withLoginWindow([this](Tdm& module, TFLogin& window) {
        window.cbLogin->setCurrentIndex(window.cbLogin->findText(QStringLiteral("ANA")));
        window.edSenha->setText(QStringLiteral("errada"));
        testkit::click(*window.btLogin);
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("SENHA INVÁLIDA!")});
        EXPECT_TRUE(window.edSenha->text().isEmpty());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(module.vLogin());
    });
    // The window was still open when the hook ended and nobody was logged in, so start-up must
    // stop without showing the main window.
    EXPECT_EQ(windows.mains, 0);
}

TEST_F(Login, RememberedLoginIsSelectedAndUntickedLoginForgetsIt) {
    onLocal(QStringLiteral(
        "INSERT INTO MAQUINAS (NOME, SALVAR, LOGIN) VALUES ('ESTACAO-01', 'S', 'ANA')"));
    withLoginWindow([](Tdm&, TFLogin& window) {
        EXPECT_TRUE(window.ckSalvar->isChecked());
        EXPECT_EQ(window.cbLogin->currentText(), QStringLiteral("ANA"));
        // The box starts ticked from the stored row. Unticking it before "Ok" must keep the row
        // but set SALVAR to 'N' and empty LOGIN, which the checks after start-up read back.
        window.ckSalvar->setChecked(false);
        window.edSenha->setText(QStringLiteral("ana2026"));
        testkit::click(*window.btLogin);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(windows.mains, 1);
    EXPECT_EQ(data->vUsuario(), QStringLiteral("ANA"));
    EXPECT_EQ(workstation("SALVAR").toString(), QStringLiteral("N"));
    EXPECT_TRUE(workstation("LOGIN").isNull());
}

// ZECA is not among the demo users, so the list has nothing to select, yet the tick stays as
// stored. Because it is still ticked, logging in as BRUNO replaces ZECA on the workstation's row.
TEST_F(Login, RememberedLoginThatNoLongerExistsLeavesNoSelection) {
    onLocal(QStringLiteral(
        "INSERT INTO MAQUINAS (NOME, SALVAR, LOGIN) VALUES ('ESTACAO-01', 'S', 'ZECA')"));
    withLoginWindow([](Tdm&, TFLogin& window) {
        EXPECT_TRUE(window.ckSalvar->isChecked());
        EXPECT_EQ(window.cbLogin->currentIndex(), -1);
        window.cbLogin->setCurrentIndex(window.cbLogin->findText(QStringLiteral("BRUNO")));
        window.edSenha->setText(QStringLiteral("abc"));
        testkit::click(*window.btLogin);
    });
    EXPECT_EQ(workstation("SALVAR").toString(), QStringLiteral("S"));
    EXPECT_EQ(workstation("LOGIN").toString(), QStringLiteral("BRUNO"));
}

// Walks the focus from login to password to "Ok" with Enter, then leaves with Escape. No password
// is typed, so an Enter that pressed "Ok" too early would show up as a warning or a changed focus.
TEST_F(Login, EnterMovesFocusAndEscapeCancels) {
    withLoginWindow([](Tdm& module, TFLogin& window) {
        window.cbLogin->setFocus();
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Return));
        EXPECT_TRUE(window.edSenha->hasFocus());
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Return));
        EXPECT_TRUE(window.btLogin->hasFocus());
        EXPECT_TRUE(window.isVisible()); // Enter in the password does not press "Ok"
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Escape));
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(module.vLogin());
    });
    EXPECT_EQ(windows.mains, 0);
}

// Uses Return for the refused attempt and keypad Enter for the accepted one, so both keys are
// tried on the button. The focus is set again before the second press, as the first attempt may
// have moved it.
TEST_F(Login, EnterOnTheFocusedOkPressesIt) {
    withLoginWindow([this](Tdm& module, TFLogin& window) {
        window.cbLogin->setCurrentIndex(window.cbLogin->findText(QStringLiteral("ANA")));
        window.edSenha->setText(QStringLiteral("errada"));
        window.btLogin->setFocus();
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Return));
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("SENHA INVÁLIDA!")});
        window.edSenha->setText(QStringLiteral("ana2026"));
        window.btLogin->setFocus();
        ASSERT_TRUE(testkit::pressKey(Qt::Key_Enter));
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(module.vLogin());
    });
    EXPECT_EQ(windows.mains, 1);
}

TEST_F(Login, AnOlderManagementDatabaseLeavesTheSupportLoginWithOneWarning) {
    // Without the SONDRELIA flag the management system predates this program.
    onManagement(QStringLiteral("ALTER TABLE USUARIOS DROP SONDRELIA"));
    withLoginWindow([this](Tdm& module, TFLogin& window) {
        // The warning comes while the window is being built, before the test has touched anything.
        // Only its start is compared, since the text after "ERRO: " comes from the database.
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_TRUE(ui.messageTexts().first().startsWith(
            QStringLiteral("NÃO FOI POSSÍVEL LER OS USUÁRIOS DO KELVO GERENCIAL!\r\rERRO: ")));
        EXPECT_EQ(window.cbLogin->count(), 1);
        EXPECT_EQ(window.cbLogin->itemText(0), QStringLiteral("KELVO"));
        window.cbLogin->setCurrentIndex(0);
        window.edSenha->setText(platform::supportCode(kSupportSecret, kNow));
        testkit::click(*window.btLogin);
        EXPECT_TRUE(module.vLogin());
    });
    EXPECT_EQ(windows.mains, 1);
}

// A database error at "Ok": one warning, and the program goes on.
class LoginOkFailure;
// One way for "Ok" to fail and what must follow. beforeStart changes the databases before start-up
// reads them, atOk acts with the login window already open; either may be empty and is then
// skipped. loggedIn decides three expectations: the module's login state, whether the window has
// closed, and whether the main window appears.
struct OkFailure {
    const char* name;
    std::function<void(LoginOkFailure&)> beforeStart;
    std::function<void(LoginOkFailure&, Tdm&)> atOk;
    const char* login;
    QString heading;
    bool loggedIn;
};

class LoginOkFailure : public Login, public ::testing::WithParamInterface<OkFailure> {};

TEST_P(LoginOkFailure, ShowsOneWarningAndTheRowsStayAsTheyWere) {
    const OkFailure& c = GetParam();
    onLocal(QStringLiteral(
        "INSERT INTO MAQUINAS (NOME, SALVAR, LOGIN) VALUES ('ESTACAO-01', 'S', 'ANA')"));
    if (c.beforeStart)
        c.beforeStart(*this);
    withLoginWindow([&](Tdm& module, TFLogin& window) {
        if (c.atOk)
            c.atOk(*this, module);
        window.cbLogin->setCurrentIndex(window.cbLogin->findText(QString::fromLatin1(c.login)));
        // The same password serves every case, because renaming ANA leaves her stored password as
        // it was.
        window.edSenha->setText(QStringLiteral("ana2026"));
        window.ckSalvar->setChecked(true);
        testkit::click(*window.btLogin);
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_TRUE(ui.messageTexts().first().startsWith(c.heading + QStringLiteral("\r\rERRO: ")))
            << ui.messageTexts().first().toStdString();
        EXPECT_EQ(module.vLogin(), c.loggedIn);
        EXPECT_EQ(window.isVisible(), !c.loggedIn);
    });
    EXPECT_EQ(windows.mains, c.loggedIn ? 1 : 0);
    // The row must still hold ANA, the value inserted above, whether the save failed or was not
    // reached. In the RowLocked case the other station still holds its lock here, so this reads
    // the last committed version.
    EXPECT_EQ(workstation("LOGIN").toString(), QStringLiteral("ANA"));
}

const QString kSaveFailure =
    QStringLiteral("NÃO FOI POSSÍVEL SALVAR AS INFORMAÇÕES DESTA ESTAÇÃO DE TRABALHO!");

// Only ManagementClosed keeps the user out, because the password cannot be checked without that
// database. The other cases fail after the password was accepted, while saving the workstation's
// row, so the login stands and the warning is all the user sees.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginOkFailure,
    ::testing::Values(
        OkFailure{"ManagementClosed",
                  {},
                  [](LoginOkFailure&, Tdm& module) { module.FDGerencial().disconnect(); },
                  "ANA",
                  QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR A SENHA!"),
                  false},
        OkFailure{"LocalClosed",
                  {},
                  [](LoginOkFailure&, Tdm& module) { module.FDCertidao().disconnect(); },
                  "ANA",
                  kSaveFailure,
                  true},
        OkFailure{"RowLocked",
                  {},
                  [](LoginOkFailure& test, Tdm&) {
                      // Firebird locks a row on any update, even one that writes the value it
                      // already has, so the module's own save then fails.
                      test.holdLocked(test.localPath(),
                                      QStringLiteral("UPDATE MAQUINAS SET SALVAR = 'S'"));
                  },
                  "ANA",
                  kSaveFailure,
                  true},
        OkFailure{"LoginTooLong",
                  [](LoginOkFailure& test) {
                      // The management system allows longer logins than the workstation keeps.
                      test.onManagement(
                          QStringLiteral("ALTER TABLE USUARIOS ALTER LOGIN TYPE VARCHAR(40)"));
                      // The new login has 26 characters and fits the column only once the
                      // statement above has widened it to 40. Both run before start-up, so the
                      // login list already offers the long name.
                      test.onManagement(
                          QStringLiteral("UPDATE USUARIOS SET LOGIN = 'ANA_DA_SILVA_PEREIRA_SOUZA' "
                                         "WHERE LOGIN = 'ANA'"));
                  },
                  {},
                  "ANA_DA_SILVA_PEREIRA_SOUZA",
                  kSaveFailure,
                  true}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace apptest
