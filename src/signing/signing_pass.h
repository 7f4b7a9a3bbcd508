#pragma once
// The two actions of the signing window, headless: the refresh of the three lists for a range of
// dates, and the signing pass over every shown pair (originals copied, the XML signed into the
// signed folder, and only once every signed file verifies, the sources removed from the work
// folder).
// Messages go through the interaction seam.

#include "signing/file_lists.h"
#include "signing/folders.h"
#include "signing/signing_key.h"

#include <QDate>

#include <functional>
#include <optional>

namespace signing {

// Lets the clerk choose the certificate for one pass: nothing when none was chosen. May throw
// db::Error.
using EscolhaCertificado = std::function<std::optional<SigningKey>()>;

struct Periodo {
    QDate inicio;
    QDate fim;
};

// Rebuilds the lists from their folders and shows the files of the period with their pairing
// marks; the XML list on its first row, the PDF list on that row's partner. A file that an
// interrupted pass left alone (leftovers.h) is removed first. False (after its
// warning) when the work folder cannot be listed; an outbox that cannot be listed is warned about
// and left empty.
bool Consultar(ListasAssinatura& listas, const PastasAssinatura& pastas, const Periodo& periodo);

// The signing pass over the shown pairs, then the refresh and the closing message. Nothing happens
// when no XML or no PDF is shown. True when the pass signed and moved every pair.
bool AssinarPares(ListasAssinatura& listas, const PastasAssinatura& pastas, const Periodo& periodo,
                  const EscolhaCertificado& escolher);

// Test seam: called with each signed file's path once it is written, before the pass verifies it
// (a test breaks a signature there); an empty function resets.
void setSignedFileHook(std::function<void(const QString&)> hook);

} // namespace signing
