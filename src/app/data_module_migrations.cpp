// The chain that brings an office's local database from its version up to the current one at
// start-up. Step n runs only when the version is n and ends by writing n+1, so one start passes
// through every missing step; a step that fails leaves its version unwritten and runs again, from
// its first action, at the next start.

#include "app/data_module.h"
#include "app/startup.h"
#include "db/active_connections.h"
#include "db/local_schema.h"
#include "db/migration_steps.h"
#include "db/schema_toolkit.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/location.h"
#include "platform/system_info.h"
#include "registers/fee_table.h"

namespace {

using namespace db::migrations;

const QString kManagementOutdated = QStringLiteral("POR FAVOR, ATUALIZE O KELVO GERENCIAL!");
const QString kOtherWorkstationsAttached =
    QStringLiteral("NÃO FOI POSSÍVEL ATUALIZAR, VERIFIQUE SE EXISTEM OUTROS USUÁRIOS CONECTADOS "
                   "NO SISTEMA.");

QString location(const db::Connection& connection) {
    return connection.params().location();
}

// The error of a step, with the database and the versions it was going between.
QString stepFailure(const db::Connection& local, int version) {
    return QStringLiteral("NÃO FOI POSSÍVEL ATUALIZAR O BANCO DE DADOS SONDRELIA (%1) DA VERSÃO "
                          "%2 PARA A VERSÃO %3.\r\rNADA FOI PERDIDO: A ATUALIZAÇÃO SERÁ RETOMADA "
                          "NO PRÓXIMO INÍCIO DO SISTEMA.")
        .arg(location(local))
        .arg(version)
        .arg(version + 1);
}

} // namespace

void Tdm::MudarVersao(int pVersao) {
    db::TGeral::ExecutarSQL(
        QStringLiteral("UPDATE PARAMETROS SET VERSAO=") + QString::number(pVersao), FDCertidao_);
    vVersaoAtual_ = pVersao;
}

void Tdm::Atualizacoes2016() {
    if (vVersaoAtual_ != 1)
        return;
    // The folder of the signed certificate files, beside the executable.
    const QString exeDir = platform::TGeral::DiretorioExe();
    try {
        FDGerencial_.execute(
            QStringLiteral("UPDATE PARAMETROS SET PATH_SONDRELIA=:PATH"),
            {{QStringLiteral("PATH"),
              platform::inPathCase(exeDir + QStringLiteral("ARQUIVOS") + exeDir.back())}});
        FDGerencial_.execute(QStringLiteral("UPDATE PARAMETROS SET SONDRELIA='S'"));
        reloadManagementRecords();
    } catch (const db::Error& e) {
        throw db::Error(QStringLiteral("O BANCO DE DADOS GERENCIAL (%1) NÃO PÔDE SER GRAVADO: %2")
                            .arg(location(FDGerencial_), e.text()),
                        e.iscCode(), e.sqlState());
    }
    addRequisitionNumbers(FDCertidao_);
    AjustarStatus();
    keyParameters(FDCertidao_);
    MudarVersao(2);
}

void Tdm::Atualizacoes2017() {
    if (vVersaoAtual_ == 2)
        MudarVersao(3);
    if (vVersaoAtual_ == 3) {
        platform::TGeral::Processando(true, QStringLiteral("Aguarde..."));
        platform::TGeral::Processando(false);
        MudarVersao(4);
    }
    if (vVersaoAtual_ == 4) {
        addActivityLog(FDCertidao_);
        MudarVersao(5);
    }
    if (vVersaoAtual_ == 5) {
        orderNumbersAsText(FDCertidao_);
        MudarVersao(6);
    }
    if (vVersaoAtual_ == 6) {
        // The login selects its users by this flag of the management system.
        if (!db::TGeral::CampoExisteDAC(QStringLiteral("SONDRELIA"), QStringLiteral("USUARIOS"),
                                        FDGerencial_)) {
            platform::TGeral::Aviso(kManagementOutdated);
            terminated_ = true;
            return;
        }
        MudarVersao(7);
    }
}

bool Tdm::AtualizarBancoLocal() {
    const QString where = location(FDCertidao_);
    if (eParametros_.isEmpty()) {
        platform::TGeral::Aviso(QStringLiteral("O BANCO DE DADOS SONDRELIA (%1) NÃO TEM A LINHA DE "
                                               "PARÂMETROS COM A SUA VERSÃO.\r\rNADA FOI ALTERADO.")
                                    .arg(where));
        return false;
    }
    vVersaoAtual_ = eParametros_.field(QStringLiteral("VERSAO")).toInt();
    if (vVersaoAtual_ < db::kFirstLocalSchemaVersion || vVersaoAtual_ > kSchemaVersion) {
        platform::TGeral::Aviso(
            QStringLiteral("O BANCO DE DADOS SONDRELIA (%1) ESTÁ NA VERSÃO %2, QUE ESTA "
                           "VERSÃO DO SISTEMA NÃO CONHECE (VERSÕES DE %3 A "
                           "%4).\r\rNADA FOI ALTERADO.")
                .arg(where)
                .arg(vVersaoAtual_)
                .arg(db::kFirstLocalSchemaVersion)
                .arg(kSchemaVersion));
        return false;
    }

    try {
        Atualizacoes2016();
        Atualizacoes2017();
        if (!terminated_ && vVersaoAtual_ == 7) {
            addMoreComplements(FDCertidao_);
            MudarVersao(8);
        }
        if (!terminated_ && vVersaoAtual_ == 8) {
            widenOrderNumbers(FDCertidao_);
            addFreeActFlag(FDCertidao_);
            MudarVersao(9);
        }
        if (!terminated_ && vVersaoAtual_ == 9) {
            markOrdersNotFree(FDCertidao_);
            // The key rebuild needs every other workstation closed; the count is taken afresh
            // after each pass, so workstations that close while the warning is shown end the loop
            // at this version and the step runs at the next start. Once rebuilt, a workstation
            // attaching meanwhile does not bring the question back.
            const auto others = [this] {
                return db::TGeral::ConexoesAtivas(location(FDCertidao_), settings_.adminUser,
                                                  FDCertidao_.params().password);
            };
            do {
                if (!platform::TGeral::Pergunta(kCloseOtherWorkstations)) {
                    terminated_ = true;
                } else if (others() == 1) {
                    rekeyRequirements(FDCertidao_);
                    MudarVersao(10);
                } else {
                    platform::TGeral::Aviso(kOtherWorkstationsAttached);
                }
            } while (!terminated_ && vVersaoAtual_ == 9 && others() != 1);
        }
        if (!terminated_ && vVersaoAtual_ == 10) {
            widenRgiNumber(FDCertidao_);
            MudarVersao(11);
        }
        if (!terminated_ && vVersaoAtual_ == 11) {
            addFeeComponents(FDCertidao_);
            placeRequisitionNumber(FDCertidao_);
            // The calculation takes the rate in percent, as the management system keeps it.
            const double aliquotaIss =
                gParametros_.eof()
                    ? 0
                    : registers::valorCusta(gParametros_.field(QStringLiteral("ALIQUOTA_ISS")));
            registers::ReCalcularTabelas(FDCertidao_, aliquotaIss, QDate(2026, 3, 9));
            MudarVersao(12);
        }
    } catch (const std::exception& e) {
        platform::avisarErro(stepFailure(FDCertidao_, vVersaoAtual_), e);
        return false;
    }
    if (terminated_)
        return false;
    reloadLocalParameters();
    return true;
}
