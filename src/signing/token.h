#pragma once
// The office's certificate on a token or smart card (A3), reached through the card's PKCS#11
// module (an installation setting). The certificates are listed without the PIN; the PIN opens the
// key for one pass and is never kept.

#include "signing/signing_key.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace signing {

struct CertificadoToken {
    QString token; // the token's label
    int slot = 0;  // position of its slot in the module's list
    QByteArray id; // the certificate's identifier on the token
    CertificateInfo info;
    bool assinatura = false; // an end certificate whose key usage allows signing (no authority)
};

// Every certificate on every token the module sees. Throws platform::Error when the module cannot
// be loaded.
QList<CertificadoToken> listarCertificadosToken(const QString& modulePath);

// Logs in to the certificate's token with the PIN and gives its private key with the certificate.
// Throws platform::Error for a wrong PIN, a token no longer present, or a certificate without a
// key.
SigningKey abrirCertificadoToken(const QString& modulePath, const CertificadoToken& certificado,
                                 const QString& pin);

} // namespace signing
