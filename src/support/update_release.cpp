/*
 * Signs and checks releases with Ed25519 through OpenSSL, first the text statement and then the
 * executable. corpo fixes the statement's exact bytes, declaracaoAssinada appends their signature,
 * and lerDeclaracao checks that signature before it reads any field. The Declaracao then feeds
 * VerificacaoExecutavel, which counts and hashes pieces in acrescentar and decides in concluir, so
 * the file must not be used until concluir has returned. Refusals leave as a platform::Error,
 * except in acrescentar, which returns false.
 */
#include "support/update_release.h"

#include "platform/error.h"

#include <QList>
#include <QRegularExpression>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace support {

namespace {

constexpr qsizetype kTamanhoChavePublica = 32;
// First line of each statement. Changing it makes lerDeclaracao refuse the statements already
// signed.
const QByteArray kCabecalho = QByteArrayLiteral("SONDRELIA-VERSAO 1");
// Signed in front of the digest. A statement starts with a different text, so a signature made for
// one kind of message cannot pass for the other.
const QByteArray kRotuloExecutavel = QByteArrayLiteral("SONDRELIA-EXECUTAVEL 1\n");

[[noreturn]] void recusar(const QString& motivo) {
    throw platform::Error(platform::ErrorKind::Signing, motivo);
}

QString onde(Origem origem) {
    return origem == Origem::Servidor ? QStringLiteral("NO SERVIDOR") : QStringLiteral("LOCAL");
}

// Takes ownership at once, so a refused key is still freed. Null, which OpenSSL's readers return
// on failure, is refused before the type is asked for; the type matters because a PEM block may
// hold another kind of key, such as RSA.
platform::Held<EVP_PKEY> possuir(EVP_PKEY* lida) {
    platform::Held<EVP_PKEY> chave(lida);
    if (!chave)
        recusar(QStringLiteral("A CHAVE DE ASSINATURA NÃO É UMA CHAVE ED25519 VÁLIDA."));
    if (EVP_PKEY_get_id(chave.get()) != EVP_PKEY_ED25519)
        recusar(QStringLiteral("A CHAVE DE ASSINATURA NÃO É UMA CHAVE ED25519."));
    return chave;
}

// Writes into a memory BIO. No cipher is given, so a private key comes out as unencrypted PEM.
QByteArray paraPem(EVP_PKEY* chave, bool privada) {
    const platform::Held<BIO> saida(BIO_new(BIO_s_mem()));
    const int ok = privada ? PEM_write_bio_PrivateKey(saida.get(), chave, nullptr, nullptr, 0,
                                                      nullptr, nullptr)
                           : PEM_write_bio_PUBKEY(saida.get(), chave);
    if (ok != 1)
        recusar(QStringLiteral("NÃO FOI POSSÍVEL ESCREVER A CHAVE."));
    // `dados` points into the BIO's own memory, so the bytes are copied into the result before
    // `saida` is freed.
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(saida.get(), &dados);
    return QByteArray(dados, static_cast<qsizetype>(tamanho));
}

// The BIO reads straight from `pem` without copying it, so `pem` must outlive it.
platform::Held<BIO> leitura(const QByteArray& pem) {
    return platform::Held<BIO>(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
}

const unsigned char* bytes(QByteArrayView dados) {
    return reinterpret_cast<const unsigned char*>(dados.data());
}

// The signature covers these exact bytes, so one changed space invalidates it. Labels and order
// must match `chaves` in lerDeclaracao, and the digest must stay in lower-case hex, the only form
// accepted there. A file name with a line break would add a line and be refused on reading.
QByteArray corpo(const Declaracao& d) {
    return kCabecalho + "\nARQUIVO " + d.arquivo.toUtf8() + "\nVERSAO " +
           d.versao.texto().toUtf8() + "\nGERADO " +
           d.gerado.toUTC().toString(Qt::ISODate).toUtf8() + "\nTAMANHO " +
           QByteArray::number(d.tamanho) + "\nSHA256 " + d.sha256.toHex() + "\n";
}

} // namespace

// Both objects now hold the same pointer and each will free it, so OpenSSL's count has to go up;
// otherwise the second release would hit a freed key. A moved-from source holds null and is
// skipped.
ChaveEd25519::ChaveEd25519(const ChaveEd25519& outra) : chave_(outra.chave_.get()) {
    if (chave_)
        EVP_PKEY_up_ref(chave_.get());
}

// Copies first and swaps after, so self-assignment works and the old key is released with `copia`.
ChaveEd25519& ChaveEd25519::operator=(const ChaveEd25519& outra) {
    ChaveEd25519 copia(outra);
    chave_.swap(copia.chave_);
    return *this;
}

ChaveEd25519 ChaveEd25519::gerar() {
    ChaveEd25519 nova;
    nova.chave_ = possuir(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    return nova;
}

ChaveEd25519 ChaveEd25519::lerPrivada(const QByteArray& pem) {
    const auto entrada = leitura(pem);
    ChaveEd25519 lida;
    lida.chave_ = possuir(PEM_read_bio_PrivateKey(entrada.get(), nullptr, nullptr, nullptr));
    return lida;
}

ChaveEd25519 ChaveEd25519::lerPublica(const QString& texto) {
    // Trimmed so that spaces or a line end around the stored text do not spoil the decoding.
    const QByteArray dados = texto.trimmed().toLatin1();
    ChaveEd25519 lida;
    if (dados.startsWith("-----BEGIN")) {
        const auto entrada = leitura(dados);
        lida.chave_ = possuir(PEM_read_bio_PUBKEY(entrada.get(), nullptr, nullptr, nullptr));
        return lida;
    }
    // Without the abort flag Qt skips invalid characters, and a mistyped key could still decode to
    // something.
    const auto decodificada =
        QByteArray::fromBase64Encoding(dados, QByteArray::AbortOnBase64DecodingErrors);
    // 32 bytes take 44 base64 characters. The length is checked here so that the message points to
    // the settings; an empty setting decodes to 0 bytes and ends here too.
    if (!decodificada || decodificada.decoded.size() != kTamanhoChavePublica)
        recusar(QStringLiteral("A CHAVE PÚBLICA DE ATUALIZAÇÃO NAS CONFIGURAÇÕES DA INSTALAÇÃO "
                               "NÃO É VÁLIDA."));
    lida.chave_ =
        possuir(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(decodificada.decoded),
                                            static_cast<std::size_t>(decodificada.decoded.size())));
    return lida;
}

QByteArray ChaveEd25519::privadaPem() const {
    return paraPem(chave_.get(), true);
}

QByteArray ChaveEd25519::publicaPem() const {
    return paraPem(chave_.get(), false);
}

// Gives the base64 form that lerPublica reads back.
QString ChaveEd25519::publicaBase64() const {
    QByteArray bruta(kTamanhoChavePublica, '\0');
    auto tamanho = static_cast<std::size_t>(bruta.size());
    EVP_PKEY_get_raw_public_key(chave_.get(), reinterpret_cast<unsigned char*>(bruta.data()),
                                &tamanho);
    return QString::fromLatin1(bruta.toBase64());
}

QByteArray ChaveEd25519::assinar(QByteArrayView mensagem) const {
    const platform::Held<EVP_MD_CTX> contexto(EVP_MD_CTX_new());
    QByteArray assinatura(kTamanhoAssinatura, '\0');
    // Passes the buffer's capacity in; OpenSSL writes the signature's length back.
    auto tamanho = static_cast<std::size_t>(assinatura.size());
    // Ed25519 takes no separate digest, hence the null, and signs the message in a single call
    // rather than piece by piece. A key without its private half fails here.
    if (EVP_DigestSignInit(contexto.get(), nullptr, nullptr, nullptr, chave_.get()) != 1 ||
        EVP_DigestSign(contexto.get(), reinterpret_cast<unsigned char*>(assinatura.data()),
                       &tamanho, bytes(mensagem), static_cast<std::size_t>(mensagem.size())) != 1)
        recusar(QStringLiteral("NÃO FOI POSSÍVEL ASSINAR: A CHAVE NÃO É UMA CHAVE PRIVADA."));
    return assinatura;
}

// A wrong length, a mismatch and an OpenSSL failure all give false; nothing is thrown.
bool ChaveEd25519::confere(QByteArrayView mensagem, QByteArrayView assinatura) const {
    if (assinatura.size() != kTamanhoAssinatura)
        return false;
    const platform::Held<EVP_MD_CTX> contexto(EVP_MD_CTX_new());
    // Compared with 1 because OpenSSL may also return a negative number on errors, which would
    // count as true.
    return EVP_DigestVerifyInit(contexto.get(), nullptr, nullptr, nullptr, chave_.get()) == 1 &&
           EVP_DigestVerify(contexto.get(), bytes(assinatura),
                            static_cast<std::size_t>(assinatura.size()), bytes(mensagem),
                            static_cast<std::size_t>(mensagem.size())) == 1;
}

// The digest goes in raw, not as hex: 23 label bytes and 32 digest bytes make 55. Signing and
// concluir must both build the message this way.
QByteArray mensagemDoExecutavel(const QByteArray& sha256) {
    return kRotuloExecutavel + sha256;
}

QByteArray declaracaoAssinada(const Declaracao& declaracao, const ChaveEd25519& chave) {
    const QByteArray texto = corpo(declaracao);
    // The signature covers the text up to and including the line end before "ASSINATURA ".
    return texto + "ASSINATURA " + chave.assinar(texto).toBase64() + "\n";
}

Declaracao lerDeclaracao(QByteArrayView texto, const ChaveEd25519& chave, Origem origem) {
    const QString declaracao = QStringLiteral("A DECLARAÇÃO DE VERSÃO ") + onde(origem);
    const QString malformada = declaracao + QStringLiteral(" NÃO ESTÁ NO FORMATO ESPERADO.");
    // Checked before the text is copied: 4096 bytes pass, 4097 do not.
    if (texto.size() > kTamanhoMaximoDeclaracao)
        recusar(declaracao + QStringLiteral(" PASSA DE %1 BYTES.").arg(kTamanhoMaximoDeclaracao));
    // An upload in text mode turns every line end into CR LF; the maker signed the LF text.
    QByteArray dados = texto.toByteArray();
    dados.replace("\r\n", "\n");
    // Searched from the end, so the same word inside a file name does not cut the body short.
    // Base64 has no spaces, so the signature cannot contain the label.
    const qsizetype fimDoCorpo = dados.lastIndexOf("ASSINATURA ");
    // The label must start a line after some body, and the text must end with a line end, which
    // the decoding below cuts off.
    if (fimDoCorpo <= 0 || dados[fimDoCorpo - 1] != '\n' || !dados.endsWith('\n'))
        recusar(malformada);
    const QByteArray corpoLido = dados.left(fimDoCorpo);
    // 11 is the length of "ASSINATURA " with its space.
    const auto assinatura = QByteArray::fromBase64Encoding(dados.mid(fimDoCorpo + 11).chopped(1),
                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!assinatura || !chave.confere(corpoLido, assinatura.decoded))
        recusar(declaracao + QStringLiteral(" NÃO FOI ASSINADA COM A CHAVE DO FABRICANTE."));

    // Signed by the maker: the fields are read strictly all the same.
    const QList<QByteArray> linhas = corpoLido.chopped(1).split('\n');
    const QList<QByteArray> chaves{"ARQUIVO", "VERSAO", "GERADO", "TAMANHO", "SHA256"};
    // The header and five fields make six lines. The last line end was cut before splitting, as it
    // would have yielded an empty seventh.
    if (linhas.size() != chaves.size() + 1 || linhas.first() != kCabecalho)
        recusar(malformada);
    QList<QString> valores;
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        const QByteArray& linha = linhas[i + 1];
        // Each label is expected at its own position, so a missing, repeated or reordered field is
        // refused.
        if (!linha.startsWith(chaves[i] + ' '))
            recusar(malformada);
        valores.append(QString::fromUtf8(linha.mid(chaves[i].size() + 1)));
    }
    Declaracao lida;
    lida.arquivo = valores[0];
    lida.versao = Versao::ler(valores[1]);
    lida.gerado = QDateTime::fromString(valores[2], Qt::ISODate);
    bool tamanhoOk = false;
    lida.tamanho = valores[3].toLongLong(&tamanhoOk);
    lida.sha256 = QByteArray::fromHex(valores[4].toLatin1());
    // The digest's text is matched, not its decoded bytes, because fromHex skips invalid
    // characters. 64 digits make the 32 bytes.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (lida.arquivo.isEmpty() || !lida.gerado.isValid() || !tamanhoOk || lida.tamanho <= 0 ||
        !hex.match(valores[4]).hasMatch())
        recusar(malformada);
    return lida;
}

