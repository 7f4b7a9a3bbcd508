/*
 * Holds the run's shared state and hands it to the routines that need it. The management and local
 * PARAMETROS rows sit in datasets, and the parameter lookups answer from those copies, so a change
 * in the database shows only after the matching reload. The connection check, the imports and the
 * central client get their inputs assembled here from the same fields.
 */
#include "app/data_module.h"

#include "db/schema_toolkit.h"

// settings_ is declared before centralAccount_ and so is initialised first; the account must read
// settings_, because the parameter has already been moved from.
Tdm::Tdm(platform::InstallationSettings installation)
    : settings_(std::move(installation)),
      centralAccount_(settings_.central.user, settings_.central.password) {}

namespace {

QString textOf(const db::Dataset& rows, const QString& column) {
    if (rows.eof() || rows.columnIndex(column) < 0)
        return {};
    return rows.field(column).toString();
}

} // namespace

void Tdm::reloadManagementRecords() {
    gParametros_ = db::query(FDGerencial_, QStringLiteral("SELECT * FROM PARAMETROS"));
    office_ = registers::readOffice(FDGerencial_);
}

void Tdm::logIn(const QString& usuario) {
    vLogin_ = true;
    vUsuario_ = usuario;
}

void Tdm::loginRemembered(const QString& salvar, const QVariant& login) {
    eMaquinas_.setField(QStringLiteral("SALVAR"), salvar);
    eMaquinas_.setField(QStringLiteral("LOGIN"), login);
}

void Tdm::reloadLocalParameters() {
    // Should the table hold several rows, the lowest version comes first.
    eParametros_ =
        db::query(FDCertidao_, QStringLiteral("SELECT * FROM PARAMETROS ORDER BY VERSAO"));
}

QString Tdm::managementParameter(const QString& column) const {
    return textOf(gParametros_, column);
}

QString Tdm::localParameter(const QString& column) const {
    return textOf(eParametros_, column);
}

registers::ConnectionCheckInput Tdm::connectionCheckInput() const {
    return {FDGerencial_,
            managementParameter(QStringLiteral("PATH_NOTAS")),
            managementParameter(QStringLiteral("PATH_PROTESTO")),
            managementParameter(QStringLiteral("PATH_RGI")),
            localParameter(QStringLiteral("RTD")),
            vHash_,
            FDCertidao_.params().password,
            settings_};
}

bool Tdm::VerificarConexoes() {
    if (registers::VerificarConexoes(systems_, connectionCheckInput()))
        return true;
    // The flag outlasts this call, so code that sees only terminated() also learns that the
    // program must end.
    terminated_ = true;
    return false;
}

void Tdm::VerificarNovoRgi() {
    // Also when the connection failed: the check then tells why the layout is unknown.
    if (!managementParameter(QStringLiteral("PATH_RGI")).isEmpty())
        vNewRgi_ = db::TGeral::GeneratorExiste(QStringLiteral("VERSAO"), systems_.FDRGI);
}

QString Tdm::ambienteTexto() const {
    return localParameter(QStringLiteral("AMBIENTE")) == QStringLiteral("P")
               ? QStringLiteral("PRODUÇÃO")
               : QStringLiteral("HOMOLOGAÇÃO");
}

registers::ImportContext Tdm::importContext() {
    // VerificarNovoRgi has to run before this, or vNewRgi_ still has its initial false.
    return {FDCertidao_, FDGerencial_, systems_, office_.city, vAliquotaISS_, vNewRgi_, {}};
}

central::CentralSettings Tdm::centralSettings() const {
    return {settings_.centralProductionHost, settings_.centralHomologationHost,
            settings_.centralProductionEndpointHost, settings_.caFile};
}

void Tdm::SetSecurityHeader(central::IService& pService) const {
    centralAccount_.SetSecurityHeader(pService);
}
