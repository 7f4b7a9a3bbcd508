// sondrelia-release: the maker's tool for publishing a release of the program.
//
//   sondrelia-release keygen DIR                          a new signing key pair in DIR
//   sondrelia-release sign PRIVATE-KEY EXECUTABLE VERSION  writes EXECUTABLE.sig and .versao
//   sondrelia-release verify PUBLIC-KEY EXECUTABLE         the program's own check; exit 1 when
//   refused

#include "platform/error.h"
#include "support/update_release_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Turns one command line into one of three operations on Ed25519 release keys and signatures, with
// the cryptography and file formats left to the support library. The commands share files rather
// than memory: keygen writes the pair, sign reads the private half and verify the public half, so
// a pair must exist before the other two can run. Commands return 0 on success and report failure
// by throwing platform::Error, which main turns into a message and exit code 1.
constexpr auto kChavePrivada = "sondrelia-release.key";
constexpr auto kChavePublica = "sondrelia-release.pub";

// The text goes out in the locale's encoding, since the messages carry accented letters. The
// converted bytes are a temporary that lives until fputs returns, so the pointer must not be kept.
void escrever(FILE* saida, const QString& texto) {
    std::fputs((texto + u'\n').toLocal8Bit().constData(), saida);
}

const QString kUso = QStringLiteral(
    "Uso: sondrelia-release keygen PASTA\n"
    "     sondrelia-release sign CHAVE-PRIVADA EXECUTAVEL VERSAO\n"
    "     sondrelia-release verify CHAVE-PUBLICA EXECUTAVEL\n"
    "\n"
    "A ferramenta do fabricante para publicar uma versão do KELVO SONDRELIA.\n"
    "\n"
    "  keygen   grava em PASTA o par de chaves de assinatura (sondrelia-release.key, só do\n"
    "           dono, e sondrelia-release.pub) e mostra a linha PUBLIC_KEY= das instalações;\n"
    "           nunca sobrescreve uma chave\n"
    "  sign     grava EXECUTAVEL.sig e EXECUTAVEL.versao ao lado do executável\n"
    "  verify   confere como o programa confere antes de se atualizar; sai com 1 e o motivo\n"
    "           quando recusa");

// Exit code 2 marks a malformed command line, so a calling script can tell it from 1, a refusal or
// failure.
int uso() {
    escrever(stderr, kUso);
    return 2;
}

void gravarNovo(const QString& caminho, const QByteArray& dados, QFileDevice::Permissions modo) {
    QFile arquivo(caminho);
    // NewOnly makes the open itself fail when the file exists, so an existing key is kept without
    // a separate check beforehand.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL CRIAR \"%1\": %2")
                                  .arg(caminho, arquivo.errorString()));
    // The private key is for its owner alone, before a byte of it is written.
    if (!arquivo.setPermissions(modo) || arquivo.write(dados) != dados.size() || !arquivo.flush())
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL GRAVAR \"%1\": %2")
                                  .arg(caminho, arquivo.errorString()));
}

// An already existing folder is accepted, because mkpath succeeds on it. The private key is
// written first, so one already there stops the run before the public file is touched.
int keygen(const QString& pasta) {
    if (!QDir().mkpath(pasta))
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL CRIAR A PASTA \"%1\".").arg(pasta));
    const QDir dir(pasta);
    const auto chave = support::ChaveEd25519::gerar();
    gravarNovo(dir.filePath(QString::fromLatin1(kChavePrivada)), chave.privadaPem(),
               QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    gravarNovo(dir.filePath(QString::fromLatin1(kChavePublica)), chave.publicaPem(),
               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                   QFileDevice::ReadOther);
    // Only the private key's path is printed, never its contents; the public key is printed in
    // full as base64.
    escrever(stdout,
             QStringLiteral("chave privada: %1 (só o dono lê; guarde fora do servidor)\n"
                            "chave pública: %2\n"
                            "nas configurações da instalação, seção [UPDATE]:\n"
                            "PUBLIC_KEY=%3")
                 .arg(dir.filePath(QString::fromLatin1(kChavePrivada)),
                      dir.filePath(QString::fromLatin1(kChavePublica)), chave.publicaBase64()));
    return 0;
}

int sign(const QString& chavePrivada, const QString& executavel, const QString& versao) {
    const auto chave =
        support::ChaveEd25519::lerPrivada(support::lerArquivo(chavePrivada, 64 * 1024));
    const auto declaracao =
        support::assinarExecutavel(chave, executavel, support::Versao::ler(versao));
    // The arguments go in by steps because the size is a number: the first call fills %1, at all
    // three places, and %2; the second fills the lowest marker left, %3; the last fills %4 to %6.
    escrever(stdout, QStringLiteral("assinado: %1 versão %2, %3 bytes, gerado %4\n"
                                    "publique junto: %1%5 e %1%6")
                         .arg(declaracao.arquivo, declaracao.versao.texto())
                         .arg(declaracao.tamanho)
                         .arg(declaracao.gerado.toString(Qt::ISODate),
                              QString::fromLatin1(support::kSufixoAssinatura),
                              QString::fromLatin1(support::kSufixoDeclaracao)));
    return 0;
}

// There is no result to test: a refusal has to arrive as an exception, so reaching the OK line
// means the check passed.
int verify(const QString& chavePublica, const QString& executavel) {
    const auto chave = support::ChaveEd25519::lerPublica(
        QString::fromLatin1(support::lerArquivo(chavePublica, 64 * 1024)));
    const auto declaracao = support::verificarExecutavel(chave, executavel);
    escrever(stdout, QStringLiteral("OK: %1 versão %2, %3 bytes, gerado %4")
                         .arg(declaracao.arquivo, declaracao.versao.texto())
                         .arg(declaracao.tamanho)
                         .arg(declaracao.gerado.toString(Qt::ISODate)));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args == QStringList{QStringLiteral("--help")}) {
        escrever(stdout, kUso);
        return 0;
    }
    try {
        // The counts include the command word, so sign with its three operands needs 4. Testing
        // the size first also keeps args[0] from being read on an empty list.
        if (args.size() == 2 && args[0] == u"keygen")
            return keygen(args[1]);
        if (args.size() == 4 && args[0] == u"sign")
            return sign(args[1], args[2], args[3]);
        if (args.size() == 3 && args[0] == u"verify")
            return verify(args[1], args[2]);
        return uso();
    } catch (const platform::Error& e) {
        escrever(stderr, QStringLiteral("RECUSADO: ") + e.text());
        return 1;
    }
}
