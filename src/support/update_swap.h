#pragma once
// The executable's names and the swap at the end of the run: the running executable is never
// overwritten; it is renamed to a dated backup, the new one takes its name and is started, and
// when a step fails the folder is put back as it was.

#include "support/update_state.h"

#include <QDateTime>
#include <QString>

namespace support {

struct NomesExecutavel {
    QString executavel; // the running program's own name ("Sondrelia.exe")
    QString temporario; // "SondreliaNewTemp.exe"
    // The backup of the replaced executable: "Sondrelia_" + "ddMMyyyy_hhmm" + ".exe".
    QString backup(const QDateTime& momento) const;
};

NomesExecutavel nomesDoExecutavel(const QString& executavel);

// When the update was accepted and downloaded: swaps the executables in `pasta` (ending with its
// separator) and starts the new one. A failure is reported in one warning and leaves the
// previous executable in place and no temporary file.
void TrocarExecutavel(const EstadoAtualizacao& estado, const QString& pasta,
                      const QDateTime& momento);

} // namespace support
