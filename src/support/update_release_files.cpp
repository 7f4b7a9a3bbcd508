/*
 * Signs a release executable and checks a signed one, working on the file and two companions whose
 * names are the executable's path plus a fixed suffix. Signing hashes the executable, fills a
 * statement from the hash and the file's details, then writes the signature and the signed
 * statement. Checking goes the other way: the statement is read and authenticated first, and the
 * executable is then measured against it. Failures to open, read or write come out as Files
 * errors, mismatches found here as Signing errors.
 */
#include "support/update_release_files.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace support {

namespace {

// Executables are read in blocks of 1,048,576 bytes, so hashing one never needs the whole file in
// memory.
constexpr qint64 kPedaco = 1 << 20;

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
// leaves an earlier file of that name untouched.
void gravar(const QString& caminho, const QByteArray& dados) {
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() ||
        !arquivo.commit())
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL GRAVAR \"%1\": %2")
                                  .arg(caminho, arquivo.errorString()));
}

} // namespace

QByteArray lerArquivo(const QString& caminho, qint64 limite) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw platform::Error(
            platform::ErrorKind::Files,
            QStringLiteral("NÃO FOI POSSÍVEL LER \"%1\": %2").arg(caminho, arquivo.errorString()));
    // The size is tested before the read, so an oversized file is refused without being loaded; a
    // file of exactly `limite` bytes passes.
    if (arquivo.size() > limite)
        throw platform::Error(
            platform::ErrorKind::Files,
            QStringLiteral("O ARQUIVO \"%1\" PASSA DE %2 BYTES.").arg(caminho).arg(limite));
    return arquivo.readAll();
}

Declaracao assinarExecutavel(const ChaveEd25519& chave, const QString& executavel,
                             const Versao& versao) {
    QFile arquivo(executavel);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL LER \"%1\": %2")
                                  .arg(executavel, arquivo.errorString()));
    Sha256 sha;
    while (!arquivo.atEnd())
        sha.acrescentar(arquivo.read(kPedaco));
    const QFileInfo info(executavel);
    Declaracao declaracao{info.fileName(), versao, info.lastModified().toUTC(), info.size(),
                          sha.resultado()};
    // Cuts the file date to whole seconds: 12:00:05.250 becomes 12:00:05.000.
    declaracao.gerado = declaracao.gerado.addMSecs(-declaracao.gerado.time().msec());
    gravar(executavel + QString::fromLatin1(kSufixoAssinatura),
           chave.assinar(mensagemDoExecutavel(declaracao.sha256)));
    gravar(executavel + QString::fromLatin1(kSufixoDeclaracao),
           declaracaoAssinada(declaracao, chave));
    return declaracao;
}

Declaracao verificarExecutavel(const ChaveEd25519& chave, const QString& executavel) {
    const Declaracao declaracao = lerDeclaracao(
        lerArquivo(executavel + QString::fromLatin1(kSufixoDeclaracao), kTamanhoMaximoDeclaracao),
        chave, Origem::Local);
    // A correctly signed statement may still belong to another executable, so its name must equal
    // this file's name.
    if (declaracao.arquivo != QFileInfo(executavel).fileName())
        throw platform::Error(
            platform::ErrorKind::Signing,
            QStringLiteral("A DECLARAÇÃO DE VERSÃO É DO ARQUIVO \"%1\".").arg(declaracao.arquivo));
    VerificacaoExecutavel verificacao(
        declaracao,
        lerArquivo(executavel + QString::fromLatin1(kSufixoAssinatura), kTamanhoMaximoDeclaracao),
        chave, Origem::Local);
    QFile arquivo(executavel);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL LER \"%1\": %2")
                                  .arg(executavel, arquivo.errorString()));
    while (!arquivo.atEnd()) {
        if (!verificacao.acrescentar(arquivo.read(kPedaco)))
            throw platform::Error(platform::ErrorKind::Signing, verificacao.motivo());
    }
    verificacao.concluir();
    return declaracao;
}

} // namespace support
