#include "demo/demo_environment.h"

#include "central/addresses.h"
#include "certificates.h"
#include "db/local_schema.h"
#include "demo/certificate_files.h"
#include "demo/demo_central.h"
#include "demo/standins.h"
#include "platform/clock.h"
#include "platform/installation_settings.h"
#include "registers/fee_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <stdexcept>

namespace demo {

namespace {

db::ConnectionParams embedded(const QString& path) {
    db::ConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

// The fee row of the request type the demo orders carry, calculated as the parameters window
// would, so imported demo acts show real fees.
void seedFeeTable(const db::ConnectionParams& params) {
    db::Connection local(params);
    local.connect();
    auto row = registers::CriarTabelaCustas(local, 1, QStringLiteral("CERTIDÃO"));
    row.setField(QStringLiteral("EMOLUMENTOS"), 50.0);
    registers::CalcularCustas(row, platform::now().date(), 5);
    registers::GravarTabelaCustas(local, row);
}

// The same request type's row in the fee table of an older version, amounts only in the columns
// it has then; the upgrade recalculates it.
void seedOlderFeeTable(const db::ConnectionParams& params) {
    db::Connection local(params);
    local.connect();
    local.execute(QStringLiteral(
        "INSERT INTO TABELA_CUSTAS (ID_TABELA_CUSTAS, ID_TIPO_PEDIDO, DESCRICAO, EMOLUMENTOS, "
        "FETJ, FUNDPERJ, FUNPERJ, FUNARPEN, PMCMV, ISS, TOTAL) VALUES "
        "(GEN_ID(ID_TABELA_CUSTAS, 1), 1, 'CERTIDÃO', 50, 0, 0, 0, 0, 0, 0, 50)"));
}

// Creates the database unless its file is already there.
template <class Make> void ensure(const QString& path, Make make) {
    if (!QFileInfo::exists(path))
        make(embedded(path));
}

QString randomSecret() {
    QByteArray bytes(24, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void writeFile(const QString& path, const QString& content, QFileDevice::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.setPermissions(permissions);
    file.write(content.toUtf8());
}

// The settings' central: the simulated one on 127.0.0.1, the same host for both environments.
struct DemoCentralSettings {
    platform::Account account;
    QString host;
    QString caFile;
};

// The settings in place when they already name the simulated central, else empty ones.
DemoCentralSettings currentCentral(const QString& settingsFile) {
    if (!QFileInfo::exists(settingsFile))
        return {};
    const auto settings = platform::InstallationSettings::load(settingsFile);
    return {settings.central, settings.centralHomologationHost, settings.caFile};
}

// The internet check asks the simulated central, so that a newcomer's main window shows online.
QString internetCheckUrl(const DemoCentralSettings& central) {
    return central::homologationWsdlAddress({{}, central.host, {}, {}});
}

void writeSettings(const QString& path, const DemoCentralSettings& central) {
    const QString settings =
        QStringLiteral("; Installation settings of the demo environment (owner-only).\n"
                       "[DATABASE]\nADMIN_USER=SYSDBA\nDEFAULT_PASSWORD=%1\nHARDENED_PASSWORD=%2\n"
                       "[RGI]\nUSER=SYSDBA\nPASSWORD=%1\n"
                       "[NOTAS]\nUSER=SYSDBA\nPASSWORD=%1\n"
                       "[PROTESTO]\nUSER=SYSDBA\nPASSWORD=%1\n"
                       "[CENTRAL]\nUSER=%5\nPASSWORD=%6\nPRODUCTION_HOST=%7\n"
                       "HOMOLOGATION_HOST=%7\nPRODUCTION_ENDPOINT_HOST=%7\nCA_FILE=%8\n"
                       "[WEB]\nINTERNET_CHECK_URL=%9\nSITE_PRODUCTION=\nSITE_HOMOLOGATION=\n"
                       "[SUPPORT]\nPHONE=(21) 0000-0000\nEMAIL=suporte@exemplo.invalid\n"
                       "WEB=www.exemplo.invalid\nCODE_SECRET=%3\n"
                       "[GERENCIAL]\nPASSWORD_OFFSET=%4\n")
            .arg(randomSecret(), randomSecret(), randomSecret())
            .arg(standins::kDemoPasswordOffset)
            .arg(central.account.user, central.account.password, central.host, central.caFile,
                 internetCheckUrl(central));
    writeFile(path, settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The signing demo, made once: the test authority with the office's A1 certificate, a work folder
// with pairs of today (one without its PDF) and one pair of three days ago, and an outbox with a
// file already handed to the transmission module.
void prepareSigningDemo(const QString& folder) {
    const QDir dir(folder);
    if (dir.exists(QStringLiteral("assinatura")))
        return;
    const QString certificates = dir.absoluteFilePath(QStringLiteral("assinatura"));
    const QString work = dir.absoluteFilePath(QStringLiteral("ARQUIVOS")) + u'/';
    const QString outbox =
        dir.absoluteFilePath(QStringLiteral("MAS/ModuloApoioServico/Caixa de Saída")) + u'/';
    for (const QString& path : {certificates, work, outbox})
        if (!QDir().mkpath(path))
            throw std::runtime_error("cannot create " + path.toStdString());
    central_sim::makeSigningCertificates(
        certificates, QString::fromLatin1(kDemoCertificatePassword), platform::now());

    const QDate today = platform::now().date();
    struct Pair {
        int daysAgo;
        int sequence;
        const char* nome;
        bool pdf;
    };
    const Pair pairs[] = {{0, 1, "MARIA DA CONCEIÇÃO", true},
                          {0, 2, "JOÃO BATISTA", true},
                          {0, 3, "ANTÔNIO GONÇALVES", false},
                          {3, 4, "JOSÉ DE ASSUNÇÃO", true}};
    for (const Pair& pair : pairs) {
        const QString name = certificateName(today.addDays(-pair.daysAgo), pair.sequence);
        writeBytes(work + name + QStringLiteral(".xml"),
                   certificateXml(QString::fromUtf8(pair.nome), pair.sequence));
        if (pair.pdf)
            writeBytes(work + name + QStringLiteral(".pdf"), certificatePdf());
    }
    writeBytes(outbox + certificateName(today, 9) + QStringLiteral(".pdf"), certificatePdf());
}

// Settings made before the internet check asked the simulated central learn its address.
void ensureInternetCheck(const QString& settingsFile, const DemoCentralSettings& central) {
    if (!platform::InstallationSettings::load(settingsFile).internetCheckUrl.isEmpty())
        return;
    QFile file(settingsFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + settingsFile.toStdString());
    QByteArray text = file.readAll();
    file.close();
    const QByteArray empty = "\nINTERNET_CHECK_URL=\n";
    const QByteArray line = "\nINTERNET_CHECK_URL=" + internetCheckUrl(central).toUtf8() + '\n';
    if (text.contains(empty))
        text.replace(empty, line);
    else
        text += "\n[WEB]" + line;
    writeFile(settingsFile, QString::fromUtf8(text),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Settings made before the demo signed files learn where the outbox is mounted.
void ensureSigningSettings(const QString& settingsFile, const QString& folder) {
    if (!platform::InstallationSettings::load(settingsFile).masMountFolder.isEmpty())
        return;
    QFile file(settingsFile);
    if (!file.open(QIODevice::Append))
        throw std::runtime_error("cannot write " + settingsFile.toStdString());
    file.write(QStringLiteral("[SIGNING]\nMAS_MOUNT_FOLDER=%1\nPKCS11_MODULE=\n")
                   .arg(QDir(folder).absoluteFilePath(QStringLiteral("MAS")))
                   .toUtf8());
}

} // namespace

DemoEnvironment buildDemoEnvironment(const QString& folder, int localVersion) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create " + folder.toStdString());
    DemoEnvironment env{dir.absolutePath(), dir.absoluteFilePath(QString::fromLatin1(
                                                platform::kInstallationSettingsFile))};
    auto file = [&dir](const char* name) {
        return dir.absoluteFilePath(QString::fromLatin1(name));
    };

    const QString local = file("SONDRELIA.FDB");
    const QString management = file("GERENCIAL.FDB");
    const QString rgi = file("RGI.FDB");
    const QString notas = file("NOTAS.FDB");
    const QString protesto = file("PROTESTO.FDB");
    const QString protestoCentral = file("PROTESTO_CENTRAL.FDB");

    // The simulated central keeps its port and account once chosen; settings made before the
    // demo had a central get one, and the local database is pointed at it.
    const DemoCentral demoCentral = prepareDemoCentral(env.folder);
    DemoCentralSettings centralSettings = currentCentral(env.settingsFile);
    const bool newCentral = centralSettings.host.isEmpty();
    if (newCentral)
        centralSettings = {randomCentralAccount(), QStringLiteral("127.0.0.1:%1").arg(freePort()),
                           demoCentral.caFile};
    const QString wsdl = central::homologationWsdlAddress({{}, centralSettings.host, {}, {}});

    if (QFileInfo::exists(local)) {
        if (newCentral) {
            db::Connection connection(embedded(local));
            connection.connect();
            connection.execute(QStringLiteral("UPDATE PARAMETROS SET AMBIENTE = 'H', "
                                              "URLWSDL = :URLWSDL"),
                               {{QStringLiteral("URLWSDL"), wsdl}});
        }
    } else {
        db::createLocalDatabase(embedded(local), wsdl, localVersion);
        if (localVersion == db::kLocalSchemaVersion)
            seedFeeTable(embedded(local));
        else
            seedOlderFeeTable(embedded(local));
        // The demo's office runs the titles-and-documents system, so those orders get an act.
        db::Connection connection(embedded(local));
        connection.connect();
        connection.execute(QStringLiteral("UPDATE PARAMETROS SET RTD = 'S'"));
    }
    ensure(rgi, [](const auto& p) {
        standins::createRgi(p, standins::RgiLayout::Newer, standins::Rows::Demo);
    });
    ensure(notas, [](const auto& p) { standins::createNotas(p, standins::Rows::Demo); });
    ensure(protestoCentral,
           [](const auto& p) { standins::createProtestoCentral(p, standins::Rows::Demo); });
    ensure(protesto, [&protestoCentral](const auto& p) {
        standins::createProtesto(p, standins::Rows::Demo);
        standins::setProtestoCentralLocation(p, protestoCentral);
    });
    ensure(management, [&](const auto& p) {
        standins::createManagement(p, standins::Rows::Demo, standins::kDemoPasswordOffset);
        QDir(env.folder).mkpath(QStringLiteral("ARQUIVOS"));
        QDir(env.folder).mkpath(QStringLiteral("MAS"));
        standins::setManagementPaths(p, {rgi, notas, protesto, QString(),
                                         file("MAS") + QDir::separator(),
                                         file("ARQUIVOS") + QDir::separator()});
    });

    // Locations without a server: the embedded engine opens the files directly.
    writeFile(file("Config.ini"),
              QStringLiteral("[DATABASE]\r\nSONDRELIA=%1\r\nGERENCIAL=%2\r\nHASH=N\r\n")
                  .arg(local, management),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);

    if (newCentral)
        writeSettings(env.settingsFile, centralSettings);
    ensureInternetCheck(env.settingsFile, centralSettings);
    ensureSigningSettings(env.settingsFile, env.folder);
    prepareSigningDemo(env.folder);
    return env;
}

} // namespace demo
