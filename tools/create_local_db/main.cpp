// sondrelia-create-local-db <path> [--server HOST --user NAME] [--wsdl URL] [--version N]
//
// Creates a new local database at the current schema version with its parameters row, or at an
// older version (1 to 11) as earlier programs left it, to watch or test its upgrade. Without a
// server the file is made through the embedded engine; with one, the path is the server's. The
// password is read from ISC_PASSWORD (the Firebird client's own variable), never from the command
// line, where other users of the machine could read it.

#include "db/local_schema.h"
#include "platform/error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Messages separate their paragraphs with carriage returns, which a terminal would overprint.
QString forTerminal(QString text) {
    return text.replace(u'\r', u'\n');
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sondrelia-create-local-db"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cria um banco de dados local novo (versão %1 do esquema). A senha do "
                       "servidor vem da variável de ambiente ISC_PASSWORD.")
            .arg(db::kLocalSchemaVersion));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("caminho"),
        QStringLiteral("arquivo do banco (no servidor, quando informado)"));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("servidor Firebird (vazio: motor embarcado)"),
                                    QStringLiteral("host"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("usuário (padrão: ISC_USER ou SYSDBA)"),
                                  QStringLiteral("nome"));
    const QCommandLineOption wsdl(
        QStringLiteral("wsdl"), QStringLiteral("endereço do WSDL de homologação"),
        QStringLiteral("url"), QString::fromLatin1(db::kDemoHomologationWsdl));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("versão do esquema, de %1 a %2 (padrão: %2)")
                                         .arg(db::kFirstLocalSchemaVersion)
                                         .arg(db::kLocalSchemaVersion),
                                     QStringLiteral("n"), QString::number(db::kLocalSchemaVersion));
    parser.addOptions({server, user, wsdl, version});
    parser.process(app);

    QTextStream err(stderr);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1) {
        err << parser.helpText();
        return 2;
    }

    db::ConnectionParams params;
    params.server = parser.value(server);
    params.database = params.server.isEmpty() ? QFileInfo(arguments.front()).absoluteFilePath()
                                              : arguments.front();
    params.user = parser.isSet(user) ? parser.value(user) : qEnvironmentVariable("ISC_USER");
    if (params.user.isEmpty())
        params.user = QStringLiteral("SYSDBA");
    params.password = qEnvironmentVariable("ISC_PASSWORD");
    if (!params.server.isEmpty() && params.password.isEmpty()) {
        err << QStringLiteral(
            "Informe a senha do servidor na variável de ambiente ISC_PASSWORD.\n");
        return 2;
    }

    bool isNumber = false;
    const int schemaVersion = parser.value(version).toInt(&isNumber);
    if (!isNumber) {
        err << QStringLiteral("Versão inválida: ") << parser.value(version) << '\n';
        return 2;
    }

    try {
        db::createLocalDatabase(params, parser.value(wsdl), schemaVersion);
    } catch (const platform::Error& e) {
        err << forTerminal(e.text()) << '\n';
        return 1;
    }
    QTextStream(stdout) << QStringLiteral("Banco local criado: ") << params.database << '\n';
    return 0;
}
