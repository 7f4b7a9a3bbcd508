#pragma once
// The client of the maker's update server: FTP with TLS required on the control and the data
// connections, the server's certificate verified, passive mode, IPv4, no proxy. One connection
// serves every call until it is disconnected. The account's password is never logged or shown.

#include "platform/curl_handle.h"
#include "platform/error.h"
#include "platform/installation_settings.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace support {

struct ArquivoRemoto {
    QDateTime modificado; // the file's last modification (MDTM), UTC
    qint64 tamanho = -1;  // SIZE, -1 when the server does not tell
};

class ClienteFtps {
public:
    explicit ClienteFtps(platform::UpdateServer servidor);

    // Connects, logs in and changes to `pasta`; throws platform::Error with the reason.
    void conectar(const QString& pasta);
    bool conectado() const { return conectado_; }
    void desconectar();

    // The date and size of a file of the folder.
    ArquivoRemoto consultar(const QString& arquivo);
    // A small file of the folder, whole; throws when it is missing or passes `limite` bytes.
    QByteArray buscar(const QString& arquivo, qsizetype limite);
    // Hands a file of the folder to `destino` piece by piece as it arrives, and the count of
    // bytes so far to `progresso`. A piece refused by the destination ends the transfer with
    // the destination's own failure (`recusa`).
    void baixar(const QString& arquivo, const std::function<bool(QByteArrayView)>& destino,
                const std::function<void(qint64)>& progresso,
                const std::function<platform::Error()>& recusa);

    // A read that receives nothing for this long fails.
    std::chrono::milliseconds tempoLeitura{1000};

    struct Transfer; // one call's buffers, for the transfer's callbacks

private:
    void executar(const QString& arquivo, Transfer* transfer, bool semCorpo);
    QByteArray endereco(const QString& arquivo) const;

    platform::UpdateServer servidor_;
    QString pasta_;
    platform::CurlHandle curl_; // keeps the connection between the calls
    bool conectado_ = false;
};

} // namespace support