Sha256::Sha256() : contexto_(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(contexto_.get(), EVP_sha256(), nullptr);
}

void Sha256::acrescentar(QByteArrayView dados) {
    EVP_DigestUpdate(contexto_.get(), dados.data(), static_cast<std::size_t>(dados.size()));
}

QByteArray Sha256::resultado() {
    // Sized for OpenSSL's largest digest, then cut to the 32 bytes SHA-256 writes. This ends the
    // calculation, so no data may be added afterwards.
    QByteArray resumo(EVP_MAX_MD_SIZE, '\0');
    unsigned int tamanho = 0;
    EVP_DigestFinal_ex(contexto_.get(), reinterpret_cast<unsigned char*>(resumo.data()), &tamanho);
    resumo.truncate(static_cast<qsizetype>(tamanho));
    return resumo;
}

VerificacaoExecutavel::VerificacaoExecutavel(Declaracao declaracao, QByteArray assinatura,
                                             ChaveEd25519 chave, Origem origem)
    : declaracao_(std::move(declaracao)), assinatura_(std::move(assinatura)),
      chave_(std::move(chave)) {
    // Tested on construction, before any byte of the executable is taken.
    if (assinatura_.size() != kTamanhoAssinatura)
        recusar(QStringLiteral("A ASSINATURA DO EXECUTÁVEL %1 NÃO É VÁLIDA: TEM %2 BYTES EM "
                               "VEZ DE %3.")
                    .arg(onde(origem))
                    .arg(assinatura_.size())
                    .arg(kTamanhoAssinatura));
}

