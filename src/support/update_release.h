#pragma once
// A release as the maker publishes it. Beside the executable the server holds
//   <name>.sig     the Ed25519 signature (64 bytes) over the executable's bytes, taken over
//                  their SHA-256 digest so that it is checked while the file arrives;
//   <name>.versao  a signed statement of the file's name, version, build moment, size and digest.
// Only an executable that matches both, signed with the maker's key, is ever put in place.

#include "platform/openssl_handles.h"
#include "support/update_version.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace support {

inline constexpr auto kSufixoAssinatura = ".sig";
inline constexpr auto kSufixoDeclaracao = ".versao";
inline constexpr qsizetype kTamanhoAssinatura = 64;
inline constexpr qsizetype kTamanhoMaximoDeclaracao = 4096;

// An Ed25519 key, private (for the maker's tool) or public (for the program).
class ChaveEd25519 {
public:
    static ChaveEd25519 gerar();
    // A private key in PEM (PKCS#8), as written by salvarPrivada.
    static ChaveEd25519 lerPrivada(const QByteArray& pem);
    // A public key as the settings hold it: base64 of its 32 bytes, or a PEM block.
    static ChaveEd25519 lerPublica(const QString& texto);

    // A copy shares the key, whose references OpenSSL counts.
    ChaveEd25519(const ChaveEd25519& outra);
    ChaveEd25519& operator=(const ChaveEd25519& outra);
    ChaveEd25519(ChaveEd25519&&) noexcept = default;
    ChaveEd25519& operator=(ChaveEd25519&&) noexcept = default;
    ~ChaveEd25519() = default;

    QByteArray privadaPem() const;
    QByteArray publicaPem() const;
    QString publicaBase64() const;

    QByteArray assinar(QByteArrayView mensagem) const;
    bool confere(QByteArrayView mensagem, QByteArrayView assinatura) const;

private:
    ChaveEd25519() = default;

    platform::Held<EVP_PKEY> chave_;
};

struct Declaracao {
    QString arquivo; // the executable's name on the server
    Versao versao;
    QDateTime gerado; // build moment, UTC, to the second
    qint64 tamanho = 0;
    QByteArray sha256; // the executable's digest, 32 bytes
};

// What the executable's signature covers: a fixed label and the file's SHA-256 digest.
QByteArray mensagemDoExecutavel(const QByteArray& sha256);

// The statement's text, signed, as it is stored beside the executable.
QByteArray declaracaoAssinada(const Declaracao& declaracao, const ChaveEd25519& chave);
// Where a statement and its signature were read, as the messages name them: on the update server,
// or files on this computer (the release tool's check).
enum class Origem { Servidor, Local };

// Reads and checks a statement: its form, its signature by `chave`, its version. Throws
// platform::Error with the reason.
Declaracao lerDeclaracao(QByteArrayView texto, const ChaveEd25519& chave, Origem origem);

// SHA-256 over data arriving piece by piece.
class Sha256 {
public:
    Sha256();
    void acrescentar(QByteArrayView dados);
    QByteArray resultado();

private:
    platform::Held<EVP_MD_CTX> contexto_;
};

// Checks an executable as its bytes arrive against its statement and signature: nothing beyond the
// stated size is accepted, and at the end the size, the digest and the signature must match.
class VerificacaoExecutavel {
public:
    VerificacaoExecutavel(Declaracao declaracao, QByteArray assinatura, ChaveEd25519 chave,
                          Origem origem);

    // False (and the reason in motivo()) once more bytes came than the statement names.
    bool acrescentar(QByteArrayView dados);
    // Throws platform::Error unless everything arrived and matches.
    void concluir();
    const QString& motivo() const { return motivo_; }
    const Declaracao& declaracao() const { return declaracao_; }

private:
    Declaracao declaracao_;
    QByteArray assinatura_;
    ChaveEd25519 chave_;
    Sha256 sha_;
    qint64 recebidos_ = 0;
    QString motivo_;
};

} // namespace support
