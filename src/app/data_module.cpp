#include "app/data_module.h"

#include "app/login.h"
#include "db/schema_toolkit.h"
#include "support/office_code.h"

Tdm::Tdm(platform::InstallationSettings installation)
    : settings(std::move(installation)),
      centralAccount(settings.central.user, settings.central.password) {}

namespace {

QString textOf(const db::Dataset& rows, const QString& column) {
    if (rows.eof() || rows.columnIndex(column) < 0)
        return {};
    return rows.field(column).toString();
}

} // namespace

void Tdm::reloadManagementRecords() {
    gParametros = db::query(FDGerencial, QStringLiteral("SELECT * FROM PARAMETROS"));
    office_ = registers::readOffice(FDGerencial);
}

bool Tdm::MudarCodigoServentia() {
    return support::MudarCodigoServentia(FDGerencial, supportCodeGuard(*this), office_);
}

void Tdm::reloadLocalParameters() {
    eParametros = db::query(FDCertidao, QStringLiteral("SELECT * FROM PARAMETROS ORDER BY VERSAO"));
}

QString Tdm::managementParameter(const QString& column) const {
    return textOf(gParametros, column);
}

QString Tdm::localParameter(const QString& column) const {
    return textOf(eParametros, column);
}

registers::ConnectionCheckInput Tdm::connectionCheckInput() const {
    return {FDGerencial,
            managementParameter(QStringLiteral("PATH_NOTAS")),
            managementParameter(QStringLiteral("PATH_PROTESTO")),
            managementParameter(QStringLiteral("PATH_RGI")),
            localParameter(QStringLiteral("RTD")),
            vHash,
            FDCertidao.params().password,
            settings};
}

bool Tdm::VerificarConexoes() {
    if (registers::VerificarConexoes(*this, connectionCheckInput()))
        return true;
    terminated = true;
    return false;
}

void Tdm::VerificarNovoRgi() {
    // Also when the connection failed: the check then tells why the layout is unknown.
    if (!managementParameter(QStringLiteral("PATH_RGI")).isEmpty())
        vNewRgi = TGeral::GeneratorExiste(QStringLiteral("VERSAO"), FDRGI);
}

QString Tdm::ambienteTexto() const {
    return localParameter(QStringLiteral("AMBIENTE")) == QStringLiteral("P")
               ? QStringLiteral("PRODUÇÃO")
               : QStringLiteral("HOMOLOGAÇÃO");
}

registers::ImportContext Tdm::importContext() {
    return {FDCertidao, FDGerencial, *this, office_.city, vAliquotaISS, vNewRgi, {}};
}

central::CentralSettings Tdm::centralSettings() const {
    return {settings.centralProductionHost, settings.centralHomologationHost,
            settings.centralProductionEndpointHost, settings.caFile};
}

void Tdm::SetSecurityHeader(central::IService& pService) const {
    centralAccount.SetSecurityHeader(pService);
}
