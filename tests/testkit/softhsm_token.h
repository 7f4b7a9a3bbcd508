#pragma once
// A SoftHSM2 token standing in for the office's smart card: its own configuration and token folder
// in a test's folder, one token initialised with a PIN, and key pairs with their certificates
// stored under one identifier each, as a card issuer stores them. SOFTHSM2_CONF is set for this
// process (programs it starts inherit it) while the token lives.

#include <QByteArray>
#include <QString>

namespace testkit {

inline const QString kSoftHsmModule = QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");

class SoftHsmToken {
public:
    // Initialises the token `label` with the PIN in `folder` (which must exist). Test assertions
    // report a failure.
    SoftHsmToken(const QString& folder, const QString& label, const QString& pin);
    ~SoftHsmToken();
    SoftHsmToken(const SoftHsmToken&) = delete;
    SoftHsmToken& operator=(const SoftHsmToken&) = delete;

    // Initialises one more token, with the same PIN, beside the first.
    void addToken(const QString& label);
    // Stores the private key (PEM) and its certificate (PEM) under the identifier (one byte here,
    // written in hexadecimal as token tools show it, "01"), in the token named (the first one when
    // none is).
    void store(const QString& keyFile, const QString& certificateFile, const QString& idHex,
               const QString& token = {});

    // The configuration file to hand to programs started with an environment of their own.
    QString configFile() const { return config_; }

private:
    QString label_;
    QString pin_;
    QString config_;
};

} // namespace testkit
