#include "demo/standins.h"

#include "db/error.h"
#include "db/sql_script.h"
#include "platform/error_report.h"
#include "platform/stored_password.h"

#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace standins {

// Generated from the scripts in sql/standins/.
extern const char* const kGerencialSchemaSql;
extern const char* const kGerencialDemoSql;
extern const char* const kRgiSchemaSql;
extern const char* const kRgiNewerSchemaSql;
extern const char* const kRgiOlderSchemaSql;
extern const char* const kRgiDemoSql;
extern const char* const kNotasSchemaSql;
extern const char* const kNotasDemoSql;
extern const char* const kProtestoSchemaSql;
extern const char* const kProtestoDemoSql;
extern const char* const kProtestoCentralSchemaSql;
extern const char* const kProtestoCentralDemoSql;

namespace {

using Finish = std::function<void(db::Connection&)>;

// Splits the script and executes its statements one by one in their written order, so later ones
// can rely on tables and rows made by earlier ones. The first failing statement ends the run with
// its exception.
void runScript(db::Connection& connection, const char* script) {
    for (const QString& statement : db::splitSqlScript(QString::fromUtf8(script)))
        connection.execute(statement);
}

// Puts the database's name in front of the cause's message but carries over its Firebird code and
// SQLSTATE, so a caller can still tell failures apart by code.
db::Error creationFailure(const db::ConnectionParams& params, const db::Error& cause) {
    return db::Error(
        platform::errorMessage(
            QStringLiteral("NÃO FOI POSSÍVEL CRIAR O BANCO DE DADOS ") + params.database, cause),
        cause.iscCode(), cause.sqlState());
}

// Creates the database, runs the scripts in order and then finish; a failure after the file
// exists drops it again.
void build(const db::ConnectionParams& params, std::initializer_list<const char*> scripts,
           const Finish& finish = {}) {
    db::Connection connection(params);
    try {
        // Creation has its own try block, so a failure here never reaches dropDatabase below,
        // which is meant only for a database this call has made.
        connection.createDatabase();
    } catch (const db::Error& e) {
        throw creationFailure(params, e);
    }
    try {
        for (const char* script : scripts)
            runScript(connection, script);
        // An empty std::function tests false; calling it would throw std::bad_function_call.
        if (finish)
            finish(connection);
        // Disconnecting inside the try block means that a failure at this point also drops the
        // database.
        connection.disconnect();
    } catch (const db::Error& e) {
        // A half-built file must not stay behind: the demo builder skips databases whose file
        // exists and would take it for a complete one.
        try {
            connection.dropDatabase();
        } catch (const db::Error&) {
            // The first failure is the one to report.
        }
        throw creationFailure(params, e);
    }
}

// The demo script holds plain passwords; the management system keeps them shifted.
void storeShiftedPasswords(db::Connection& connection, int offset) {
    // The users are read into memory first, so the cursor is closed and its transaction committed
    // before the updates to the same table begin.
    std::vector<std::pair<int, QString>> users;
    {
        db::Transaction transaction(connection);
        // Users with a NULL password are left out and keep NULL.
        db::Statement select(transaction,
                             QStringLiteral("SELECT ID_USUARIO, SENHA FROM USUARIOS "
                                            "WHERE SENHA IS NOT NULL ORDER BY ID_USUARIO"));
        select.execute();
        while (select.next())
            users.emplace_back(select.value(0).toInt(), select.value(1).toString());
        select.close();
        transaction.commit();
    }
    // Must run only once per database, since a second pass would shift the shifted values again.
    // Running it as the finish step, straight after the demo script, ensures that.
    for (const auto& [id, plain] : users)
        connection.execute(
            QStringLiteral("UPDATE USUARIOS SET SENHA = :SENHA WHERE ID_USUARIO = :ID_USUARIO"),
            {{QStringLiteral("SENHA"), platform::shiftPassword(plain, offset)},
             {QStringLiteral("ID_USUARIO"), id}});
}

// Opens a connection for a single statement. Unlike the builder it catches nothing, so a db::Error
// reaches the caller unchanged and the database stays in place.
void update(const db::ConnectionParams& params, const QString& sql, const QVariantMap& values) {
    db::Connection connection(params);
    connection.connect();
    connection.execute(sql, values);
    connection.disconnect();
}

} // namespace

// The offset matters only with demo rows; without them no password is stored. It has to equal the
// PASSWORD_OFFSET in the installation settings, and the demo builder uses the same constant for
// both.
void createManagement(const db::ConnectionParams& params, Rows rows, int passwordOffset) {
    if (rows == Rows::None) {
        build(params, {kGerencialSchemaSql});
        return;
    }
    build(params, {kGerencialSchemaSql, kGerencialDemoSql},
          [passwordOffset](db::Connection& connection) {
              storeShiftedPasswords(connection, passwordOffset);
          });
}

void createRgi(const db::ConnectionParams& params, RgiLayout layout, Rows rows) {
    // The layout's script runs after the common schema and before the demo rows, so it can build
    // on the common tables and the rows find the finished layout.
    const char* variant = layout == RgiLayout::Newer ? kRgiNewerSchemaSql : kRgiOlderSchemaSql;
    if (rows == Rows::None)
        build(params, {kRgiSchemaSql, variant});
    else
        build(params, {kRgiSchemaSql, variant, kRgiDemoSql});
}

void createNotas(const db::ConnectionParams& params, Rows rows) {
    if (rows == Rows::None)
        build(params, {kNotasSchemaSql});
    else
        build(params, {kNotasSchemaSql, kNotasDemoSql});
}

void createProtesto(const db::ConnectionParams& params, Rows rows) {
    if (rows == Rows::None)
        build(params, {kProtestoSchemaSql});
    else
        build(params, {kProtestoSchemaSql, kProtestoDemoSql});
}

void createProtestoCentral(const db::ConnectionParams& params, Rows rows) {
    if (rows == Rows::None)
        build(params, {kProtestoCentralSchemaSql});
    else
        build(params, {kProtestoCentralSchemaSql, kProtestoCentralDemoSql});
}

// The statement has no WHERE clause, so it sets these columns in every row of PARAMETROS, and adds
// none if the table is empty. All six are overwritten together; an empty path replaces the old
// value rather than keeping it.
void setManagementPaths(const db::ConnectionParams& params, const ManagementPaths& paths) {
    update(params,
           QStringLiteral("UPDATE PARAMETROS SET PATH_RGI = :PATH_RGI, PATH_NOTAS = :PATH_NOTAS, "
                          "PATH_PROTESTO = :PATH_PROTESTO, SERVER_MAS = :SERVER_MAS, "
                          "PATH_MAS = :PATH_MAS, PATH_SONDRELIA = :PATH_SONDRELIA"),
           {{QStringLiteral("PATH_RGI"), paths.rgi},
            {QStringLiteral("PATH_NOTAS"), paths.notas},
            {QStringLiteral("PATH_PROTESTO"), paths.protesto},
            {QStringLiteral("SERVER_MAS"), paths.serverMas},
            {QStringLiteral("PATH_MAS"), paths.pathMas},
            {QStringLiteral("PATH_SONDRELIA"), paths.sondrelia}});
}

// Here PARAMETROS holds one parameter per row, so the row is chosen by its ID and only VALOR
// changes. That row must already exist, because an UPDATE does not insert it.
void setProtestoCentralLocation(const db::ConnectionParams& params, const QString& location) {
    update(params, QStringLiteral("UPDATE PARAMETROS SET VALOR = :VALOR WHERE ID_PARAMETRO = 114"),
           {{QStringLiteral("VALOR"), location}});
}

} // namespace standins
