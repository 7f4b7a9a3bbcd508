#pragma once
// The self-update's steps as the update button and the update window run them, headless: the
// window only adds its timers, its label and its progress bar.

#include "platform/installation_settings.h"
#include "support/update_ftp.h"
#include "support/update_state.h"
#include "support/update_version.h"

#include <functional>

namespace support {

inline constexpr auto kAtualizacaoPeloPacote =
    "ESTE SISTEMA FOI INSTALADO PELO GERENCIADOR DE PACOTES DO COMPUTADOR (apt), QUE TAMBÉM O "
    "ATUALIZA.\r\rPEÇA AO RESPONSÁVEL PELA INFORMÁTICA QUE INSTALE A NOVA VERSÃO DO PACOTE "
    "sondrelia.";

// The update button: refuses (after its warning, returning false) when the program runs from a
// network share or from a folder of the package manager; otherwise sets the names of the update
// from the running executable's own name and the server folder.
bool prepararAtualizacao(EstadoAtualizacao& estado, const QString& pasta, const QString& executavel,
                         const QString& pastaRemota);

class Atualizacao {
public:
    // `pasta`: the running executable's folder, with its separator.
    Atualizacao(EstadoAtualizacao& estado, const platform::UpdateServer& servidor, Versao emUso,
                QString pasta);

    // The window's creation: connects, compares the server copy's date with the running
    // executable's and asks the two questions. True when the clerk accepted the update.
    bool iniciar();
    // The download: sizes the progress with `inicio`, fetches and checks the new executable
    // under the temporary name. False after the failure's warning.
    bool baixar(const std::function<void(qint64)>& inicio,
                const std::function<void(qint64)>& progresso);
    void desconectar() { cliente_.desconectar(); }

private:
    EstadoAtualizacao& estado_;
    const QString chavePublica_;
    const Versao emUso_;
    const QString pasta_;
    ClienteFtps cliente_;
};

} // namespace support
