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

// The self-update's fields (vAtualizar, vDownload, ...) come with support::EstadoAtualizacao.
class Tdm : public registers::RegisterSystems, public support::EstadoAtualizacao {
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
    // The office's code at the central (CODIGO of its SERVENTIA row); empty without one.
    QString codigoServentia() const;

    const platform::InstallationSettings settings;

    db::Connection FDCertidao;
    db::Connection FDGerencial;

    db::Dataset gParametros; // the management PARAMETROS row
    db::Dataset eParametros; // the local PARAMETROS row
    db::Dataset eMaquinas;   // this workstation's MAQUINAS row

    // The data module's own SOAP component (windows that talk to the central have their own).
    central::SoapComponent soapComponent;
    const central::CentralAccount centralAccount;

    QString vMaquina;
    bool vHash = false;
    double vAliquotaISS = 0;
    int vVersaoAtual = 0;
    QString vVersao;
    QString vAtualizacao;
    bool vLogin = false;
    QString vUsuario;
    bool vNewRgi = false;

    // Set when a step asks the application to end; no further window is shown after it.
    bool terminated = false;

private:
    registers::Office office_;
};
