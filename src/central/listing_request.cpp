/*
 * Adapts the envelope made by writeRequest to the listing's namespaces and keeps a masked copy of
 * it on disk. The rewriting works on text, not on parsed XML, so it depends on the exact bytes
 * writeRequest produces. listingBeforeExecute ties the steps together and returns the rewritten
 * request with the real password still in it.
 */
#include "central/listing_request.h"

#include "central/namespaces.h"
#include "platform/error.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace central {

using namespace Qt::StringLiterals;

namespace {

QByteArray declaration(const char* prefix, QLatin1StringView uri) {
    return QByteArray(" xmlns:") + prefix + "=\"" + QByteArray(uri.data(), uri.size()) + '"';
}

} // namespace

QByteArray requestEnvelopeTag() {
    return "<SOAP-ENV:Envelope" + declaration("SOAP-ENV", ns::soapEnvelope) +
           declaration("xsd", ns::xsd) + declaration("xsi", ns::xsi) + '>';
}

QByteArray rewriteListingRequest(const QByteArray& request) {
    const QByteArray listingTag = "<SOAP-ENV:Envelope" + declaration("SOAP-ENV", ns::soapEnvelope) +
                                  declaration("tem", ns::service) +
                                  declaration("wsof", ns::wsOficio) +
                                  declaration("arr", ns::serializationArrays) + '>';
    QByteArray text = request;
    // Without an exact match nothing is replaced, and the arr prefix used below would stay
    // undeclared.
    text.replace(requestEnvelopeTag(), listingTag);
    text.replace("string", "arr:string");
    return text;
}

QByteArray maskPassword(const QByteArray& request) {
    // A password "abc" becomes eight asterisks, as does one of another length, so the copy does
    // not show how long it was.
    static const QRegularExpression password(u"(<Password(?:\\s[^>]*)?>)[^<]*(</Password>)"_s);
    return QString::fromUtf8(request).replace(password, u"\\1********\\2"_s).toUtf8();
}

QByteArray listingBeforeExecute(const QByteArray& request, const QString& folder) {
    const QByteArray sent = rewriteListingRequest(request);
    QDir().mkpath(folder); // the clerk's own folder may not exist yet
    QSaveFile file(QDir(folder).filePath(u"EnviarRequest.txt"_s));
    // What was sent to the central is for the owner alone, even with the password masked.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(maskPassword(sent)) < 0 || !file.commit()) {
        // QSaveFile puts the file in place only at commit, so a failure leaves the previous copy,
        // and throwing keeps the request from being returned for sending.
        throw platform::Error(platform::ErrorKind::Files, u"Não foi possível gravar %1: %2"_s.arg(
                                                              file.fileName(), file.errorString()));
    }
    return sent;
}

} // namespace central
