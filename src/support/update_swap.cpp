/*
 * Replaces the program's executable by two renames and then starts the new one, undoing the
 * renames in reverse order if a step throws. The backup and temporary names are both built by
 * splitting the extension off the executable's name and inserting text before it. Two flags record
 * how far the swap got, and the error path uses them to undo just what was done.
 */
#include "support/update_swap.h"

#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/file_rename.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace support {

namespace {

struct Partes {
    QString base;
    QString sufixo; // ".exe", or empty
};

// "Sondrelia.exe" gives "Sondrelia" and ".exe". Without an extension nothing is chopped, and the
// whole name becomes the base.
Partes partes(const QString& executavel) {
    const QFileInfo info(executavel);
    const QString sufixo = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return {executavel.chopped(sufixo.size()), sufixo};
}

void renomear(const QString& de, const QString& para) {
    QString erro;
    if (!platform::renameNoReplace(de, para, &erro))
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL RENOMEAR \"%1\" PARA \"%2\": %3")
                                  .arg(QFileInfo(de).fileName(), QFileInfo(para).fileName(), erro));
}

} // namespace

// 5 March 2024 at 14:07 gives "Sondrelia_05032024_1407.exe". The name is only as fine as the
// minute.
QString NomesExecutavel::backup(const QDateTime& momento) const {
    const Partes p = partes(executavel);
    return p.base + QLatin1Char('_') + momento.toString(QStringLiteral("ddMMyyyy_HHmm")) + p.sufixo;
}

NomesExecutavel nomesDoExecutavel(const QString& executavel) {
    const Partes p = partes(executavel);
    return {executavel, p.base + QStringLiteral("NewTemp") + p.sufixo};
}

void TrocarExecutavel(const EstadoAtualizacao& estado, const QString& pasta,
                      const QDateTime& momento) {
    if (!estado.vAtualizar || !estado.vDownload)
        return;
    const QString executavel = pasta + estado.vExecutavel;
    const QString temporario = pasta + estado.vTemp;
    const QString backup = pasta + nomesDoExecutavel(estado.vExecutavel).backup(momento);
    bool guardado = false;
    bool trocado = false;
    try {
        // The current executable must move away first, because the next rename does not replace an
        // existing file.
        renomear(executavel, backup);
        guardado = true;
        renomear(temporario, executavel);
        trocado = true;
        platform::TGeral::Processando(false);
        if (!QProcess::startDetached(executavel, {}, pasta))
            throw platform::Error(
                platform::ErrorKind::Files,
                QStringLiteral("NÃO FOI POSSÍVEL INICIAR O NOVO EXECUTÁVEL \"%1\".")
                    .arg(estado.vExecutavel));
    } catch (const platform::Error& e) {
        // Back to the previous executable; the new one is fetched again by the next update.
        QString motivo;
        QString desfazer;
        // The new executable has to leave the name before the backup can take it back. If that
        // first rename fails, the else branch is skipped and the backup keeps its dated name.
        if (trocado && !platform::renameNoReplace(executavel, temporario, &motivo))
            desfazer = QStringLiteral("\r\rO NOVO EXECUTÁVEL FICOU EM USO: %1").arg(motivo);
        else if (guardado && !platform::renameNoReplace(backup, executavel, &motivo))
            desfazer = QStringLiteral("\r\rO EXECUTÁVEL ANTERIOR FICOU EM \"%1\": %2")
                           .arg(QFileInfo(backup).fileName(), motivo);
        QFile::remove(temporario);
        platform::avisarErro(QStringLiteral("NÃO FOI POSSÍVEL SUBSTITUIR O EXECUTÁVEL; A VERSÃO EM "
                                            "USO FOI MANTIDA."),
                             e.text() + desfazer);
    }
}

} // namespace support
