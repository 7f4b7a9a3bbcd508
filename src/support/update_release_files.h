#pragma once
// The maker's side of a release, on files: signing an executable (the signature and the statement
// written beside it) and checking one the way the program does.

#include "support/update_release.h"

namespace support {

// Writes <executavel>.sig and <executavel>.versao beside the executable, with its file date as
// the build moment. Throws platform::Error.
Declaracao assinarExecutavel(const ChaveEd25519& chave, const QString& executavel,
                             const Versao& versao);

// Checks the executable against the signature and statement beside it; returns the statement or
// throws platform::Error with the reason.
Declaracao verificarExecutavel(const ChaveEd25519& chave, const QString& executavel);

// Reads a whole file; throws platform::Error naming it when it cannot.
QByteArray lerArquivo(const QString& caminho, qint64 limite);

} // namespace support
