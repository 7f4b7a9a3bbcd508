/*
 * Drives the mailing of a zipped database against a test SMTP server and checks both what the user
 * is told and what arrives. Tests enter either at EnviarBancoDados, which decides whether an
 * upload may run and hands the values to a callback, or at EnviarBanco, which makes the bundle,
 * mails it and reports its steps to a display. Those calling EnviarBanco directly disconnect from
 * the database first, a step that EnviarBancoDados otherwise takes care of. Messages are caught by
 * a scripted interaction, so no window opens for them.
 */
#include "smtp_fixture.h"

#include "db/local_schema.h"
#include "platform/scripted_interaction.h"
#include "support/bundle_reader.h"
#include "support/upload_database.h"
#include "support/windows/enviar_bd_window.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace supporttest {
namespace {

const QString kFailure = QStringLiteral("NÃO FOI POSSÍVEL ENVIAR O BANCO DE DADOS!\r\rERRO: ");

// Feeds the file to the hash as a device instead of loading it whole. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
QByteArray digest(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// What the upload window would show, recorded.
class RecordingDisplay : public support::UploadDisplay {
public:
    void setCaption(const QString& caption) override { captions << caption; }
    void setGaugeMaximum(qint64 value) override { maximum = value; }
    // Keeps the highest value apart from the last, because the gauge returns to 0 at the end and
    // the last value alone would not show that it ever filled.
    void setGaugeProgress(qint64 value) override {
        highest = std::max(highest, value);
        last = value;
    }
    QStringList captions;
    qint64 maximum = 0;
    qint64 highest = 0;
    // Starts at -1, so that a final 0 proves the gauge was really set back.
    qint64 last = -1;
};

class Upload : public ::testing::Test {
protected:
    // The "envio" folder for the bundle is made first, then the database file, and only then is
    // the connection opened to it.
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("envio")));
        db::createLocalDatabase(testkit::embeddedParams(database()));
        local.setParams(testkit::embeddedParams(database()));
        local.connect();
    }

    QString database() const { return dir.filePath(QStringLiteral("SONDRELIA.FDB")); }
    QString folder() const { return dir.filePath(QStringLiteral("envio")); }
    QString inFolder(const char* name) const {
        return QDir(folder()).filePath(QLatin1String(name));
    }

    support::UploadValues values() const {
        return {QStringLiteral("123"), QStringLiteral("CARTÓRIO DO 1º OFÍCIO"), database(),
                inFolder("SONDRELIA.ZIP"), QStringLiteral("KELVO SONDRELIA")};
    }

    testkit::TempDir dir;
    // Declared after dir and so destroyed before it: the connection is gone by the time the
    // temporary folder is removed.
    db::Connection local;
    platform::ScriptedInteraction ui;
    // Refers to ui, so it must be declared after it in order to be destroyed first.
    platform::ScopedInteraction seam{ui};
};

