#include "app/startup.h"

#include "app/data_module.h"
#include "db/local_adjustments.h"
#include "db/local_schema.h"
#include "db/location_params.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/ini_file.h"
#include "platform/installation_folder.h"
#include "platform/library_files.h"
#include "platform/marker_files.h"
#include "platform/system_info.h"

#include <QFileInfo>

namespace {

const QString kIso = QString::fromLatin1(db::kCharsetIso8859_1);

// What keeps Config.ini from giving a database's location, naming the file; empty when it gives
// one. Without it the connection would fail on an empty file name that says nothing.
QString configFault(const platform::IniFile& config, const QString& path, const QString& key) {
    if (!QFileInfo::exists(path))
        return QStringLiteral("O ARQUIVO \"%1\" NÃO FOI ENCONTRADO.").arg(path);
    if (!config.exists())
        return QStringLiteral("O ARQUIVO \"%1\" NÃO PÔDE SER LIDO.").arg(path);
    if (config.value(QStringLiteral("DATABASE"), key).trimmed().isEmpty())
        return QStringLiteral("O ARQUIVO \"%1\" NÃO TEM A CHAVE %2 NA SEÇÃO [DATABASE].")
            .arg(path, key);
    return {};
}

// Connects to the location Config.ini gives under the key; throws platform::Error naming the
// file when it gives none.
void connectTo(db::Connection& connection, const platform::IniFile& config,
               const QString& configPath, const QString& key, const QString& user,
               const QString& password) {
    if (const QString fault = configFault(config, configPath, key); !fault.isEmpty())
        throw platform::Error(platform::ErrorKind::Settings, fault);
    connection.setParams(
        db::paramsForLocation(config.value(QStringLiteral("DATABASE"), key), user, password, kIso));
    connection.connect();
}

} // namespace

void Tdm::registerWorkstation() {
    db::Transaction write(FDCertidao_);
    eMaquinas_ = db::query(write, QStringLiteral("SELECT * FROM MAQUINAS WHERE NOME = :NOME"),
                           {{QStringLiteral("NOME"), vMaquina_}});
    if (eMaquinas_.isEmpty()) {
        db::Statement add(write, QStringLiteral("INSERT INTO MAQUINAS (NOME, SALVAR, LOGIN) "
                                                "VALUES (:NOME, 'N', '')"));
        add.bind(QStringLiteral("NOME"), vMaquina_).execute();
        eMaquinas_.append({vMaquina_, QStringLiteral("N"), QString()});
    }
    write.commit();
    eMaquinas_.first();
}

void Tdm::DataModuleCreate(StartupWindows& windows) {
    // 1. The workstation's name.
    try {
        vMaquina_ = platform::TGeral::NomeComputador();
    } catch (const std::exception& e) {
        platform::avisarErro({}, platform::errorText(e) + QStringLiteral("\r\rCÓDIGO: 001"));
        vMaquina_.clear();
    }

    // 2, 3. Library files, then Config.ini of the installation.
    platform::TGeral::VerificarDlls(platform::TGeral::DiretorioExe());
    const QString configPath = platform::installationFolder() + QStringLiteral("Config.ini");
    const auto config = platform::IniFile::load(configPath);
    const QString section = QStringLiteral("DATABASE");

    // 4 to 6. The local database.
    vHash_ = config.value(section, QStringLiteral("HASH")) == QStringLiteral("S");
    const QString password = vHash_ ? settings_.hardenedPassword : settings_.defaultPassword;
    try {
        connectTo(FDCertidao_, config, configPath, QStringLiteral("SONDRELIA"), settings_.adminUser,
                  password);
    } catch (const platform::Error& e) {
        platform::avisarErro(
            QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O BANCO DE DADOS SONDRELIA!"), e);
        terminated_ = true;
        return;
    }

    // 7, 8. The management database and the office's records.
    try {
        connectTo(FDGerencial_, config, configPath, QStringLiteral("GERENCIAL"),
                  settings_.adminUser, FDCertidao_.params().password);
        reloadManagementRecords();
        const auto aliquota = gParametros_.field(QStringLiteral("ALIQUOTA_ISS"));
        const double rate = aliquota.isNull() ? 0.0 : aliquota.toDouble();
        vAliquotaISS_ = rate > 0 ? rate / 100 : 0;
    } catch (const platform::Error& e) {
        platform::avisarErro(QStringLiteral("NÃO FOI POSSÍVEL CONECTAR COM O BANCO DE DADOS "
                                            "GERENCIAL!\r\rVERIFIQUE SE O \"KELVO GERENCIAL\" ESTÁ "
                                            "ATUALIZADO."),
                             e);
        terminated_ = true;
        return;
    }

    // 9. The schema version, from the local parameters.
    try {
        reloadLocalParameters();
        vVersaoAtual_ =
            eParametros_.isEmpty() ? 0 : eParametros_.field(QStringLiteral("VERSAO")).toInt();
    } catch (const platform::Error& e) {
        platform::avisarErro(QStringLiteral("NÃO FOI POSSÍVEL LER OS PARÂMETROS DO BANCO DE DADOS "
                                            "SONDRELIA!"),
                             e);
        terminated_ = true;
        return;
    }

    // 10. The migrations that bring the database to the current version, when the front end lets
    // them run.
    if (vVersaoAtual_ >= db::kFirstLocalSchemaVersion && vVersaoAtual_ < kSchemaVersion &&
        !windows.upgradeAccepted(*this)) {
        terminated_ = true;
        return;
    }
    if (!AtualizarBancoLocal()) {
        terminated_ = true;
        return;
    }
    try {
        // 11. This workstation's row.
        registerWorkstation();
    } catch (const platform::Error& e) {
        platform::avisarErro(QStringLiteral("NÃO FOI POSSÍVEL REGISTRAR ESTA ESTAÇÃO DE TRABALHO!"),
                             e);
        terminated_ = true;
        return;
    }

    // Columns the central's values outgrew, and the import's claims; another workstation may
    // already have done it. Without the claim table an import stops before writing anything.
    try {
        db::AjustarBancoLocal(FDCertidao_);
    } catch (const platform::Error& e) {
        platform::avisarErro(QStringLiteral("NÃO FOI POSSÍVEL AJUSTAR O BANCO DE DADOS SONDRELIA."),
                             e);
    }

    // 12. Labels.
    vVersao_ = QString::fromUtf8(kVersao);
    vAtualizacao_ = QString::fromUtf8(kAtualizacao);

    // 13, 14. Login (or the support user by marker file), then the main window.
    if (platform::markerExists(platform::kMarkerSupportLogin)) {
        vLogin_ = true;
        vUsuario_ = QStringLiteral("KELVO");
    } else {
        vLogin_ = false;
        windows.showLogin(*this);
    }
    if (vLogin_ && !terminated_)
        windows.showMain(*this);
    terminated_ = true;
}

std::optional<platform::InstallationSettings> loadInstallationSettings() {
    try {
        return platform::InstallationSettings::load(platform::InstallationSettings::defaultPath());
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return std::nullopt;
    }
}
