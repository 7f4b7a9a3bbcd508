#include "db/local_schema.h"

#include "db/local_adjustments.h"
#include "db/local_schema_history.h"
#include "db/schema_toolkit_support.h"
#include "db/sql_script.h"
#include "platform/error_report.h"

#include <QFileInfo>

namespace db {

extern const char* const kLocalSchemaSql; // generated from sql/local_schema.sql

namespace {

Error creationFailure(const ConnectionParams& params, const Error& cause) {
    return toolkit::failure(
        platform::errorMessage(QStringLiteral("NÃO FOI POSSÍVEL CRIAR O BANCO DE DADOS LOCAL: ") +
                                   params.database,
                               cause),
        cause);
}

void fillSchema(Connection& connection, const QString& urlWsdl, int version) {
    if (version == kLocalSchemaVersion) {
        for (const QString& statement : localSchemaStatements())
            connection.execute(statement);
    } else {
        buildOlderLocalSchema(connection, version);
    }
    connection.execute(
        QStringLiteral("INSERT INTO PARAMETROS (VERSAO, AMBIENTE, URLWSDL, RTD, VERIFICADO) "
                       "VALUES (:VERSAO, :AMBIENTE, :URLWSDL, :RTD, :VERIFICADO)"),
        {{QStringLiteral("VERSAO"), version},
         {QStringLiteral("AMBIENTE"), QStringLiteral("H")},
         {QStringLiteral("URLWSDL"), urlWsdl},
         {QStringLiteral("RTD"), QStringLiteral("N")},
         {QStringLiteral("VERIFICADO"), QStringLiteral("N")}});
    // An older database stays as that version left it; start-up adjusts it once it is upgraded.
    if (version == kLocalSchemaVersion)
        AjustarBancoLocal(connection);
}

} // namespace

QStringList localSchemaStatements() {
    return splitSqlScript(QString::fromUtf8(kLocalSchemaSql));
}

void createLocalDatabase(const ConnectionParams& params, const QString& urlWsdl, int version) {
    if (version < kFirstLocalSchemaVersion || version > kLocalSchemaVersion)
        throw Error(QStringLiteral("VERSÃO DO BANCO LOCAL INVÁLIDA: %1 (DEVE ESTAR ENTRE %2 E %3).")
                        .arg(version)
                        .arg(kFirstLocalSchemaVersion)
                        .arg(kLocalSchemaVersion));
    // The engine refuses an existing file as well; checking first gives the clearer message.
    if (params.server.isEmpty() && QFileInfo::exists(params.database))
        throw Error(QStringLiteral("O BANCO DE DADOS JÁ EXISTE E NÃO SERÁ SUBSTITUÍDO: ") +
                    params.database);

    Connection connection(params);
    try {
        connection.createDatabase();
    } catch (const Error& e) {
        throw creationFailure(params, e);
    }
    try {
        fillSchema(connection, urlWsdl, version);
        connection.disconnect();
    } catch (const Error& e) {
        try {
            connection.dropDatabase();
        } catch (const Error&) {
            // The first failure is the one to report; the file may have to be removed by hand.
        }
        throw creationFailure(params, e);
    }
}

} // namespace db