TEST_F(Upload, MenuEntryMailsTheBundledDatabaseThroughTheWindowAndLeavesNothing) {
    SmtpServer server(SmtpMode::StartTls);
    const auto settings = server.settings(folder());
    // A file that only bears the attachment's name must be neither sent nor deleted.
    QFile stray(inFolder("SONDRELIA.FB"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("outro arquivo");
    stray.close();

    // The callback takes the place of the menu's window and runs the real upload with the same
    // settings. It has finished when the call returns, so the server's mail can be checked
    // straight away; the result true means that the program is to end.
    const bool ends = support::EnviarBancoDados(local, QStringLiteral("123"),
                                                QStringLiteral("CARTÓRIO DO 1º OFÍCIO"), settings,
                                                [&settings](const support::UploadValues& v) {
                                                    support::TGeral::EnviarBancoDados(v, settings);
                                                });

    EXPECT_TRUE(ends);
    EXPECT_FALSE(local.connected());
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("BANCO DE DADOS ENVIADO COM SUCESSO!")});
    const auto messages = server.received();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject& mail = messages.first();
    // Sender and recipient are checked twice: here in the SMTP envelope, and below in the headers
    // that a reader sees.
    EXPECT_EQ(mail[u"mail_from"].toString(), QStringLiteral("envio@kelvo.example"));
    EXPECT_EQ(mail[u"rcpt_tos"].toArray().toVariantList(),
              QVariantList{QStringLiteral("suporte@kelvo.example")});
    EXPECT_EQ(mail[u"from"].toString(), QStringLiteral("envio@kelvo.example"));
    EXPECT_EQ(mail[u"to"].toString(), QStringLiteral("suporte@kelvo.example"));
    EXPECT_EQ(mail[u"subject"].toString(),
              QStringLiteral("Banco de Dados: 123 - CARTÓRIO DO 1º OFÍCIO"));
    EXPECT_EQ(mail[u"body"].toString().trimmed(), QStringLiteral("Enviado por KELVO SONDRELIA."));
    // The attachment ends in .FB although the bundle on disk is SONDRELIA.ZIP, which is why the
    // unrelated file above could be mistaken for it.
    EXPECT_EQ(mail[u"attachment"].toString(), QStringLiteral("SONDRELIA.FB"));

    // Unpacks what the server received and compares digests, so the database must have come
    // through bundling and mailing unchanged.
    testkit::TempDir unpacked;
    EXPECT_EQ(support::unpackBundle(server.attachmentPath(1), unpacked.path()),
              QStringList{QStringLiteral("SONDRELIA.FDB")});
    EXPECT_EQ(digest(QDir(unpacked.path()).filePath(QStringLiteral("SONDRELIA.FDB"))),
              digest(database()));
    // After a successful send the bundle is removed; a failed one keeps it, as the refused sends
    // below show.
    EXPECT_FALSE(QFileInfo::exists(inFolder("SONDRELIA.ZIP")));
    ASSERT_TRUE(stray.open(QIODevice::ReadOnly));
    EXPECT_EQ(stray.readAll(), QByteArray("outro arquivo"));
}

// A long office name with accents (and a character outside the basic plane) needs several encoded
// words: each within RFC 2047's 75 characters, each header line within 78, read back whole by a
// standard mail reader.
TEST_F(Upload, ALongOfficeNameIsFoldedIntoShortEncodedWords) {
    SmtpServer server(SmtpMode::StartTls);
    local.disconnect();
    support::UploadValues long_ = values();
    // U+1D4D0 takes two UTF-16 units and four bytes in UTF-8, so a split between encoded words in
    // the middle of it would spoil the text read back.
    long_.vServentia = QStringLiteral("CARTÓRIO DO 2º OFÍCIO DE NOTAS, PROTESTO DE LETRAS E "
                                      "TÍTULOS DA COMARCA DE SÃO JOÃO DE MERITI ") +
                       QString::fromUcs4(U"\U0001D4D0") + QStringLiteral(" ÇÃO");
    RecordingDisplay display;
    support::EnviarBanco(long_, server.settings(folder()), display);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("BANCO DE DADOS ENVIADO COM SUCESSO!")});

    const auto messages = server.received();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first()[u"subject"].toString(),
              QStringLiteral("Banco de Dados: 123 - ") + long_.vServentia);
    const QJsonArray lines = messages.first()[u"subject_lines"].toArray();
    // Makes sure that the subject was folded at all; a single line would leave the length checks
    // with little to prove.
    EXPECT_GT(lines.size(), 2);
    // Base64 never contains a question mark, so a match ends at its own "?=" and cannot run into
    // the next word. The captured length includes the markers, as the limit of 75 does.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?[^?]*\\?="));
    for (const auto& line : lines) {
        const QString text = line.toString();
        EXPECT_LE(text.size(), 78) << text.toStdString();
        for (auto match = word.globalMatch(text); match.hasNext();)
            EXPECT_LE(match.next().capturedLength(), 75) << text.toStdString();
    }
}

