/*
 * Runs FTP transfers one at a time over a libcurl handle that keeps its connection between calls.
 * conectar stores the folder; consultar, buscar and baixar then name a file in it and hand
 * executar a Transfer, which the two callbacks fill or use to pass pieces on. executar sets the
 * transfer's options on each run and turns a failure into a platform::Error worded for the user.
 * Handle and folder are shared without a lock, so calls on one object must not overlap.
 */
#include "support/update_ftp.h"

#include "platform/error.h"
#include "platform/transport_failure.h"

#include <QUrl>

#include <curl/curl.h>

namespace support {

// Lives on the caller's stack for one run of executar, and its pointers borrow the caller's
// functions, which is enough because the call blocks until the transfer ends. `recusado` tells a
// refusal by aoReceber from other write failures, since libcurl reports both as CURLE_WRITE_ERROR.
struct ClienteFtps::Transfer {
    const std::function<bool(QByteArrayView)>* destino = nullptr;
    const std::function<void(qint64)>* progresso = nullptr;
    QByteArray corpo; // used when there is no destination
    qsizetype limite = 0;
    bool descartar = false; // a query: libcurl hands over the file's facts as text
    bool recusado = false;
    // Starts at -1 so that a first count of 0 is still reported.
    curl_off_t ultimoProgresso = -1;
};

namespace {

// libcurl's write callback. Returning fewer bytes than it was offered makes libcurl stop the
// transfer with CURLE_WRITE_ERROR, which is how a refusal gets out of here.
std::size_t aoReceber(char* dados, std::size_t tamanho, std::size_t quantos, void* usuario) {
    auto* t = static_cast<ClienteFtps::Transfer*>(usuario);
    const auto bytes = static_cast<qsizetype>(tamanho * quantos);
    const QByteArrayView pedaco(dados, bytes);
    // The full count is returned even though nothing is kept; anything less would make the query
    // fail.
    if (t->descartar)
        return tamanho * quantos;
    // The limit is tested before appending: with a limit of 64 and 60 bytes held, a piece of 4
    // fits exactly, while a piece of 5 makes 65 and is refused without being stored.
    if (t->destino ? !(*t->destino)(pedaco) : t->corpo.size() + bytes > t->limite) {
        t->recusado = true;
        return 0;
    }
    if (!t->destino)
        t->corpo.append(pedaco);
    return tamanho * quantos;
}

// libcurl calls this repeatedly, also while nothing arrives, so a count equal to the last one is
// not passed on. Only the received bytes are used.
int aoProgredir(void* usuario, curl_off_t, curl_off_t recebidos, curl_off_t, curl_off_t) {
    auto* t = static_cast<ClienteFtps::Transfer*>(usuario);
    // Both the pointer and the function are tested, because calling an empty std::function throws,
    // here through libcurl's C code.
    if (t->progresso && *t->progresso && recebidos != t->ultimoProgresso) {
        t->ultimoProgresso = recebidos;
        (*t->progresso)(static_cast<qint64>(recebidos));
    }
    // Zero lets the transfer go on.
    return 0;
}

} // namespace

// servidor_ is declared before curl_, so the certificate file's name is read from the member after
// the parameter was moved into it.
ClienteFtps::ClienteFtps(platform::UpdateServer servidor)
    : servidor_(std::move(servidor)), curl_(servidor_.caFile) {}

// Joins folder and file, drops empty parts and percent-encodes the rest, so stray slashes do no
// harm: folder "/a//b c/" with file "x.sig" gives the path "/a/b%20c/x.sig".
QByteArray ClienteFtps::endereco(const QString& arquivo) const {
    QByteArray caminho;
    for (const QString& parte : (pasta_ + QLatin1Char('/') + arquivo).split(QLatin1Char('/'))) {
        if (!parte.isEmpty())
            caminho += '/' + QUrl::toPercentEncoding(parte);
    }
    // The final slash makes libcurl take the path as a folder; without it the last folder would be
    // requested as a file.
    if (arquivo.isEmpty())
        caminho += '/';
    return "ftp://" + servidor_.host.toUtf8() + caminho;
}

void ClienteFtps::conectar(const QString& pasta) {
    desconectar();
    pasta_ = pasta;
    Transfer nada;
    // No file name and no body: the run logs in and enters the folder without listing it. If it
    // throws, conectado_ stays false, as desconectar left it.
    executar(QString(), &nada, true);
    conectado_ = true;
}

void ClienteFtps::desconectar() {
    // A fresh handle closes the connection the old one kept.
    curl_ = platform::CurlHandle(servidor_.caFile);
    // pasta_ is kept, so a later query or download reconnects to the same folder by itself.
    conectado_ = false;
}

ArquivoRemoto ClienteFtps::consultar(const QString& arquivo) {
    Transfer nada;
    CURL* curl = curl_.get();
    // libcurl asks for the modification time only with this on. The option stays on the handle, so
    // it is turned off after the query to spare later downloads the extra command.
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    executar(arquivo, &nada, true);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 0L);
    // -1 means unknown for both values. A missing date throws, since the update decision rests on
    // it; a missing size is only passed on.
    curl_off_t segundos = -1;
    curl_off_t tamanho = -1;
    curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &segundos);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tamanho);
    if (segundos < 0)
        throw platform::Error(
            platform::ErrorKind::SupportServer,
            QStringLiteral("O SERVIDOR DE ATUALIZAÇÃO NÃO INFORMOU A DATA DO ARQUIVO "
                           "\"%1\".")
                .arg(arquivo));
    return {QDateTime::fromSecsSinceEpoch(static_cast<qint64>(segundos), Qt::UTC),
            static_cast<qint64>(tamanho)};
}

