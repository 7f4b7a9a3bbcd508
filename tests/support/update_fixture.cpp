/*
 * Runs a Python FTP server as a child process for the update tests and writes the files it serves.
 * The constructor creates the served folder, starts the script and waits for the port it prints;
 * configuracao() then hands out that port with the same user, password and certificate folder, so
 * both ends agree. publicar() writes an executable through gravar() and then signs it, while
 * conteudo() reads a folder back for comparison before and after an update. Certificates and
 * password are made once per process and shared by its servers.
 */
#include "support/update_fixture.h"

#include "certificates.h"
#include "support/update_release_files.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <stdexcept>

namespace update_test {

namespace {

const QString kUsuario = QStringLiteral("atualizacao");

const testkit::TempDir& certificados() {
    static const testkit::TempDir pasta = [] {
        testkit::TempDir dir;
        central_sim::makeTestCertificates(dir.path());
        return dir;
    }();
    return pasta;
}

QString senha() {
    static const QString valor =
        QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral("x");
    return valor;
}

} // namespace

ServidorAtualizacao::ServidorAtualizacao(OpcoesServidor opcoes) {
    QDir(raiz_.path()).mkpath(kPastaRemota);
    QStringList args{QStringLiteral(SONDRELIA_UPDATE_SERVER), QStringLiteral("--root"),
                     raiz_.path(), QStringLiteral("--user"), kUsuario};
    if (opcoes.certificado) {
        const QString base = certificados().filePath(QString::fromLatin1(opcoes.certificado));
        args << QStringLiteral("--cert") << base + QStringLiteral(".pem") << QStringLiteral("--key")
             << base + QStringLiteral(".key");
    }
    // Tests whether a limit was given, not its value, so a limit of 0 bytes is still passed on.
    if (opcoes.cortarApos)
        args << QStringLiteral("--cut-after") << QString::number(*opcoes.cortarApos);
    auto ambiente = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment, so unlike the user name it does not appear in the
    // argument list.
    ambiente.insert(QStringLiteral("SONDRELIA_UPDATE_PASSWORD"), senha());
    processo_.setProcessEnvironment(ambiente);
    processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo_.start(QStringLiteral("/usr/bin/python3"), args);
    // It prints its port once it listens.
    QByteArray saida;
    // The line may arrive in pieces, so output is gathered up to a newline; the 30 seconds apply
    // to each wait, not to the whole start.
    while (!saida.contains('\n') && processo_.waitForReadyRead(30000))
        saida += processo_.readAllStandardOutput();
    if (!saida.startsWith("PORT "))
        throw std::runtime_error("the test FTP server did not start");
    porta_ = saida.mid(5).trimmed().toInt();
}

ServidorAtualizacao::~ServidorAtualizacao() {
    processo_.terminate();
    if (!processo_.waitForFinished(10000))
        processo_.kill();
    // Reaps the process after a kill too, so that it has ended before processo_ and the served
    // folder are destroyed.
    processo_.waitForFinished();
}

QString ServidorAtualizacao::pasta() const {
    return raiz_.filePath(kPastaRemota);
}

QString ServidorAtualizacao::arquivo(const QString& nome) const {
    return pasta() + u'/' + nome;
}

platform::UpdateServer ServidorAtualizacao::configuracao(const support::ChaveEd25519& chave) const {
    return {QStringLiteral("127.0.0.1:%1").arg(porta_),
            {kUsuario, senha()},
            kPastaRemota,
            certificados().filePath(QStringLiteral("ca.pem")),
            chave.publicaBase64()};
}

QByteArray programa(const QString& marca) {
    // Going through dirname "$0" puts the marker beside the script whatever the current folder is;
    // echo ends it with a newline.
    return "#!/bin/sh\necho " + marca.toUtf8() + " > \"$(dirname \"$0\")/iniciado.txt\"\n";
}

void gravar(const QString& caminho, const QByteArray& conteudo, const QDateTime& data) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        throw std::runtime_error("cannot write " + caminho.toStdString());
    arquivo.setPermissions(arquivo.permissions() | QFileDevice::ExeOwner);
    // Set after the flush, because writing buffered data later would replace the date with the
    // current time.
    arquivo.setFileTime(data, QFileDevice::FileModificationTime);
}

void publicar(const QString& pasta, const QByteArray& conteudo, const QString& versao,
              const support::ChaveEd25519& chave, const QDateTime& data) {
    const QString executavel = pasta + u'/' + kExecutavel;
    gravar(executavel, conteudo, data);
    support::assinarExecutavel(chave, executavel, support::Versao::ler(versao));
}

QMap<QString, QByteArray> conteudo(const QString& pasta) {
    QMap<QString, QByteArray> arquivos;
    // Subfolders and hidden files are left out; QDir::System adds entries such as broken symbolic
    // links.
    for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::System)) {
        QFile arquivo(QDir(pasta).filePath(nome));
        arquivo.open(QIODevice::ReadOnly);
        arquivos.insert(nome, arquivo.readAll());
    }
    return arquivos;
}

} // namespace update_test
