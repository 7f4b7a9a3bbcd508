/*
 * Gives each requirement test a new local database, a held clock and a recorder for the messages
 * shown, then a simulated central once the test seeds it. The seed builders make the JSON records
 * that the central serves; a synchronisation copies them into the tables, and the reading helpers
 * show what was stored and what the central was asked. A test has to call iniciar before anything
 * that reaches that central, because it starts the server and writes its address into PARAMETROS.
 * Calling it again replaces the central but keeps the local rows.
 */
#include "requirements/requirements_fixture.h"

#include "central/configured_service.h"
#include "db/local_schema.h"
#include "platform/clock.h"
#include "requirements/synchronisation.h"
#include "soap_messages.h"
#include "testkit/firebird.h"

#include <QTimeZone>

namespace requirements_test {

using namespace Qt::StringLiterals;

QDateTime agora() {
    // QTimeZone takes seconds east of UTC, so three hours behind is -10800.
    return QDateTime(QDate(2017, 1, 5), QTime(14, 35, 20), QTimeZone(-3 * 3600));
}

QJsonObject exigencia(int id, int numero, const QJsonObject& extra) {
    QJsonObject record{{u"id_cerp"_s, kCerp},
                       {u"id_exigencia"_s, id},
                       {u"id_pedido"_s, 4501},
                       {u"id_servico"_s, 123},
                       {u"nu_exigencia"_s, numero},
                       {u"ds_exigencia"_s, u"JUNTAR CÓPIA DO RG Nº %1"_s.arg(numero)},
                       {u"dt_exigencia"_s, u"04/01/2017 10:00:00"_s},
                       {u"dt_prazo_conclusao"_s, u"20/01/2017"_s},
                       {u"vl_transacao"_s, u""_s}};
    // insert replaces a member that exists, so `extra` wins over the defaults; a null value stays
    // as a null member and is not dropped.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

QJsonObject mensagem(int numero, const QString& stamp, const QString& texto, const QString& origem,
                     const QString& destino) {
    return {{u"id_cerp"_s, kCerp},           {u"nu_exigencia"_s, numero},
            {u"ds_mensagem"_s, texto},       {u"ds_nome_origem"_s, origem},
            {u"ds_nome_destino"_s, destino}, {u"dt_mensagem"_s, stamp},
            {u"fl_mensagem_lida"_s, false}};
}

QJsonObject semente(const QJsonArray& exigencias, const QJsonArray& mensagens) {
    QJsonObject seed = central_test::seed();
    seed.insert(u"requirements"_s, exigencias);
    seed.insert(u"messages"_s, mensagens);
    return seed;
}

void RequirementsTest::SetUp() {
    CentralTest::SetUp();
    // Before the central's thread starts, so that both sides read one fixed moment.
    platform::setClock([] { return agora(); });
    seam_.emplace(ui);
    const QString path = dir_.filePath(u"SONDRELIA.FDB"_s);
    const auto server = testkit::serverAccount();
    // Skipping ends SetUp but TearDown still runs, with local_ never connected, which is why it
    // asks before dropping the database.
    if (viaServidor() && !server)
        GTEST_SKIP() << testkit::kNoServerReason;
    const auto params =
        viaServidor() ? testkit::serverParams(*server, path) : testkit::embeddedParams(path);
    db::createLocalDatabase(params);
    local_.setParams(params);
    local_.connect();
}

void RequirementsTest::TearDown() {
    // The central's thread reads the clock too, so it has to end before the clock is released.
    central_.reset();
    if (local_.connected())
        local_.dropDatabase();
    seam_.reset();
    platform::setClock({});
    CentralTest::TearDown();
}

void RequirementsTest::iniciar(const QJsonObject& seed) {
    central_.reset();
    startCentral("server", seed);
    local_.execute(u"UPDATE PARAMETROS SET URLWSDL = :URL"_s, {{u"URL"_s, wsdlAddress()}});
}

requirements::ContextoExigencias RequirementsTest::contexto() {
    return {local_, account_, central::configuredService(local_, soap, settings()), kOffice,
            kUsuario};
}

void RequirementsTest::sincronizar(const QString& idCerp) {
    db::Transaction transaction(local_);
    const auto service = client();
    requirements::SincronizarExigencias(transaction, *service, account_, kOffice, idCerp);
    transaction.commit();
}

db::Dataset RequirementsTest::tabela(const QString& sql, const QVariantMap& params) {
    return db::query(local_, sql, params);
}

int RequirementsTest::contar(const QString& table) {
    // A parameter cannot stand for a table name, so it is joined into the text; pass fixed names
    // only.
    return tabela(u"SELECT COUNT(*) FROM "_s + table).value(0, 0).toInt();
}

QList<QMap<QString, QString>> RequirementsTest::chamadas(const QString& operation) const {
    QList<QMap<QString, QString>> found;
    for (const auto& request : central_->requests()) {
        const auto parsed = central_sim::readRequest(request.body);
        if (parsed && parsed->operation == operation)
            found.append(parsed->parameters);
    }
    return found;
}

} // namespace requirements_test