QByteArray ClienteFtps::buscar(const QString& arquivo, qsizetype limite) {
    Transfer transfer;
    // A file of exactly `limite` bytes is accepted. One byte more makes executar throw, so a
    // cut-off body is not returned.
    transfer.limite = limite;
    executar(arquivo, &transfer, false);
    return transfer.corpo;
}

void ClienteFtps::baixar(const QString& arquivo, const std::function<bool(QByteArrayView)>& destino,
                         const std::function<void(qint64)>& progresso,
                         const std::function<platform::Error()>& recusa) {
    Transfer transfer;
    transfer.destino = &destino;
    transfer.progresso = &progresso;
    try {
        executar(arquivo, &transfer, false);
    } catch (const platform::Error&) {
        // libcurl knows only that a write failed, so the receiver is asked for the reason.
        // Failures without a refusal pass through unchanged.
        if (transfer.recusado)
            throw recusa();
        throw;
    }
}

// Returns only when libcurl reports success. `semCorpo` makes the run a query: libcurl fetches no
// file content and aoReceber discards what it is handed.
void ClienteFtps::executar(const QString& arquivo, Transfer* transfer, bool semCorpo) {
    CURL* curl = curl_.get();
    if (!curl)
        throw platform::Error(platform::ErrorKind::SupportServer,
                              QStringLiteral("NÃO FOI POSSÍVEL INICIAR O CLIENTE FTP."));
    char textoErro[CURL_ERROR_SIZE] = {};
    const QByteArray url = endereco(arquivo);
    const QByteArray usuario = servidor_.account.user.toUtf8();
    const QByteArray senha = servidor_.account.password.toUtf8();
    // Rounds up to whole seconds: 1000 ms gives 1 and 1500 ms gives 2. Rounding down would turn
    // 500 ms into 0, which switches the low-speed check off.
    const long segundos = static_cast<long>((tempoLeitura.count() + 999) / 1000);

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, senha.constData());
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr); // passive
    // Data connections go to the control connection's host, whatever address the server's passive
    // reply names; behind address translation that may be one unreachable from here.
    curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, segundos);
    // Together with the next option, ends a transfer that averages under 1 byte per second for
    // `segundos`.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, segundos);
    // Keeps libcurl from using signals for timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 100L * 1024); // as the curl tool reads
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, textoErro);
    transfer->descartar = semCorpo;
    curl_easy_setopt(curl, CURLOPT_NOBODY, semCorpo ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, aoReceber);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer);
    // The progress callback is called only while NOPROGRESS is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, aoProgredir);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer);

    const CURLcode resultado = curl_.perform();
    // The options point at buffers of this call.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
    if (resultado == CURLE_OK)
        return;
    // libcurl's own text goes only under "Detalhe técnico", after a sentence of ours.
    const QString detalhe = platform::technicalDetail(resultado, QString::fromUtf8(textoErro));
    // Tested before the codes, since a cancelled run also ends with an error code and would
    // otherwise be shown as a server failure.
    if (curl_.cancelled())
        throw platform::Error(platform::ErrorKind::Cancelled, platform::waitCancelledText());
    switch (resultado) {
    case CURLE_USE_SSL_FAILED:
        throw platform::Error(
            platform::ErrorKind::SupportServer,
            QStringLiteral("O SERVIDOR DE ATUALIZAÇÃO NÃO OFERECE CONEXÃO PROTEGIDA "
                           "(TLS); NADA FOI BAIXADO."));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        throw platform::Error(platform::ErrorKind::SupportServer,
                              QStringLiteral("O CERTIFICADO DO SERVIDOR DE ATUALIZAÇÃO NÃO É "
                                             "CONFIÁVEL; NADA FOI BAIXADO.\r\r") +
                                  detalhe);
    case CURLE_LOGIN_DENIED:
        throw platform::Error(platform::ErrorKind::SupportServer,
                              QStringLiteral("O SERVIDOR DE ATUALIZAÇÃO RECUSOU A CONTA DE "
                                             "ATUALIZAÇÃO."));
    // libcurl gives this code when the server refuses to enter the folder, hence the folder's name
    // in the message.
    case CURLE_REMOTE_ACCESS_DENIED:
        throw platform::Error(platform::ErrorKind::SupportServer,
                              QStringLiteral("ACESSO NEGADO À PASTA \"%1\" DO SERVIDOR DE "
                                             "ATUALIZAÇÃO.")
                                  .arg(pasta_));
    case CURLE_REMOTE_FILE_NOT_FOUND:
        throw platform::Error(
            platform::ErrorKind::SupportServer,
            QStringLiteral("O ARQUIVO \"%1\" NÃO EXISTE NO SERVIDOR DE ATUALIZAÇÃO.").arg(arquivo));
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        throw platform::Error(
            platform::ErrorKind::SupportServer,
            QStringLiteral("A CONEXÃO COM O SERVIDOR DE ATUALIZAÇÃO FOI INTERROMPIDA."
                           "\r\r") +
                detalhe);
    // Reached through either limit set above: no reply to a command, or a stalled transfer.
    case CURLE_OPERATION_TIMEDOUT:
        throw platform::Error(platform::ErrorKind::SupportServer,
                              QStringLiteral("O SERVIDOR DE ATUALIZAÇÃO PAROU DE RESPONDER.\r\r") +
                                  detalhe);
    case CURLE_WRITE_ERROR:
        // Only buscar's size limit is worded here. With a destination, the general error below is
        // thrown and baixar replaces it with the receiver's reason.
        if (transfer->recusado && !transfer->destino)
            throw platform::Error(
                platform::ErrorKind::SupportServer,
                QStringLiteral("O ARQUIVO \"%1\" DO SERVIDOR DE ATUALIZAÇÃO PASSA DE "
                               "%2 BYTES.")
                    .arg(arquivo)
                    .arg(transfer->limite));
        [[fallthrough]];
    default: {
        long verificacao = 0;
        curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verificacao);
        throw platform::Error(platform::ErrorKind::SupportServer,
                              platform::transportFailureText(platform::updateServerPeer(),
                                                             resultado, verificacao,
                                                             QString::fromUtf8(textoErro)));
    }
    }
}

} // namespace support
