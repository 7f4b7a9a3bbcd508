/*
 * Turns a failed libcurl transfer into one line of text: a plain sentence chosen from the result
 * code, followed by the technical detail. When the code says that the peer's certificate was
 * refused, a second choice is made from the OpenSSL verification result. Both choices end in a
 * general sentence, so a code without a case of its own still gives a readable message.
 */
#include "central/transport_failure.h"

#include <openssl/x509_vfy.h>

namespace central {

using namespace Qt::StringLiterals;

namespace {

QString certificateSentence(long verifyResult) {
    switch (verifyResult) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return u"O certificado da central está vencido."_s;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return u"O certificado da central ainda não é válido."_s;
    // A missing issuer, a self-signed certificate and an unverifiable leaf all mean that no chain
    // led to a trusted authority, so they share one sentence.
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return u"O certificado da central não foi emitido por uma autoridade confiável."_s;
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
    case X509_V_ERR_HOSTNAME_MISMATCH:
        // The chain was sound (or, failing on the name first, the transport never recorded its
        // result): the name check refused it.
        return u"O certificado da central pertence a outro servidor."_s;
    default:
        return u"O certificado da central foi recusado."_s;
    }
}

QString sentence(CURLcode code, long verifyResult) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return u"A central recusou a conexão."_s;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return u"O endereço da central não foi encontrado."_s;
    case CURLE_OPERATION_TIMEDOUT:
        return u"A central não respondeu a tempo."_s;
    // The only code for which verifyResult is consulted; with the others its value has no effect
    // on the sentence.
    case CURLE_PEER_FAILED_VERIFICATION:
        return certificateSentence(verifyResult);
    case CURLE_SSL_CACERT_BADFILE:
        return u"O arquivo das autoridades confiáveis não pôde ser lido."_s;
    case CURLE_SSL_CONNECT_ERROR:
        return u"Não foi possível estabelecer a conexão segura com a central."_s;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return u"O endereço da central não é HTTPS."_s;
    case CURLE_URL_MALFORMAT:
        return u"O endereço da central é inválido."_s;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return u"A conexão com a central foi interrompida."_s;
    default:
        return u"Falha na comunicação com a central."_s;
    }
}

} // namespace

// An empty detail is replaced by libcurl's general text for the code. Both parts go in through a
// single arg call, so a "%1" inside the technical text is not taken for a placeholder.
QString transportFailureText(CURLcode code, long verifyResult, const QString& detail) {
    const QString technical =
        detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    return u"%1 Detalhe técnico: %2"_s.arg(sentence(code, verifyResult), technical);
}

} // namespace central
