#include "support/update_flow.h"

#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/installation_folder.h"
#include "platform/network_share.h"
#include "support/update_download.h"
#include "support/update_swap.h"

#include <QFileInfo>

namespace support {

bool prepararAtualizacao(EstadoAtualizacao& estado, const QString& pasta, const QString& executavel,
                         const QString& pastaRemota) {
    TGeral::Processando(true, QStringLiteral("Processando..."));
    if (platform::onNetworkShare(pasta)) {
        TGeral::Processando(false);
        TGeral::Aviso(QStringLiteral("ESTA OPERAÇÃO DEVE SER EXECUTADA LOCALMENTE NO SERVIDOR!"));
        return false;
    }
    // The package manager owns the executable there: it, not the program, installs new versions.
    if (platform::packageManaged(pasta)) {
        TGeral::Processando(false);
        TGeral::Aviso(QString::fromUtf8(kAtualizacaoPeloPacote));
        return false;
    }
    const NomesExecutavel nomes = nomesDoExecutavel(executavel);
    estado.vDiretorio = pastaRemota;
    estado.vExecutavel = nomes.executavel;
    estado.vTemp = nomes.temporario;
    TGeral::Processando(false);
    return true;
}

Atualizacao::Atualizacao(EstadoAtualizacao& estado, const platform::UpdateServer& servidor,
                         Versao emUso, QString pasta)
    : estado_(estado), chavePublica_(servidor.publicKey), emUso_(std::move(emUso)),
      pasta_(std::move(pasta)), cliente_(servidor) {}

bool Atualizacao::iniciar() {
    TGeral::Processando(true, QStringLiteral("Aguarde..."));
    estado_.vAtualizar = false;
    try {
        ChaveEd25519::lerPublica(chavePublica_); // no update can be checked without it
        cliente_.desconectar();
        cliente_.conectar(estado_.vDiretorio);
        const QDateTime local = QFileInfo(pasta_ + estado_.vExecutavel).lastModified().toUTC();
        const QDateTime servidor = cliente_.consultar(estado_.vExecutavel).modificado;
        TGeral::Processando(false);
        // The server tells whole seconds.
        if (servidor.toSecsSinceEpoch() <= local.toSecsSinceEpoch()) {
            TGeral::Aviso(QStringLiteral("NENHUMA ATUALIZAÇÃO DISPONÍVEL!"));
            return false;
        }
        if (!TGeral::Pergunta(QStringLiteral("NOVA ATUALIZAÇÃO DISPONÍVEL!\r\rDESEJA ATUALIZAR "
                                             "AGORA")) ||
            !TGeral::Pergunta(QStringLiteral("O SISTEMA SERÁ REINICIADO!\r\rPOR FAVOR FECHE O "
                                             "SISTEMA EM TODAS AS MÁQUINAS!!\r\rATUALIZAR AGORA")))
            return false;
        estado_.vAtualizar = true;
        return true;
    } catch (const platform::Error& e) {
        TGeral::Processando(false);
        estado_.vAtualizar = false;
        TGeral::Aviso(QStringLiteral("ERRO: ") + e.text());
        return false;
    }
}

bool Atualizacao::baixar(const std::function<void(qint64)>& inicio,
                         const std::function<void(qint64)>& progresso) {
    try {
        inicio(cliente_.consultar(estado_.vExecutavel).tamanho);
        baixarVersao(cliente_, estado_.vExecutavel, pasta_ + estado_.vTemp,
                     ChaveEd25519::lerPublica(chavePublica_), emUso_, progresso);
        estado_.vDownload = true;
        return true;
    } catch (const platform::Error& e) {
        cliente_.desconectar();
        estado_.vDownload = false;
        TGeral::Aviso(QStringLiteral("ERRO: NÃO FOI POSSÍVEL ATUALIZAR O SISTEMA!\r\rMSG: ") +
                      e.text());
        return false;
    }
}

} // namespace support
