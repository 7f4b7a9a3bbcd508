/*
 * Downloads a new executable from the support server and keeps it only when its checks pass. The
 * small statement and signature files come first, so a wrong name or a version that is not newer
 * ends the work before the large transfer. The executable then arrives in blocks, each one handed
 * to the verification before it is written. ArquivoTemporario owns the file on disk and deletes it
 * on any exit that did not reach aceitar.
 */
#include "support/update_download.h"

#include "platform/error.h"

#include <QFile>

#include <optional>

namespace support {

namespace {

// The statement or the signature; without them the release cannot be checked.
QByteArray conferencia(ClienteFtps& cliente, const QString& arquivo) {
    // A download failure is raised again as a Signing error, with the original text at its end, so
    // the user learns both what could not be checked and why.
    try {
        return cliente.buscar(arquivo, kTamanhoMaximoDeclaracao);
    } catch (const platform::Error& e) {
        throw platform::Error(platform::ErrorKind::Signing,
                              QStringLiteral("A VERSÃO DO SERVIDOR NÃO PODE SER CONFERIDA: NÃO FOI "
                                             "POSSÍVEL BAIXAR \"%1\".\r\r")
                                      .arg(arquivo) +
                                  e.text());
    }
}

// The temporary file, removed unless the download is accepted.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(const QString& caminho) : arquivo_(caminho) {
        // A leftover from an earlier attempt is removed, and NewOnly then insists on creating the
        // file itself. Unbuffered writing lets a full disk show up in gravar, at the block that
        // failed.
        QFile::remove(caminho);
        if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            throw platform::Error(platform::ErrorKind::Files,
                                  QStringLiteral("NÃO FOI POSSÍVEL CRIAR O ARQUIVO \"%1\": %2")
                                      .arg(caminho, arquivo_.errorString()));
    }
    // Also runs when an exception leaves baixarVersao. The file is closed first because Windows
    // does not delete an open one.
    ~ArquivoTemporario() {
        if (!aceito_) {
            arquivo_.close();
            arquivo_.remove();
        }
    }
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

    bool gravar(QByteArrayView dados) {
        return arquivo_.write(dados.data(), dados.size()) == dados.size();
    }
    QString erro() const { return arquivo_.errorString(); }
    void aceitar() {
        if (!arquivo_.flush())
            throw platform::Error(platform::ErrorKind::Files,
                                  QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O NOVO EXECUTÁVEL: ") +
                                      erro());
        arquivo_.close();
        // It will be started as a program.
        arquivo_.setPermissions(arquivo_.permissions() | QFileDevice::ExeOwner |
                                QFileDevice::ExeGroup | QFileDevice::ExeOther);
        // Set last, so a failed flush above still leaves the file to be deleted by the destructor.
        aceito_ = true;
    }

private:
    QFile arquivo_;
    bool aceito_ = false;
};

} // namespace

Declaracao baixarVersao(ClienteFtps& cliente, const QString& executavel, const QString& destino,
                        const ChaveEd25519& chave, const Versao& emUso,
                        const std::function<void(qint64)>& progresso) {
    const QString nomeDeclaracao = executavel + QString::fromLatin1(kSufixoDeclaracao);
    const QString nomeAssinatura = executavel + QString::fromLatin1(kSufixoAssinatura);
    const Declaracao declaracao =
        lerDeclaracao(conferencia(cliente, nomeDeclaracao), chave, Origem::Servidor);
    const QByteArray assinatura = conferencia(cliente, nomeAssinatura);
    // A statement can be valid and yet belong to another program, so its file name must match
    // exactly.
    if (declaracao.arquivo != executavel)
        throw platform::Error(
            platform::ErrorKind::SupportServer,
            QStringLiteral("A DECLARAÇÃO DE VERSÃO DO SERVIDOR É DO ARQUIVO \"%1\", "
                           "NÃO DE \"%2\".")
                .arg(declaracao.arquivo, executavel));
    if (!declaracao.versao.maisNovaQue(emUso))
        throw platform::Error(
            platform::ErrorKind::SupportServer,
            QStringLiteral("A VERSÃO %1 DO SERVIDOR NÃO É MAIS NOVA QUE A VERSÃO %2 "
                           "EM USO; NADA FOI ALTERADO.")
                .arg(declaracao.versao.texto(), emUso.texto()));
    VerificacaoExecutavel verificacao(declaracao, assinatura, chave, Origem::Servidor);

    // Created after the checks above, so their refusals leave a file already at destino untouched.
    ArquivoTemporario temporario(destino);
    // Carries the reason out of the block callback. A callback that returns false must fill it
    // first, because the last lambda given to baixar dereferences it without a test.
    std::optional<platform::Error> recusa;
    cliente.baixar(
        executavel,
        [&](QByteArrayView dados) {
            if (!verificacao.acrescentar(dados)) {
                recusa.emplace(platform::ErrorKind::Signing, verificacao.motivo());
                return false;
            }
            if (!temporario.gravar(dados)) {
                recusa.emplace(platform::ErrorKind::Files,
                               QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O NOVO EXECUTÁVEL: ") +
                                   temporario.erro());
                return false;
            }
            return true;
        },
        progresso, [&recusa] { return *recusa; });
    // Must come before aceitar: the blocks passed one by one, but the file as a whole is judged
    // here, and an exception from it leaves the temporary file unaccepted and so deleted.
    verificacao.concluir();
    temporario.aceitar();
    return declaracao;
}

} // namespace support
