/*
 * Reads a secret from the first source on offer: a file, then an environment variable, then the
 * terminal. The two public functions only describe their sources and wording, and one shared
 * reader does the work for both. An unusable file, or no source at all, ends in a PasswordError
 * with the text for the user.
 */
#include "password.h"

#include "platform/installation_settings.h"
#include "platform/terminal.h"

#include <QFile>
#include <QFileInfo>

namespace cli {

using namespace Qt::StringLiterals;

namespace {

struct SecretSource {
    QString file;
    const char* variable;
    QString prompt;
    QString fileNoun; // how the messages name the file
    QString noSource; // said when there is neither file, variable nor terminal
};

// A given path settles the choice: if that file fails a check, neither the variable nor the
// terminal is tried.
QString readSecret(const SecretSource& source) {
    if (!source.file.isEmpty()) {
        const QString name = QFileInfo(source.file).fileName();
        if (!QFileInfo::exists(source.file))
            throw PasswordError(u"O %1 \"%2\" NÃO FOI ENCONTRADO."_s.arg(source.fileNoun, name));
        // Comes before the file is opened, so a secret open to other users is refused unread.
        if (platform::openToOthers(source.file))
            throw PasswordError(u"O %1 \"%2\" PODE SER LIDO OU ALTERADO POR OUTROS USUÁRIOS."
                                u"\r\rRESTRINJA O ACESSO AO DONO DO ARQUIVO (chmod 600)."_s.arg(
                                    source.fileNoun, name));
        QFile file(source.file);
        if (!file.open(QIODevice::ReadOnly))
            throw PasswordError(u"NÃO FOI POSSÍVEL LER O %1 \"%2\"."_s.arg(source.fileNoun, name));
        // The first line; the line end a text editor leaves is not part of the secret.
        QString secret = QString::fromUtf8(file.readLine());
        // A loop, since a line end may be two characters: "abc\r\n" loses "\n", then "\r". Blanks
        // stay part of the secret.
        while (secret.endsWith(u'\n') || secret.endsWith(u'\r'))
            secret.chop(1);
        return secret;
    }
    // A variable that is set but empty still counts as given: an empty secret is returned and the
    // terminal is not asked.
    if (qEnvironmentVariableIsSet(source.variable))
        return qEnvironmentVariable(source.variable);
    if (platform::standardInputIsTerminal())
        return platform::readHiddenLine(source.prompt);
    throw PasswordError(source.noSource);
}

} // namespace

QString readPassword(const QString& passwordFile) {
    return readSecret({passwordFile, kPasswordVariable, u"Senha: "_s, u"ARQUIVO DE SENHA"_s,
                       u"INFORME A SENHA COM --password-file ARQUIVO OU NA VARIÁVEL "
                       u"SONDRELIA_PASSWORD: NÃO HÁ TERMINAL PARA PEDI-LA."_s});
}

QString readCertificatePin(const QString& pinFile) {
    return readSecret({pinFile, kPinVariable, u"Senha ou PIN do certificado: "_s,
                       u"ARQUIVO DO PIN"_s,
                       u"INFORME A SENHA OU O PIN DO CERTIFICADO COM --pin-file ARQUIVO OU NA "
                       u"VARIÁVEL SONDRELIA_CERT_PIN: NÃO HÁ TERMINAL PARA PEDI-LO."_s});
}

} // namespace cli
