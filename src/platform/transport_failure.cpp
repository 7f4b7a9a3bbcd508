/*
 * Builds the Portuguese text for a failed transfer or an unwanted HTTP status. The curl code picks
 * the sentence, a certificate failure goes on to the verify result for a finer one, and the
 * technical detail follows after a break. Each peer is a constant set of phrases that already
 * carry article and preposition, so the same sentence patterns serve them all. A code without a
 * case of its own falls to a general sentence.
 */
#include "platform/transport_failure.h"

#include <openssl/x509_vfy.h>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

QString certificateSentence(const TransportPeer& peer, long verifyResult) {
    // peer.of brings its own preposition and article: with "da central" the text begins "O
    // certificado da central".
    const QString certificate = u"O certificado "_s + peer.of;
    switch (verifyResult) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return certificate + u" está vencido."_s;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return certificate + u" ainda não é válido."_s;
    // For the reader these five mean the same: the chain does not lead to a trusted authority,
    // whether an issuer is missing or a certificate signed itself.
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return certificate + u" não foi emitido por uma autoridade confiável."_s;
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
    case X509_V_ERR_HOSTNAME_MISMATCH:
        // The chain was sound (or, failing on the name first, the transport never recorded its
        // result): the name check refused it.
        return certificate + u" pertence a outro servidor."_s;
    // Other results, such as a revoked certificate, still name the certificate as the cause.
    default:
        return certificate + u" foi recusado."_s;
    }
}

QString sentence(const TransportPeer& peer, CURLcode code, long verifyResult) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return peer.subject + u" recusou a conexão."_s;
    // An unresolved proxy gets the same sentence as an unresolved server; the technical detail is
    // what tells them apart.
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return u"O endereço "_s + peer.of + u" não foi encontrado."_s;
    case CURLE_OPERATION_TIMEDOUT:
        return peer.subject + u" não respondeu a tempo."_s;
    // The code says only that verification failed; verifyResult says why.
    case CURLE_PEER_FAILED_VERIFICATION:
        return certificateSentence(peer, verifyResult);
    case CURLE_SSL_CACERT_BADFILE:
        return u"O arquivo das autoridades confiáveis não pôde ser lido."_s;
    case CURLE_SSL_CONNECT_ERROR:
        return u"Não foi possível estabelecer a conexão segura "_s + peer.with + u'.';
    case CURLE_USE_SSL_FAILED:
        return peer.subject + u" não oferece conexão protegida (TLS)."_s;
    case CURLE_LOGIN_DENIED:
        return peer.subject + u" recusou o usuário ou a senha."_s;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return u"O endereço "_s + peer.of + u" não é "_s + peer.scheme + u'.';
    case CURLE_URL_MALFORMAT:
        return u"O endereço "_s + peer.of + u" é inválido."_s;
    // In these four the exchange broke off before it was complete, so neither the address nor the
    // password is blamed.
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return u"A conexão "_s + peer.with + u" foi interrompida."_s;
    default:
        return u"Falha na comunicação "_s + peer.with + u'.';
    }
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference can be held.
const TransportPeer& centralPeer() {
    static const TransportPeer peer{u"A central"_s, u"da central"_s, u"com a central"_s,
                                    u"HTTPS"_s};
    return peer;
}

const TransportPeer& updateServerPeer() {
    static const TransportPeer peer{u"O servidor de atualização"_s, u"do servidor de atualização"_s,
                                    u"com o servidor de atualização"_s, u"FTPS"_s};
    return peer;
}

const TransportPeer& mailServerPeer() {
    static const TransportPeer peer{u"O servidor de e-mail"_s, u"do servidor de e-mail"_s,
                                    u"com o servidor de e-mail"_s, u"SMTP"_s};
    return peer;
}

QString technicalDetail(CURLcode code, const QString& detail) {
    // The transport's own text is preferred because it can describe this one failure;
    // curl_easy_strerror has a single fixed text per code.
    return u"Detalhe técnico: "_s +
           (detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail);
}

QString transportFailureText(const TransportPeer& peer, CURLcode code, long verifyResult,
                             const QString& detail) {
    return sentence(peer, code, verifyResult) + u"\r\r"_s + technicalDetail(code, detail);
}

QString httpStatusFailureText(const TransportPeer& peer, long status, const QString& statusText) {
    // The full stop sits here because the sentences below have none: "A central recusou o acesso
    // (HTTP 403)."
    const QString http = u" (HTTP %1)."_s.arg(status);
    QString said;
    // The tests run from specific to general: 401, 403 and 404 must come before the test for below
    // 500, which would take them too. Any status below 400 reads as a redirect, so a successful
    // one must not be passed in.
    if (status < 400)
        said = peer.subject + u" mandou a conexão para outro endereço, que o sistema não segue"_s;
    else if (status == 401 || status == 403)
        said = peer.subject + u" recusou o acesso"_s;
    else if (status == 404)
        said = u"O endereço "_s + peer.of + u" não existe no servidor"_s;
    else if (status < 500)
        said = peer.subject + u" recusou o pedido"_s;
    else
        said = peer.subject + u" está fora do ar ou em manutenção"_s;
    return said + http + u"\r\rDetalhe técnico: %1 (%2)"_s.arg(statusText).arg(status);
}

} // namespace platform
