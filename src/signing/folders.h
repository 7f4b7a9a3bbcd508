#pragma once
// The folders of the certificate files: the work folder where the register systems leave each
// certificate's XML and PDF, the originals and signed folders beside it, and the outbox of the
// central's transmission module (MAS).

#include <QString>

namespace signing {

struct PastasAssinatura {
    QString trabalho;  // the work folder, ending with a separator
    QString origem;    // copies of the originals
    QString assinados; // the signed XML files
    QString mas;       // the MAS outbox
    QString rotuloMas; // how the window names the outbox
};

// From the management parameters PATH_SONDRELIA, SERVER_MAS and PATH_MAS and, outside Windows, the
// folder where the MAS share is mounted.
PastasAssinatura pastasAssinatura(const QString& pathSondrelia, const QString& serverMas,
                                  const QString& pathMas, const QString& masMountFolder);

// Creates the originals and signed folders with every missing parent. Throws platform::Error.
void criarPastas(const PastasAssinatura& pastas);

} // namespace signing