TEST_F(Upload, StepsShowInTheCaptionAndTheGaugeFollowsTheTransfer) {
    SmtpServer server(SmtpMode::StartTls);
    local.disconnect();
    RecordingDisplay display;
    support::EnviarBanco(values(), server.settings(folder()), display);

    EXPECT_EQ(display.captions,
              (QStringList{QStringLiteral("AGUARDE..."), QStringLiteral("ANEXANDO..."),
                           QStringLiteral("CONECTANDO..."), QStringLiteral("ENVIANDO..."),
                           QStringLiteral("FINALIZANDO...")}));
    // Base64 makes the bundle a third larger, but compression can shrink it far more, so only a
    // loose lower bound is checked: a database of 2,000,000 bytes needs a maximum above 20,000.
    EXPECT_GT(display.maximum, QFileInfo(database()).size() / 100); // the bundle, base64
    EXPECT_EQ(display.highest, display.maximum);
    EXPECT_EQ(display.last, 0); // back to zero at the end
    EXPECT_EQ(server.received().size(), 1);
}

TEST_F(Upload, RefusedSendsReportTheErrorKeepTheBundleAndSendNothing) {
    struct Case {
        const char* what;
        SmtpMode mode;
        QString password;
        QString sentence; // in Portuguese, before libcurl's own text
    } cases[] = {
        {"refused login", SmtpMode::StartTls, QStringLiteral("senha-errada"),
         QStringLiteral("O servidor de e-mail recusou o usuário ou a senha.")},
        {"server without STARTTLS", SmtpMode::NoStartTls, kMailPassword,
         QStringLiteral("O servidor de e-mail não oferece conexão protegida (TLS).")},
        {"connection dropped while sending", SmtpMode::DropOnData, kMailPassword,
         QStringLiteral("A conexão com o servidor de e-mail foi interrompida.")},
    };
    local.disconnect();
    // Taken once before the loop, to show after each failed send that the database itself was not
    // changed.
    const QByteArray before = digest(database());
    for (const auto& c : cases) {
        ui.clear();
        // A failed send keeps its bundle, so the previous one is removed; otherwise the check for
        // the file below could pass on an old bundle.
        QFile::remove(inFolder("SONDRELIA.ZIP"));
        // The mode is set when the server is made, so each case gets its own, and its settings
        // have to be asked for again.
        SmtpServer server(c.mode);
        auto settings = server.settings(folder());
        // Only the first case uses a wrong password. The others log in with the right one, so that
        // the server's mode alone causes the failure.
        settings.smtp.password = c.password;
        RecordingDisplay display;
        support::EnviarBanco(values(), settings, display);

        ASSERT_EQ(ui.messages().size(), 1) << c.what;
        EXPECT_TRUE(ui.messageTexts().first().startsWith(kFailure)) << c.what;
        const QString reason = ui.messageTexts().first().mid(kFailure.size());
        // What follows the fixed beginning must open with the Portuguese sentence; the technical
        // detail after it comes from libcurl and is not compared.
        EXPECT_TRUE(reason.startsWith(c.sentence + QStringLiteral("\r\rDetalhe técnico: ")))
            << c.what << ": " << reason.toStdString();
        EXPECT_EQ(display.captions.last(), QStringLiteral("ERRO...")) << c.what;
        EXPECT_TRUE(server.received().isEmpty()) << c.what;
        EXPECT_TRUE(QFileInfo::exists(inFolder("SONDRELIA.ZIP"))) << c.what;
        EXPECT_EQ(digest(database()), before) << c.what;
    }
}

