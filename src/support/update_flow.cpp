/*
 * Refuses or allows the self-update, compares the server file's time with the local one, asks the
 * clerk and fetches the new executable under a temporary name. prepararAtualizacao fills the
 * shared EstadoAtualizacao with the folder and names that iniciar and baixar later read, so it has
 * to return true first. iniciar leaves the connection open for baixar; both show a platform::Error
 * themselves and return false. vAtualizar and vDownload record how far the update got.
 */
#include "support/update_flow.h"

#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/installation_folder.h"
#include "platform/network_share.h"
#include "platform/processing_shown.h"
#include "support/update_download.h"
#include "support/update_swap.h"

#include <QFileInfo>

namespace support {

bool prepararAtualizacao(EstadoAtualizacao& estado, const QString& pasta, const QString& executavel,
                         const QString& pastaRemota) {
    const platform::ProcessingShown processing(QStringLiteral("Processando..."));
    if (platform::onNetworkShare(pasta)) {
        platform::TGeral::Aviso(
            QStringLiteral("ESTA OPERAÇÃO DEVE SER EXECUTADA LOCALMENTE NO SERVIDOR!"));
        return false;
    }
    // The package manager owns the executable there: it, not the program, installs new versions.
    if (platform::packageManaged(pasta)) {
        platform::TGeral::Aviso(QString::fromUtf8(kAtualizacaoPeloPacote));
        return false;
    }
    // The names are stored only after both refusals, so a refused call leaves `estado` as it was.
    const NomesExecutavel nomes = nomesDoExecutavel(executavel);
    estado.vDiretorio = pastaRemota;
    estado.vExecutavel = nomes.executavel;
    estado.vTemp = nomes.temporario;
    return true;
}

Atualizacao::Atualizacao(EstadoAtualizacao& estado, const platform::UpdateServer& servidor,
                         Versao emUso, QString pasta)
    : estado_(estado), chavePublica_(servidor.publicKey), emUso_(std::move(emUso)),
      pasta_(std::move(pasta)), cliente_(servidor) {}

bool Atualizacao::iniciar() {
    estado_.vAtualizar = false;
    QDateTime local;
    QDateTime servidor;
    try {
        const platform::ProcessingShown processing(QStringLiteral("Aguarde..."));
        // Parsed only so that a bad key throws before connecting; the result is dropped and baixar
        // parses the text again.
        ChaveEd25519::lerPublica(chavePublica_); // no update can be checked without it
        cliente_.desconectar();
        cliente_.conectar(estado_.vDiretorio);
        local = QFileInfo(pasta_ + estado_.vExecutavel).lastModified().toUTC();
        servidor = cliente_.consultar(estado_.vExecutavel).modificado;
    } catch (const platform::Error& e) {
        platform::avisarErro({}, e);
        return false;
    }
    // The server tells whole seconds.
    if (servidor.toSecsSinceEpoch() <= local.toSecsSinceEpoch()) {
        // Equal seconds count as no update: server 12:00:05 against local 12:00:05.700 compares 5
        // with 5 and ends here.
        platform::TGeral::Aviso(QStringLiteral("NENHUMA ATUALIZAÇÃO DISPONÍVEL!"));
        return false;
    }
    // A no to the first question skips the second, and either no leaves vAtualizar false.
    if (!platform::TGeral::Pergunta(
            QStringLiteral("NOVA ATUALIZAÇÃO DISPONÍVEL!\r\rDESEJA ATUALIZAR "
                           "AGORA")) ||
        !platform::TGeral::Pergunta(
            QStringLiteral("O SISTEMA SERÁ REINICIADO!\r\rPOR FAVOR FECHE O "
                           "SISTEMA EM TODAS AS MÁQUINAS!!\r\rATUALIZAR AGORA")))
        return false;
    estado_.vAtualizar = true;
    return true;
}

bool Atualizacao::baixar(const std::function<void(qint64)>& inicio,
                         const std::function<void(qint64)>& progresso) {
    try {
        // Runs before the first byte arrives; `inicio` must cope with -1, which consultar returns
        // when the server gives no size.
        inicio(cliente_.consultar(estado_.vExecutavel).tamanho);
        baixarVersao(cliente_, estado_.vExecutavel, pasta_ + estado_.vTemp,
                     ChaveEd25519::lerPublica(chavePublica_), emUso_, progresso);
        estado_.vDownload = true;
        return true;
    } catch (const platform::Error& e) {
        // A transfer that failed midway may leave the connection in an unknown state, so the next
        // attempt starts on a new one.
        cliente_.desconectar();
        estado_.vDownload = false;
        platform::avisarErro({}, QStringLiteral("NÃO FOI POSSÍVEL ATUALIZAR O SISTEMA!\r\rMSG: ") +
                                     e.text());
        return false;
    }
}

} // namespace support
