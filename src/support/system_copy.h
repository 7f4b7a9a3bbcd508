#pragma once
// The copy tool: copies the running executable into a support folder (a support case filed by
// state, system, client and moment on the support share, or the local test folder), packs the
// copy with the installation's packer and may leave a note beside it.

#include "platform/installation_settings.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace support {

enum class CopyKind { Sos, Teste };

// What the copy window holds and what the clerk chose in it.
struct SystemCopyRequest {
    QString vUF;
    QString vSistema;
    QString vVersion;
    QString vAtualizacao;
    CopyKind tipo = CopyKind::Sos;
    QString cliente;  // may be empty
    QString mensagem; // the note; may be empty
};

// True when the client name can be one folder under the support root: no path separators,
// not "." or "..", none of the characters or device names Windows refuses.
bool clientNameAllowed(const QString& cliente);

// The target folder of the request at the moment, ending with a separator. Raises platform::Error
// when the client name is refused or the support root is not configured.
QString pastaDestino(const SystemCopyRequest& request,
                     const platform::InstallationSettings& settings, const QDateTime& moment);

// The copy's parameters: "Tipo", "ExeName", "Sistema", "Version", "Atualizacao", "Caminho".
QJsonObject parametrosCopia(const SystemCopyRequest& request, const QString& exeName,
                            const QString& caminho);

// Copies "ExeName" into "Caminho" (replacing), runs the packer on the copy as a process with its
// arguments, and warns when the copy is not there afterwards. A packer that fails leaves the
// plain copy.
void executarCopia(const QJsonObject& parametros, const QString& packerCommand);

// The whole tool: the folder, the note (once), the copy and the packing. False, with a warning,
// when the request is refused before anything is copied.
bool CopiarSistema(const SystemCopyRequest& request, const QString& exeName,
                   const platform::InstallationSettings& settings);

} // namespace support
