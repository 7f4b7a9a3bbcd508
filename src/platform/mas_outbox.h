#pragma once
// The outbox of the central's transmission module (MAS), a share on the office's server. On
// Windows it is reached by its network path; on Linux the share is mounted and the installation
// settings name the folder where it is mounted.

#include <QString>

namespace platform {

// The outbox folder, ending with a separator: on Windows "\\" + server + path +
// "ModuloApoioServico\Caixa de Saída\"; elsewhere the mount folder + "ModuloApoioServico/Caixa de
// Saída/" (empty when no mount folder is set).
QString masOutbox(const QString& serverMas, const QString& pathMas, const QString& mountFolder);

} // namespace platform
