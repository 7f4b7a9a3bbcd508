/*
 * Copies the program's executable into a support or test folder and runs an external packer on the
 * copy. CopiarSistema works out the folder with pastaDestino, creates it, leaves the note when one
 * is due, and hands the parameters to executarCopia. That one copies first and packs second, so a
 * packer that is absent or does not start costs nothing but the compression. Problems reach the
 * user as warnings, not as exceptions from pastaDestino.
 */
#include "support/system_copy.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>

namespace support {

namespace {

// A packer that has not finished after this long is stopped; the plain copy stays.
constexpr auto kPackerLimit = std::chrono::minutes(10);
constexpr int kPollMilliseconds = 100;

QString withSeparator(const QString& folder) {
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

QString jsonText(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

void runPacker(const QString& packerCommand, const QString& file) {
    // splitCommand honours quotes, so a program path with blanks can be configured. The file is
    // added later as an argument of its own and needs no quoting. An empty command means no
    // packing.
    QStringList arguments = QProcess::splitCommand(packerCommand);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    QProcess packer;
    packer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    packer.setStandardOutputFile(QProcess::nullDevice());
    packer.start(program, arguments << file);
    if (!packer.waitForStarted())
        return;
    // The steady clock keeps the limit true when the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + kPackerLimit;
    // Waiting in short slices lets the window's messages be handled between them. False can mean a
    // timeout or a process already over, which is why the state is looked at before the deadline.
    while (!packer.waitForFinished(kPollMilliseconds)) {
        if (packer.state() == QProcess::NotRunning)
            return;
        if (std::chrono::steady_clock::now() > deadline) {
            packer.kill();
            // The kill is only a request; waiting for the end keeps the process from outliving its
            // QProcess object.
            packer.waitForFinished();
            return;
        }
        platform::TGeral::ProcessarMensagens();
    }
}

} // namespace

// The pattern covers the whole name, so "NUL.txt" and "com1" are refused while "NULO" and "COM10"
// pass. A final dot or blank is refused because Windows drops it, and "ABC." would land in the
// folder of "ABC".
bool clientNameAllowed(const QString& cliente) {
    // Windows' device names, also with an extension or blanks before it ("NUL .txt"), and the
    // superscript digits it takes as ports too.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9\u00B9\u00B2\u00B3]|"
                       "LPT[0-9\u00B9\u00B2\u00B3]) *(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (cliente.isEmpty() || cliente == u"." || cliente == u".." || cliente.endsWith(u'.') ||
        cliente.endsWith(u' ') || device.match(cliente).hasMatch())
        return false;
    for (const QChar c : cliente) {
        if (c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c))
            return false;
    }
    return true;
}

// With state SP, a test copy goes to the test folder plus "SP/". A support copy goes to the share
// plus "SP/", the system and, when a client is given, the client and a folder named by the moment.
// The time uses hyphens because Windows refuses colons in names.
QString pastaDestino(const SystemCopyRequest& request,
                     const platform::InstallationSettings& settings, const QDateTime& moment) {
    if (request.tipo == CopyKind::Teste)
        return withSeparator(settings.copyTestFolder) + request.vUF + u'/';
    if (settings.supportShareRoot.isEmpty())
        throw platform::Error(platform::ErrorKind::Settings,
                              QStringLiteral("A PASTA DE SUPORTE NÃO ESTÁ CONFIGURADA NESTA "
                                             "INSTALAÇÃO."));
    QString folder =
        withSeparator(settings.supportShareRoot) + request.vUF + u'/' + request.vSistema + u'/';
    const QString cliente = request.cliente.trimmed();
    if (cliente.isEmpty())
        return folder;
    if (!clientNameAllowed(cliente))
        throw platform::Error(platform::ErrorKind::Input,
                              QStringLiteral("NOME DE CLIENTE INVÁLIDO: \"%1\".\r\rO NOME NÃO PODE "
                                             "CONTER \\ / : * ? \" < > |, NEM SER \".\" OU \"..\".")
                                  .arg(cliente));
    return folder + cliente + u'/' +
           moment.toTimeZone(platform::localZone())
               .toString(QStringLiteral("dd-MM-yyyy_hh-mm-ss")) +
           u'/';
}

QJsonObject parametrosCopia(const SystemCopyRequest& request, const QString& exeName,
                            const QString& caminho) {
    return {{QStringLiteral("Tipo"),
             request.tipo == CopyKind::Sos ? QStringLiteral("SOS") : QStringLiteral("Teste")},
            {QStringLiteral("ExeName"), exeName},
            {QStringLiteral("Sistema"), request.vSistema},
            {QStringLiteral("Version"), request.vVersion},
            {QStringLiteral("Atualizacao"), request.vAtualizacao},
            {QStringLiteral("Caminho"), caminho}};
}

void executarCopia(const QJsonObject& parametros, const QString& packerCommand) {
    const QString exeName = jsonText(parametros, "ExeName");
    // The file name is appended directly, so "Caminho" must already end with a separator, as the
    // result of pastaDestino does.
    const QString copy = jsonText(parametros, "Caminho") + QFileInfo(exeName).fileName();
    platform::TGeral::Processando(true, QStringLiteral("Copiando..."));
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(copy);
    QFile::copy(exeName, copy);
    platform::TGeral::Processando(true, QStringLiteral("Upx..."));
    if (QFileInfo::exists(copy))
        runPacker(packerCommand, copy);
    platform::TGeral::Processando(false);
    if (!QFileInfo::exists(copy))
        platform::TGeral::Aviso(QStringLiteral("Não foi possível efetuar cópia para o diretório de "
                                               "destino!\r\rRepita o processo..."));
}

bool CopiarSistema(const SystemCopyRequest& request, const QString& exeName,
                   const platform::InstallationSettings& settings) {
    QString folder;
    // The folder is settled before the disk is touched, so a refused request creates nothing.
    try {
        folder = pastaDestino(request, settings, platform::now());
    } catch (const platform::Error& e) {
        platform::TGeral::Aviso(e.text());
        return false;
    }
    QDir().mkpath(folder);
    // The note needs a client, because without one the folder is the system's common one and not
    // that of a single case.
    const bool note = request.tipo == CopyKind::Sos && !request.cliente.trimmed().isEmpty() &&
                      !request.mensagem.isEmpty();
    const QString notePath = folder + QStringLiteral("Leia Me.txt");
    // NewOnly backs up this check: a note that appears in between makes the open fail instead of
    // being overwritten. The copy goes on without a new note.
    if (note && !QFileInfo::exists(notePath)) {
        QFile file(notePath);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.write(request.mensagem.toUtf8() + "\r\n");
    }
    executarCopia(parametrosCopia(request, exeName, folder), settings.packerCommand);
    return true;
}

} // namespace support
