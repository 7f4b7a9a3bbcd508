#pragma once
// The listing window's pre-send hook: the central's listing expects a differently declared
// envelope and array-typed strings, and the last request is kept for support.

#include <QByteArray>
#include <QString>

namespace central {

// The envelope start tag that the request writer produces.
QByteArray requestEnvelopeTag();

// Swaps the envelope start tag for one declaring SOAP-ENV, tem, wsof and arr, and every
// "string" for "arr:string", anywhere in the text.
QByteArray rewriteListingRequest(const QByteArray& request);

// The request with the text of its Password element masked.
QByteArray maskPassword(const QByteArray& request);

// TFPedidos.HTTPRIOBeforeExecute: rewrites the request, writes it (password masked) to
// "EnviarRequest.txt" in `folder`, replacing any earlier one, and returns what is to be sent.
QByteArray listingBeforeExecute(const QByteArray& request, const QString& folder);

} // namespace central
