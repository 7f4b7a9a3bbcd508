/*
 * Exercises the copying of an executable to a support share or a test folder, from the choice of
 * the folder through packing and the note to the window that starts it. The fixture gives the
 * tests a frozen clock, a temporary folder tree and a scripted user interface that records
 * messages and progress texts. Tests choose the packer command: gzexe really packs, while "true"
 * leaves the copy as it is so that it can be compared byte by byte. Target folders carry the local
 * time, so a test moves the clock when it needs a second folder.
 */
#include "platform/clock.h"
#include "platform/scripted_interaction.h"
#include "support/system_copy.h"
#include "support/windows/copiar_sistema_window.h"
#include "testkit/printers.h"
#include "testkit/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// 12:05:09 UTC is 09:05:09 in the zone set by SetUp, which is why the expected folders end in
// 15-12-2026_09-05-09.
const QDateTime kNow(QDate(2026, 12, 15), QTime(12, 5, 9), Qt::UTC);
const QString kNotFound = QStringLiteral(
    "Não foi possível efetuar cópia para o diretório de destino!\r\rRepita o processo...");

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A choice of the window and the folder it leads to.
struct FolderCase {
    const char* what;
    support::CopyKind kind;
    const char* cliente;
    QString folder;
};

// Everything a test writes lies below dir. The support share is only named here, not created, so
// tests can take its absence as proof that nothing was copied there.
class SystemCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the member at each call, so assigning to now moves the time for the
        // code under test.
        platform::setClock([this] { return now; });
        platform::setLocalZone(QTimeZone(-3 * 3600));
        // The executable copied: a small real program under the program's name.
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        // echo prints its arguments, which lets runs() tell whether a copy still works.
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/echo"), exe()));
        // The slash at the end matters: expected paths are built by appending "RJ/..." straight to
        // root().
        settings.supportShareRoot = dir.filePath(QStringLiteral("suporte")) + u'/';
        settings.copyTestFolder = dir.filePath(QStringLiteral("Teste"));
        settings.packerCommand = QStringLiteral("gzexe");
    }
    // The clock lambda holds this fixture's address, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override {
        platform::setClock({});
        platform::setLocalZone({});
    }

    QString exe() const { return dir.filePath(QStringLiteral("bin/sondrelia")); }
    QString root() const { return settings.supportShareRoot; }
    support::SystemCopyRequest request(support::CopyKind kind, const QString& cliente = {},
                                       const QString& mensagem = {}) const {
        return {QStringLiteral("RJ"),
                QStringLiteral("Sondrelia"),
                QStringLiteral("Versão: 08.02"),
                QStringLiteral("Atualização: 09/03/2026 - 14:00"),
                kind,
                cliente,
                mensagem};
    }
    // The packed copy still runs and says what it is told.
    static QString runs(const QString& program) {
        // The result is empty when the program cannot start or takes more than 60 seconds, and so
        // differs from the expected "ola".
        QProcess process;
        process.start(program, {QStringLiteral("ola")});
        if (!process.waitForFinished(60000))
            return {};
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QDateTime now = kNow;
    testkit::TempDir dir;
    platform::InstallationSettings settings;
    // Declared before seam, which is built from it, so that it is destroyed after seam.
    platform::ScriptedInteraction ui;
    platform::ScopedInteraction seam{ui};
};

