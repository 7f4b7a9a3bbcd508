/*
 * Checks that the office's database can be sent from this computer, then bundles it, mails it and
 * reports the outcome. The menu entry does the checks, closes the local connection and hands the
 * five values to the `upload` callback. The upload itself runs in one blocking call and drives the
 * display through captions and a gauge fed by the mail's progress callback.
 */
#include "support/upload_database.h"

#include "db/active_connections.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/system_info.h"
#include "support/bundle_writer.h"
#include "support/upload_mail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace support {

namespace {

// The server part of the location names this computer (or there is none: the embedded engine).
bool serverIsThisComputer(const QString& server) {
    static const QStringList local{QString(), QStringLiteral("localhost"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("::1")};
    return local.contains(server, Qt::CaseInsensitive) ||
           server.compare(platform::TGeral::NomeComputador(), Qt::CaseInsensitive) == 0;
}

} // namespace

void EnviarBanco(const UploadValues& values, const platform::InstallationSettings& settings,
                 UploadDisplay& display) {
    try {
        display.setCaption(QStringLiteral("AGUARDE..."));
        display.setGaugeProgress(0);
        support::TGeral::EmpacotarArquivos({values.vOrigem}, values.vZip);
        const SupportMail mail{QStringLiteral("Banco de Dados: ") + values.vCodigo +
                                   QStringLiteral(" - ") + values.vServentia,
                               QStringLiteral("Enviado por ") + values.vSistema +
                                   QStringLiteral("."),
                               values.vZip, QString::fromLatin1(kAttachmentName)};
        display.setCaption(QStringLiteral("ANEXANDO..."));
        display.setCaption(QStringLiteral("CONECTANDO..."));
        bool sending = false;
        bool finishing = false;
        // Progress arrives many times during a transfer, so the two flags let each caption, and
        // the gauge maximum, be set once. The maximum is taken when the first bytes go out.
        sendSupportMail(settings, mail, [&](qint64 total, qint64 sent) {
            if (sent > 0 && !sending) {
                sending = true;
                display.setCaption(QStringLiteral("ENVIANDO..."));
                display.setGaugeMaximum(total);
            }
            // The total can be an estimate that the bytes sent exceed: with a total of 1000 and
            // 1200 sent, the gauge stays at 1000.
            display.setGaugeProgress(std::min(sent, total));
            if (total > 0 && sent >= total && !finishing) {
                finishing = true;
                display.setCaption(QStringLiteral("FINALIZANDO..."));
            }
        });
        display.setGaugeProgress(0);
        // Reached only when the mail went out without an error; an exception skips this line.
        QFile::remove(values.vZip);
        platform::TGeral::Aviso(QStringLiteral("BANCO DE DADOS ENVIADO COM SUCESSO!"));
    } catch (const platform::Error& e) {
        display.setCaption(QStringLiteral("ERRO..."));
        platform::avisarErro(QStringLiteral("NÃO FOI POSSÍVEL ENVIAR O BANCO DE DADOS!"), e);
    }
}

bool EnviarBancoDados(db::Connection& local, const QString& codigo, const QString& serventia,
                      const platform::InstallationSettings& settings,
                      const std::function<void(const UploadValues&)>& upload) {
    const db::ConnectionParams params = local.params();
    const QString location = params.location();
    // Only where the file is can it be read; elsewhere no probe of the server is needed to say so.
    const QFileInfo database(params.database);
    // All three tests are needed: the path of a database on another server could also happen to
    // name a file here.
    if (!serverIsThisComputer(params.server) || !database.isFile() || !database.isReadable()) {
        platform::TGeral::Aviso(
            QStringLiteral("O BANCO DE DADOS SÓ PODE SER ENVIADO DO COMPUTADOR EM QUE "
                           "ELE ESTÁ GRAVADO.\r\rBANCO DE DADOS: ") +
            location);
        return false;
    }
    // The count is taken while `local` is still connected, so one connection is accepted and two
    // or more mean another is open.
    if (db::TGeral::ConexoesAtivas(location, params.user, params.password) >= 2) {
        platform::TGeral::Aviso(QStringLiteral("O SISTEMA DEVE SER FECHADO NAS OUTRAS MÁQUINAS!"));
        return false;
    }
    // Closed before `upload` runs, so this program's own connection is gone when the database file
    // is read.
    local.disconnect();
    QDir().mkpath(settings.bundleFolder); // the clerk's own folder may not exist yet
    upload({codigo, serventia, params.database,
            QDir(settings.bundleFolder).filePath(QString::fromLatin1(kBundleName)),
            QString::fromLatin1(kUploadSystem)});
    return true;
}

} // namespace support
