#pragma once
// The maker's update server for the tests: pyftpdlib over TLS on 127.0.0.1 (a port chosen at run
// time), serving a folder of its own, with releases published into it as the maker does.

#include "platform/installation_settings.h"
#include "platform/scripted_interaction.h"
#include "support/update_release.h"
#include "support/update_state.h"
#include "testkit/temp_dir.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

namespace update_test {

inline const QString kPastaRemota = QStringLiteral("www/cartorios/Sondrelia");
inline const QString kExecutavel = QStringLiteral("sondrelia");

struct OpcoesServidor {
    const char* certificado = "server"; // a pair from the test authority's folder; nullptr: no TLS
    std::optional<qint64> cortarApos;   // drop downloads after this many bytes
};

class ServidorAtualizacao {
public:
    explicit ServidorAtualizacao(OpcoesServidor opcoes = {});
    ~ServidorAtualizacao();
    ServidorAtualizacao(const ServidorAtualizacao&) = delete;
    ServidorAtualizacao& operator=(const ServidorAtualizacao&) = delete;

    // The served folder of the executable.
    QString pasta() const;
    QString arquivo(const QString& nome) const;
    // The installation's settings for this server, trusting the test authority.
    platform::UpdateServer configuracao(const support::ChaveEd25519& chave) const;

private:
    testkit::TempDir raiz_;
    QProcess processo_;
    int porta_ = 0;
};

// What a test of the update's steps needs: the running executable's folder, the maker's server
// and key, a scripted clerk and the data module's update fields.
class UpdateStepsTest : public ::testing::Test {
protected:
    testkit::TempDir local_;
    ServidorAtualizacao servidor_;
    const support::ChaveEd25519 chave_ = support::ChaveEd25519::gerar();
    platform::ScriptedInteraction interacao_;
    platform::ScopedInteraction seam_{interacao_};
    support::EstadoAtualizacao estado_;
    QMap<QString, QByteArray> antes_; // the local folder before the update
};

// A small program standing in for the executable: started, it writes `marca` into
// "iniciado.txt" beside itself.
QByteArray programa(const QString& marca);

// Writes a file with the given content and modification time, executable by its owner.
void gravar(const QString& caminho, const QByteArray& conteudo, const QDateTime& data);

// The maker's release: the executable in `pasta` with its signature and statement.
void publicar(const QString& pasta, const QByteArray& conteudo, const QString& versao,
              const support::ChaveEd25519& chave, const QDateTime& data);

// The files of a folder, by name, with their contents.
QMap<QString, QByteArray> conteudo(const QString& pasta);

} // namespace update_test
