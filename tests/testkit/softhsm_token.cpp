/*
 * Builds a software smart card for tests by writing a SoftHSM configuration, initialising tokens
 * with softhsm2-util and filling them with key pairs. SOFTHSM2_CONF ties the steps together: both
 * the tool and the module loaded into this process find the token folder through it, so it is set
 * before the first token is made. Keys go in through the tool and certificates through libp11, and
 * the shared identifier pairs them.
 */
#include "testkit/softhsm_token.h"

#include "platform/openssl_handles.h"
#include "signing/p11_handles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <libp11.h>
#include <openssl/pem.h>

namespace testkit {

namespace {

using namespace Qt::StringLiterals;

// A failed ASSERT returns from this function only: the test is marked failed, but the caller goes
// on to its next step. Merged channels put the tool's error output into the failure message.
void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStandardPaths::findExecutable(program), arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
}

// The certificate beside its key, with the same identifier: softhsm2-util imports keys only.
void storeCertificate(const QString& token, const QString& pin, const QString& certificateFile,
                      const QByteArray& id) {
    platform::Held<PKCS11_CTX> created(PKCS11_CTX_new());
    ASSERT_TRUE(created);
    ASSERT_EQ(PKCS11_CTX_load(created.get(), kSoftHsmModule.toLocal8Bit().constData()), 0);
    // Ownership passes to context only once the module is loaded; the early returns above leave it
    // with created.
    const signing::p11::LoadedContext context(created.release());
    PKCS11_SLOT* listed = nullptr;
    unsigned int count = 0;
    ASSERT_EQ(PKCS11_enumerate_slots(context.get(), &listed, &count), 0);
    const signing::p11::SlotList slotList(listed, {context.get(), count});
    PKCS11_SLOT* slot = nullptr;
    // Slots without a token are passed over, since they have no label to compare. The slot found
    // points into slotList, which must stay alive while it is used.
    for (unsigned int i = 0; i < count && slot == nullptr; ++i)
        if (slotList.get()[i].token && token == QString::fromUtf8(slotList.get()[i].token->label))
            slot = &slotList.get()[i];
    ASSERT_NE(slot, nullptr);
    // The 1 asks for a read-write session, which storing an object needs; the 0 in the login below
    // means the user, not the security officer.
    ASSERT_EQ(PKCS11_open_session(slot, 1), 0);
    ASSERT_EQ(PKCS11_login(slot, 0, pin.toLatin1().constData()), 0);
    FILE* pem = fopen(certificateFile.toLocal8Bit().constData(), "r");
    ASSERT_NE(pem, nullptr);
    const platform::Held<X509> cert(PEM_read_X509(pem, nullptr, nullptr, nullptr));
    fclose(pem);
    // The libp11 call takes pointers to non-const data, hence the local copies of identifier and
    // label. The label matches the one store() gives the key.
    QByteArray identifier = id;
    char label[] = "office";
    EXPECT_EQ(PKCS11_store_certificate(slot->token, cert.get(), label,
                                       reinterpret_cast<unsigned char*>(identifier.data()),
                                       static_cast<size_t>(identifier.size()), nullptr),
              0);
}

} // namespace

SoftHsmToken::SoftHsmToken(const QString& folder, const QString& label, const QString& pin)
    : label_(label), pin_(pin), config_(QDir(folder).filePath(u"softhsm2.conf"_s)) {
    const QString tokens = QDir(folder).filePath(u"tokens"_s);
    QDir().mkpath(tokens);
    QFile file(config_);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        (u"directories.tokendir = "_s + tokens + u"\nobjectstore.backend = file\n"_s).toUtf8());
    // Closing flushes the configuration to disk before softhsm2-util reads it.
    file.close();
    qputenv("SOFTHSM2_CONF", config_.toLocal8Bit());
    addToken(label_);
}

// With --free the tool picks an uninitialised slot itself, so this can be called repeatedly
// without tracking slot numbers.
void SoftHsmToken::addToken(const QString& label) {
    run(u"softhsm2-util"_s, {u"--init-token"_s, u"--free"_s, u"--label"_s, label, u"--pin"_s, pin_,
                             u"--so-pin"_s, u"87654321"_s});
}

// The variable is removed, not restored to an earlier value, so only one SoftHsmToken should live
// at a time; further tokens belong in addToken().
SoftHsmToken::~SoftHsmToken() {
    qunsetenv("SOFTHSM2_CONF");
}

void SoftHsmToken::store(const QString& keyFile, const QString& certificateFile,
                         const QString& idHex, const QString& token) {
    const QString label = token.isEmpty() ? label_ : token;
    run(u"softhsm2-util"_s, {u"--import"_s, keyFile, u"--token"_s, label, u"--label"_s, u"office"_s,
                             u"--id"_s, idHex, u"--pin"_s, pin_});
    // The tool takes the identifier as hexadecimal text, libp11 as raw bytes: "01" becomes the
    // single byte 1.
    storeCertificate(label, pin_, certificateFile, QByteArray::fromHex(idHex.toLatin1()));
}

} // namespace testkit
