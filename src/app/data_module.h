#pragma once
// The data module: owns every database connection, the management records read at start-up and
// the shared state of the run. The program holds one; routines receive it (or what they need from
// it) as an argument, conventionally named dm.

#include "central/client.h"
#include "central/security.h"
#include "db/dataset.h"
#include "db/firebird.h"
#include "platform/installation_settings.h"
#include "registers/import_context.h"
#include "registers/office.h"
#include "registers/register_systems.h"
#include "support/update_state.h"

#include <QString>

class StartupWindows;

class Tdm {
public:
    explicit Tdm(platform::InstallationSettings settings);

    // The whole start-up (connections, parameters, the workstation's row) and then the login and
    // main windows through the given front end. Returns when the program must end.
    void DataModuleCreate(StartupWindows& windows);

    // Brings the local database, whose parameters row start-up has read into eParametros, from its
    // version up to the current one (step by step, several in one start). False when the program
    // must end; the clerk has been told why.
    bool AtualizarBancoLocal();
    // The migration steps: 1 -> 2, then 2 -> 3 to 6 -> 7; each runs only at its own version.
    void Atualizacoes2016();
    void Atualizacoes2017();
    // Writes the local schema version (PARAMETROS.VERSAO) and keeps vVersaoAtual equal to it.
    void MudarVersao(int pVersao);

    // Re-reads the management PARAMETROS row and the office.
    void reloadManagementRecords();
    // The office, as read at start-up or after its code changed.
    const registers::Office& office() const { return office_; }
    // The support function that changes the office's code; true, with the office read again, when
    // it changed.
    bool MudarCodigoServentia();
    // Re-reads the local PARAMETROS row.
    void reloadLocalParameters();
    // A column of the management PARAMETROS row as text (empty when null or absent).
    QString managementParameter(const QString& column) const;
    QString localParameter(const QString& column) const;
    // The inputs of the register-system connection check.
    registers::ConnectionCheckInput connectionCheckInput() const;
    // (Re)connects the register systems and rebuilds mSistemas, as the main window does when it
    // opens and after the parameters change; false, with terminated set, when the program must end.
    bool VerificarConexoes();
    // Whether the real-estate registry has the newer layout (vNewRgi), read when the main window
    // opens, once the systems are connected.
    void VerificarNovoRgi();
    // The environment as the main window's status bar writes it: "PRODUÇÃO" for "P",
    // "HOMOLOGAÇÃO" otherwise.
    QString ambienteTexto() const;
    // What the imports into the register systems need.
    registers::ImportContext importContext();
    // Where the central is, from the installation settings.
    central::CentralSettings centralSettings() const;
    // Puts the office's security header on the client for its next call.
    void SetSecurityHeader(central::IService& pService) const;
    // Tells the central an order's new status and the clerk the outcome; never fails.
    void MarcarStatus(const QString& CERP, const QString& STATUS);
    // Marks every stored order still paid as being carried out, at the central and locally.
    void AjustarStatus();
    // Writes one line of the activity log (LOG), committed at once.
    void GerarLog(const QString& Tela, const QDate& Data, const QTime& Hora,
                  const QString& Descricao, const QString& Usuario, const QString& Maquina);

    // The clerk let in (empty for a run that needs none) and the login refused.
    void logIn(const QString& usuario);
    void loginRefused() { vLogin_ = false; }
    // This workstation's remembered login, as its MAQUINAS row now holds it.
    void loginRemembered(const QString& salvar, const QVariant& login);

    const platform::InstallationSettings& settings() const { return settings_; }
    db::Connection& FDCertidao() { return FDCertidao_; }
    const db::Connection& FDCertidao() const { return FDCertidao_; }
    db::Connection& FDGerencial() { return FDGerencial_; }
    const db::Dataset& gParametros() const { return gParametros_; }
    const db::Dataset& eParametros() const { return eParametros_; }
    const db::Dataset& eMaquinas() const { return eMaquinas_; }
    const db::Dataset& mSistemas() const { return systems_.mSistemas; }
    central::SoapComponent& soapComponent() { return soapComponent_; }
    const central::CentralAccount& centralAccount() const { return centralAccount_; }
    // The self-update's fields (vAtualizar, vDownload, ...).
    support::EstadoAtualizacao& estadoAtualizacao() { return estadoAtualizacao_; }

    const QString& vMaquina() const { return vMaquina_; }
    bool vHash() const { return vHash_; }
    double vAliquotaISS() const { return vAliquotaISS_; }
    int vVersaoAtual() const { return vVersaoAtual_; }
    const QString& vVersao() const { return vVersao_; }
    const QString& vAtualizacao() const { return vAtualizacao_; }
    bool vLogin() const { return vLogin_; }
    const QString& vUsuario() const { return vUsuario_; }
    bool vNewRgi() const { return vNewRgi_; }
    // Set when a step asks the application to end; no further window is shown after it.
    bool terminated() const { return terminated_; }

private:
    // Step 11 of start-up: this workstation's MAQUINAS row, added on its first start.
    void registerWorkstation();

    const platform::InstallationSettings settings_;

    db::Connection FDCertidao_;
    db::Connection FDGerencial_;
    registers::RegisterSystems systems_;
    support::EstadoAtualizacao estadoAtualizacao_;

    db::Dataset gParametros_; // the management PARAMETROS row
    registers::Office office_;
    db::Dataset eParametros_; // the local PARAMETROS row
    db::Dataset eMaquinas_;   // this workstation's MAQUINAS row

    // The data module's own SOAP component (windows that talk to the central have their own).
    central::SoapComponent soapComponent_;
    const central::CentralAccount centralAccount_;

    QString vMaquina_;
    bool vHash_ = false;
    double vAliquotaISS_ = 0;
    int vVersaoAtual_ = 0;
    QString vVersao_;
    QString vAtualizacao_;
    bool vLogin_ = false;
    QString vUsuario_;
    bool vNewRgi_ = false;
    bool terminated_ = false;
};