TEST_F(Upload, MissingBundleFolderOrDatabaseIsReportedBeforeAnyMail) {
    SmtpServer server(SmtpMode::StartTls);
    local.disconnect();
    struct Case {
        const char* what;
        support::UploadValues values;
    } cases[] = {
        {"no bundle folder",
         {QStringLiteral("123"), QStringLiteral("X"), database(),
          dir.filePath(QStringLiteral("nada/SONDRELIA.ZIP")), QStringLiteral("KELVO SONDRELIA")}},
        {"no database",
         {QStringLiteral("123"), QStringLiteral("X"), dir.filePath(QStringLiteral("sumiu.fdb")),
          inFolder("SONDRELIA.ZIP"), QStringLiteral("KELVO SONDRELIA")}},
    };
    for (const auto& c : cases) {
        ui.clear();
        RecordingDisplay display;
        support::EnviarBanco(c.values, server.settings(folder()), display);
        ASSERT_EQ(ui.messages().size(), 1) << c.what;
        EXPECT_TRUE(ui.messageTexts().first().startsWith(kFailure)) << c.what;
        // In the second case the folder exists and only the database is missing, so this also
        // shows that no half-made bundle stays behind.
        EXPECT_FALSE(QFileInfo::exists(c.values.vZip)) << c.what;
    }
    // One server serves both cases, so a single check after the loop covers them.
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(Upload, DatabaseNotReadableOnThisComputerIsRefusedAndTheProgramGoesOn) {
    struct Case {
        const char* what;
        // The first case pairs a remote server name with a path that does exist here, so finding
        // the file is not enough to allow the upload. The second leaves the server empty and gives
        // a path that exists but is a folder.
        QString server;
        QString path;
    } cases[] = {
        {"on another server", QStringLiteral("servidor-do-cartorio"), database()},
        {"not a file here", QString(), dir.path()},
    };
    for (const auto& c : cases) {
        ui.clear();
        // Only constructed, not connected by the test: the refusal has to work without an open
        // connection.
        db::Connection elsewhere(
            db::ConnectionParams{c.server, c.path, 3050, QStringLiteral("SYSDBA"), {}, {}});
        // Counts calls of the callback; it must stay at 0, because a refusal comes before any
        // upload.
        int uploads = 0;
        EXPECT_FALSE(support::EnviarBancoDados(
            elsewhere, QStringLiteral("123"), {}, platform::InstallationSettings{},
            [&uploads](const support::UploadValues&) { ++uploads; }))
            << c.what;
        EXPECT_EQ(uploads, 0) << c.what;
        ASSERT_EQ(ui.messages().size(), 1) << c.what;
        EXPECT_TRUE(ui.messageTexts().first().startsWith(
            QStringLiteral("O BANCO DE DADOS SÓ PODE SER ENVIADO DO COMPUTADOR EM QUE ELE ESTÁ "
                           "GRAVADO.\r\rBANCO DE DADOS: ")))
            << c.what;
    }
}

class UploadOnServer : public testkit::ServerDatabaseTest {
protected:
    platform::ScriptedInteraction ui;
    platform::ScopedInteraction seam{ui};
};

TEST_F(UploadOnServer, AnotherWorkstationAttachedStopsItAloneItGoesOn) {
    const QString path = database().dir().filePath(QStringLiteral("SONDRELIA.FDB"));
    db::Connection local(testkit::serverParams(account(), path));
    db::createLocalDatabase(local.params());
    local.connect();
    platform::InstallationSettings settings;
    settings.bundleFolder = database().dir().path();
    int uploads = 0;
    support::UploadValues sent;
    // Copies the values, since the reference is only good during the call and they are checked
    // after it.
    const auto upload = [&](const support::UploadValues& v) {
        ++uploads;
        sent = v;
    };
    {
        // The second connection lives only in this block. Its destruction at the closing brace
        // detaches it, and the attempt after the block succeeds only because of that.
        db::Connection other(local.params());
        other.connect();
        EXPECT_FALSE(support::EnviarBancoDados(local, QStringLiteral("123"), {}, settings, upload));
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("O SISTEMA DEVE SER FECHADO NAS OUTRAS MÁQUINAS!")});
        EXPECT_EQ(uploads, 0);
        // After a refusal the program goes on, so its own connection must still be open.
        EXPECT_TRUE(local.connected());
    }
    ui.clear();
    EXPECT_TRUE(support::EnviarBancoDados(local, QStringLiteral("123"), QStringLiteral("X"),
                                          settings, upload));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(uploads, 1);
    EXPECT_FALSE(local.connected());
    // The source path is taken from the connection, and the bundle's path is the settings' folder
    // with SONDRELIA.ZIP added.
    EXPECT_EQ(sent.vOrigem, path);
    EXPECT_EQ(sent.vZip, QDir(database().dir().path()).filePath(QStringLiteral("SONDRELIA.ZIP")));
    EXPECT_EQ(sent.vSistema, QStringLiteral("KELVO SONDRELIA"));
    // The upload closed the connection, and Firebird can drop a database only through an open
    // attachment.
    local.connect();
    local.dropDatabase();
}

} // namespace
} // namespace supporttest
