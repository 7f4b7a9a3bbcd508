#include "password.h"

#include "platform/installation_settings.h"
#include "platform/terminal.h"

#include <QFile>
#include <QFileInfo>

namespace cli {

using namespace Qt::StringLiterals;

QString readPassword(const QString& passwordFile) {
    if (!passwordFile.isEmpty()) {
        const QString name = QFileInfo(passwordFile).fileName();
        if (!QFileInfo::exists(passwordFile))
            throw PasswordError(u"O ARQUIVO DE SENHA \"%1\" NÃO FOI ENCONTRADO."_s.arg(name));
        if (platform::openToOthers(passwordFile))
            throw PasswordError(
                u"O ARQUIVO DE SENHA \"%1\" PODE SER LIDO OU ALTERADO POR OUTROS USUÁRIOS."
                u"\r\rRESTRINJA O ACESSO AO DONO DO ARQUIVO (chmod 600)."_s.arg(name));
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly))
            throw PasswordError(u"NÃO FOI POSSÍVEL LER O ARQUIVO DE SENHA \"%1\"."_s.arg(name));
        // The first line; the line end a text editor leaves is not part of the password.
        QString password = QString::fromUtf8(file.readLine());
        while (password.endsWith(u'\n') || password.endsWith(u'\r'))
            password.chop(1);
        return password;
    }
    if (qEnvironmentVariableIsSet(kPasswordVariable))
        return qEnvironmentVariable(kPasswordVariable);
    if (platform::standardInputIsTerminal())
        return platform::readHiddenLine(u"Senha: "_s);
    throw PasswordError(u"INFORME A SENHA COM --password-file ARQUIVO OU NA VARIÁVEL "
                        u"SONDRELIA_PASSWORD: NÃO HÁ TERMINAL PARA PEDI-LA."_s);
}

} // namespace cli