// Only SOS with a real client name gets a folder per client and moment. A name of blanks counts as
// no name, and Teste leads to one fixed folder for the state whatever the client is.
TEST_F(SystemCopy, TargetFolderPerChoice) {
    const FolderCase cases[] = {
        {"SOS with a client", support::CopyKind::Sos, "CARTORIO X",
         root() + QStringLiteral("RJ/Sondrelia/CARTORIO X/15-12-2026_09-05-09/")},
        {"SOS without a client", support::CopyKind::Sos, "",
         root() + QStringLiteral("RJ/Sondrelia/")},
        {"SOS with blanks only", support::CopyKind::Sos, "  ",
         root() + QStringLiteral("RJ/Sondrelia/")},
        {"Teste ignores the client", support::CopyKind::Teste, "CARTORIO X",
         dir.filePath(QStringLiteral("Teste/RJ/"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            support::pastaDestino(request(c.kind, QString::fromUtf8(c.cliente)), settings, kNow),
            c.folder)
            << c.what;
}

// Comparing whole objects also catches a key too many, not just a missing or wrong one.
TEST_F(SystemCopy, ParametersTravelAsOneJsonObject) {
    const QJsonObject json =
        support::parametrosCopia(request(support::CopyKind::Teste), exe(), QStringLiteral("/x/"));
    EXPECT_EQ(json, (QJsonObject{{QStringLiteral("Tipo"), QStringLiteral("Teste")},
                                 {QStringLiteral("ExeName"), exe()},
                                 {QStringLiteral("Sistema"), QStringLiteral("Sondrelia")},
                                 {QStringLiteral("Version"), QStringLiteral("Versão: 08.02")},
                                 {QStringLiteral("Atualizacao"),
                                  QStringLiteral("Atualização: 09/03/2026 - 14:00")},
                                 {QStringLiteral("Caminho"), QStringLiteral("/x/")}}));
}

TEST_F(SystemCopy, SosWithClientCopiesPacksAndWritesTheNoteOnce) {
    const auto sos = request(support::CopyKind::Sos, QStringLiteral("CARTORIO X"),
                             QStringLiteral("Erro ao importar o pedido 42"));
    ASSERT_TRUE(support::CopiarSistema(sos, exe(), settings));
    // One second later the folder name ends in 09-05-10 instead of 09-05-09, so the second copy
    // gets its own folder and its own note.
    now = kNow.addSecs(1);
    ASSERT_TRUE(support::CopiarSistema(
        request(support::CopyKind::Sos, QStringLiteral("CARTORIO X"), QStringLiteral("outra")),
        exe(), settings));

    const QString first = root() + QStringLiteral("RJ/Sondrelia/CARTORIO X/15-12-2026_09-05-09/");
    const QString second = root() + QStringLiteral("RJ/Sondrelia/CARTORIO X/15-12-2026_09-05-10/");
    for (const QString& folder : {first, second}) {
        const QString copy = folder + QStringLiteral("sondrelia");
        ASSERT_TRUE(QFileInfo::exists(copy)) << folder.toStdString();
        // gzexe turns the program into a shell script that unpacks and runs it, so the bytes must
        // differ, the first line must name the shell and the output must stay the same.
        EXPECT_NE(readAll(copy), readAll(exe())) << "not packed";
        EXPECT_TRUE(readAll(copy).startsWith("#!/bin/sh")) << "not packed by gzexe";
        EXPECT_EQ(runs(copy), QStringLiteral("ola"));
    }
    // The note ends in a carriage return and line feed, added to the text that was passed in.
    EXPECT_EQ(readAll(first + QStringLiteral("Leia Me.txt")),
              QByteArray("Erro ao importar o pedido 42\r\n"));
    EXPECT_EQ(readAll(second + QStringLiteral("Leia Me.txt")), QByteArray("outra\r\n"));
    // Two copies ran, each showing the copying text and then the packing text; the progress
    // display must be gone at the end.
    EXPECT_EQ(ui.processingTexts(),
              (QStringList{QStringLiteral("Copiando..."), QStringLiteral("Upx..."),
                           QStringLiteral("Copiando..."), QStringLiteral("Upx...")}));
    EXPECT_FALSE(ui.processingVisible());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(SystemCopy, NoteIsWrittenOnceAndOnlyForSosWithAClient) {
    const FolderCase cases[] = {
        {"SOS without a client", support::CopyKind::Sos, "",
         root() + QStringLiteral("RJ/Sondrelia/")},
        {"Teste", support::CopyKind::Teste, "CARTORIO X",
         dir.filePath(QStringLiteral("Teste/RJ/"))},
    };
    // This command succeeds without touching the file, so the copy must equal the source exactly.
    settings.packerCommand = QStringLiteral("true");
    for (const auto& c : cases) {
        ASSERT_TRUE(support::CopiarSistema(
            request(c.kind, QString::fromUtf8(c.cliente), QStringLiteral("nota")), exe(), settings))
            << c.what;
        EXPECT_EQ(readAll(c.folder + QStringLiteral("sondrelia")), readAll(exe())) << c.what;
        EXPECT_FALSE(QFileInfo::exists(c.folder + QStringLiteral("Leia Me.txt"))) << c.what;
    }
    // An existing note is kept: the same client and moment twice.
    const auto sos = [this](const char* note) {
        // The clock stands still here, so both calls lead to the same folder and the second one
        // finds the note of the first.
        return request(support::CopyKind::Sos, QStringLiteral("C"), QString::fromUtf8(note));
    };
    ASSERT_TRUE(support::CopiarSistema(sos("primeira"), exe(), settings));
    ASSERT_TRUE(support::CopiarSistema(sos("segunda"), exe(), settings));
    EXPECT_EQ(readAll(root() + QStringLiteral("RJ/Sondrelia/C/15-12-2026_09-05-09/Leia Me.txt")),
              QByteArray("primeira\r\n"));
}

// The refused names cover path separators and parent folders, characters Windows forbids, a dot at
// the end and reserved device names, also with an extension, a blank or a superscript digit. The
// accepted ones sit just beside these rules: COM10 and CONSOLE merely begin like a device name,
// and "..X" does not end in a dot.
TEST_F(SystemCopy, HostileClientNamesAreRefusedBeforeAnythingIsWritten) {
    for (const char* cliente :
         {"..",          ".",        "../../etc", "A/B",  "A\\B",  "C:",       "X*",
          "NUL",         "com1.txt", "FIM.",      "a\nb", "\"q\"", "a|b",      "CONIN$",
          "conout$.log", "COM¹",     "com².txt",  "LPT³", "LPT0",  "NUL .txt", "AUX"}) {
        // Drops the message of the previous name, so that the count of one below belongs to this
        // name alone.
        ui.clear();
        EXPECT_FALSE(support::CopiarSistema(
            request(support::CopyKind::Sos, QString::fromUtf8(cliente)), exe(), settings))
            << cliente;
        ASSERT_EQ(ui.messages().size(), 1) << cliente;
        EXPECT_TRUE(ui.messageTexts().first().startsWith(QStringLiteral("NOME DE CLIENTE "
                                                                        "INVÁLIDO")))
            << cliente;
    }
    // SetUp does not create the share, so even an empty folder left by a refused name would show
    // here. The next check covers "../../etc" climbing out of the share.
    EXPECT_FALSE(QFileInfo::exists(root()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("etc"))));
    for (const char* fine :
         {"CARTÓRIO DO 2º OFÍCIO", "A.B", "..X", "COM10", "CONINS", "LPT¹0", "CONSOLE", "COM¹ A"})
        EXPECT_TRUE(support::clientNameAllowed(QString::fromUtf8(fine))) << fine;
}

// A packer that fails or does not exist is no error for the user: the call returns true, the
// unpacked copy stays and no message appears.
TEST_F(SystemCopy, FailingPackerLeavesThePlainCopyAndAMissingCopyIsReported) {
    struct Case {
        const char* what;
        QString packer;
    } cases[] = {{"packer fails", QStringLiteral("false")},
                 {"packer missing", QStringLiteral("/nao/existe/upx --best")}};
    for (const auto& c : cases) {
        settings.packerCommand = c.packer;
        ui.clear();
        ASSERT_TRUE(support::CopiarSistema(request(support::CopyKind::Teste), exe(), settings));
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Teste/RJ/sondrelia"))), readAll(exe()))
            << c.what;
        EXPECT_TRUE(ui.messages().isEmpty()) << c.what;
    }
    // A share that cannot be written: the copy is not there afterwards.
    QFile blocker(dir.filePath(QStringLiteral("arquivo")));
    // A plain file now stands where the test folder should be, so no folder can be made below it.
    // The call still returns true; the failure shows only in the message.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    settings.copyTestFolder = dir.filePath(QStringLiteral("arquivo"));
    ASSERT_TRUE(support::CopiarSistema(request(support::CopyKind::Teste), exe(), settings));
    EXPECT_EQ(ui.messageTexts(), QStringList{kNotFound});
}

TEST_F(SystemCopy, WindowKeysAndChoices) {
    settings.packerCommand = QStringLiteral("true");
    TFCopiarSistema window(settings, QStringLiteral("RJ"), QStringLiteral("Sondrelia"),
                           QStringLiteral("v"), QStringLiteral("a"), exe());
    window.show();
    // Keyboard focus is checked further down, so the window must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.rbSOS->isChecked());
    EXPECT_TRUE(window.edCliente->isEnabled());
    // Teste needs neither client nor note, so both fields are switched off; going back to SOS
    // enables the client field and puts the cursor there.
    window.rbTeste->click();
    EXPECT_FALSE(window.edCliente->isEnabled());
    EXPECT_FALSE(window.mmMensagem->isEnabled());
    window.rbSOS->click();
    EXPECT_TRUE(window.edCliente->isEnabled());
    EXPECT_TRUE(window.edCliente->hasFocus());

    QTest::keyClicks(window.edCliente, QStringLiteral("cartorio x"));
    // Lower-case typing arrives in capitals, and the folder name checked at the end relies on
    // that.
    EXPECT_EQ(window.edCliente->text(), QStringLiteral("CARTORIO X"));
    QTest::keyClick(window.edCliente, Qt::Key_Return);
    EXPECT_TRUE(window.mmMensagem->hasFocus());
    QTest::keyClicks(window.mmMensagem, QStringLiteral("nota"));
    QTest::keyClick(window.mmMensagem, Qt::Key_Insert); // presses "Upx!"

    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The path combines the typed client with the fixture's clock, showing that the window passed
    // its fields on to the copy.
    EXPECT_TRUE(QFileInfo::exists(
        root() + QStringLiteral("RJ/Sondrelia/CARTORIO X/15-12-2026_09-05-09/sondrelia")));
}

TEST_F(SystemCopy, EscapeClosesTheWindowWithoutCopying) {
    TFCopiarSistema window(settings, QStringLiteral("RJ"), QStringLiteral("Sondrelia"),
                           QStringLiteral("v"), QStringLiteral("a"), exe());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    // The share folder does not exist before the test, so its absence shows that closing started
    // no copy.
    EXPECT_FALSE(QFileInfo::exists(root()));
}

} // namespace
