#pragma once
// Fetching a release from the update server: the statement and the signature first, then the
// executable, checked as it arrives and written under the temporary name beside the running one.

#include "support/update_ftp.h"
#include "support/update_release.h"

#include <functional>

namespace support {

// Downloads `executavel` from the client's folder into the file `destino` (replacing one of that
// name) and returns its statement. Refuses, with the reason in a platform::Error, a release that is
// unsigned, signed with another key, not newer than `emUso`, named otherwise, or whose bytes do
// not match; on any refusal or failure `destino` is removed.
Declaracao baixarVersao(ClienteFtps& cliente, const QString& executavel, const QString& destino,
                        const ChaveEd25519& chave, const Versao& emUso,
                        const std::function<void(qint64)>& progresso);

} // namespace support
