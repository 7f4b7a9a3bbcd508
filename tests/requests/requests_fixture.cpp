/*
 * Builds the orders that the simulated central serves and ties together the central, a local
 * Firebird database and the recorded user interaction. SetUp only installs the interaction, so a
 * test has to call start or startWith before it uses access, centralStatus or calls. Those last
 * two read the simulator's own records rather than the local database, which lets a test compare
 * both sides of an exchange.
 */
#include "requests/requests_fixture.h"

#include "central/configured_service.h"
#include "db/local_schema.h"
#include "testkit/firebird.h"

namespace requests_test {

using namespace Qt::StringLiterals;

QJsonObject order(const QString& cerp, const QString& status, const QString& dtPedido,
                  int nuRequisicao, const QJsonObject& more) {
    // nu_pedido is derived from the request number: 1003 gives 4500 + 3 = 4503. Request numbers
    // that differ by a multiple of 100 share the same value.
    QJsonObject made{{u"id_servico"_s, 123},
                     {u"id_cerp"_s, cerp},
                     {u"ds_pd_status_pedido_ext"_s, status},
                     {u"ds_pd_tipo_ato_ext"_s, u"IMÓVEIS"_s},
                     {u"ds_pd_ds_tipo_pedido_ext"_s, u"CERTIDÃO DE ÔNUS REAIS"_s},
                     {u"dt_pedido"_s, dtPedido},
                     {u"nu_requisicao"_s, nuRequisicao},
                     {u"nu_pedido"_s, 4500 + nuRequisicao % 100}};
    // Runs last so that a caller's field replaces a default of the same name.
    for (auto it = more.begin(); it != more.end(); ++it)
        made.insert(it.key(), it.value());
    return made;
}

QJsonArray standardOrders() {
    QJsonObject otherOffice =
        order(kOtherOffice, u"PAGAMENTO REALIZADO"_s, u"2017-05-10T10:00:00"_s, 1004);
    otherOffice.insert(u"id_servico"_s, 999);
    return {order(kPaid, u"PAGAMENTO REALIZADO"_s, u"2017-05-10T14:30:00"_s, 1001,
                  {{u"dt_ato"_s, u"1900-01-01T00:00:00"_s},
                   {u"ds_requerente"_s, u"José da Conceição"_s},
                   {u"nu_ato_origem"_s, 5},
                   {u"id_pd_tipo_ato"_s, 7},
                   {u"nu_valor_total"_s, u"87.31"_s}}),
            order(kRunning, u"EM EXECUÇÃO CARTÓRIO"_s, u"2017-05-10T16:00:00"_s, 1002,
                  {{u"nu_valor_total"_s, u"10.00"_s}}),
            order(kFree, u"ATO GRATUITO"_s, u"2017-05-11T09:00:00"_s, 1003), otherOffice,
            order(kLater, u"PAGAMENTO REALIZADO"_s, u"2017-06-01T09:00:00"_s, 1005)};
}

QJsonObject seedWith(const QJsonArray& orders) {
    QJsonObject seed = central_test::seed();
    seed.insert(u"orders"_s, orders);
    return seed;
}

void RequestsTest::SetUp() {
    CentralTest::SetUp();
    seam.emplace(ui);
}

void RequestsTest::TearDown() {
    // Undoes the set-up before the base class does its own part; the connection is closed while
    // dir, which holds the database file, still exists.
    seam.reset();
    local.disconnect();
    CentralTest::TearDown();
}

void RequestsTest::start(const QJsonArray& orders) {
    startWith(seedWith(orders));
}

void RequestsTest::startWith(const QJsonObject& seed) {
    // The central starts first because its WSDL address is written into the new local database.
    startCentral("server", seed);
    const auto params = testkit::embeddedParams(dir.filePath(u"SONDRELIA.FDB"_s));
    db::createLocalDatabase(params, wsdlAddress());
    local.setParams(params);
    local.connect();
}

requests::CentralAccess RequestsTest::access() {
    return {local, account_, central::configuredService(local, component, settings())};
}

// Gives an empty string for a CERP the central does not hold.
QString RequestsTest::centralStatus(const QString& cerp) const {
    for (const QJsonObject& stored : central_->orders())
        if (stored.value(u"id_cerp"_s).toString() == cerp)
            return stored.value(u"ds_pd_status_pedido_ext"_s).toString();
    return {};
}

QList<QByteArray> RequestsTest::calls(const char* operation) const {
    QList<QByteArray> bodies;
    // The SOAPAction value ends in a quotation mark, so the quote is added to the operation name
    // before the endings are compared.
    for (const auto& request : central_->requests())
        if (request.soapAction.endsWith(QString::fromLatin1(operation) + u'"'))
            bodies << request.body;
    return bodies;
}

} // namespace requests_test