bool VerificacaoExecutavel::acrescentar(QByteArrayView dados) {
    // Counted before hashing: with 1000 bytes declared and 900 received, a piece of 100 passes and
    // one of 101 is refused. The count stays too high after a refusal, so later pieces and
    // concluir fail as well.
    recebidos_ += dados.size();
    if (recebidos_ > declaracao_.tamanho) {
        motivo_ = QStringLiteral("O EXECUTÁVEL PASSA DO TAMANHO DECLARADO (%1 BYTES).")
                      .arg(declaracao_.tamanho);
        return false;
    }
    sha_.acrescentar(dados);
    return true;
}

// Call once, after the last piece, since resultado ends the hash.
void VerificacaoExecutavel::concluir() {
    if (recebidos_ != declaracao_.tamanho)
        recusar(QStringLiteral("O EXECUTÁVEL ESTÁ INCOMPLETO: %1 DE %2 BYTES.")
                    .arg(recebidos_)
                    .arg(declaracao_.tamanho));
    const QByteArray resumo = sha_.resultado();
    // The digest must equal the one in the statement, and the separate signature must cover it
    // too, so a signature file from another build is refused even if the maker's key made it.
    if (resumo != declaracao_.sha256 || !chave_.confere(mensagemDoExecutavel(resumo), assinatura_))
        recusar(QStringLiteral("O EXECUTÁVEL NÃO CONFERE COM A ASSINATURA DO "
                               "FABRICANTE."));
}

} // namespace support
