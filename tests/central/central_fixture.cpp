/*
 * Gives the central tests their shared ground: a folder of certificates, the data a simulated
 * central answers from, and fixtures that pin the local zone and own the running central.
 * startCentral has to come before settings, wsdlAddress and client, since these read the host from
 * central_ without checking it for null. The zone is set first and given back last, so a central
 * lives wholly within UTC-3.
 */
#include "central_fixture.h"

#include "certificates.h"
#include "platform/clock.h"

#include <QJsonArray>
#include <QTimeZone>

namespace central_test {

using namespace Qt::StringLiterals;

const testkit::TempDir& certificates() {
    // Filled on the first call and returned by reference, so later callers share one folder and
    // the certificates are not made again for each test.
    static const testkit::TempDir dir = [] {
        testkit::TempDir made;
        central_sim::makeTestCertificates(made.path());
        return made;
    }();
    return dir;
}

QString certificate(const char* file) {
    return certificates().filePath(QString::fromLatin1(file));
}

QJsonObject seed() {
    const QJsonObject order{{u"id_servico"_s, 123},
                            {u"id_cerp"_s, kCerp},
                            {u"ds_pd_status_pedido_ext"_s, u"PAGAMENTO REALIZADO"_s},
                            {u"ds_pd_tipo_ato_ext"_s, u"IMÓVEIS"_s},
                            {u"dt_pedido"_s, u"2017-05-10T14:30:00"_s},
                            {u"dt_ato"_s, u"1900-01-01T00:00:00"_s},
                            {u"nm_busca"_s, u"JOSÉ DA CONCEIÇÃO"_s},
                            {u"nu_pedido"_s, 4501},
                            {u"nu_valor_total"_s, u"87.31"_s}};
    // Differs from the first order in id_servico and id_cerp, so a listing narrowed to 123 or
    // kCerp can be told from an unfiltered one.
    const QJsonObject other{{u"id_servico"_s, 999},
                            {u"id_cerp"_s, u"9a2b1c3d-0000-4000-8000-000000000001"_s},
                            {u"dt_pedido"_s, u"2017-05-11T09:00:00"_s}};
    // Tied to the first order by kCerp and id_servico 123. Its date is written day first, unlike
    // the ISO dates of the orders.
    const QJsonObject requirement{{u"id_cerp"_s, kCerp},
                                  {u"id_exigencia"_s, 70},
                                  {u"id_servico"_s, 123},
                                  {u"nu_exigencia"_s, 1},
                                  {u"ds_exigencia"_s, u"FALTA CERTIDÃO"_s},
                                  {u"dt_exigencia"_s, u"10/05/2017 15:00:00"_s}};
    const QJsonObject statuses[] = {
        {{u"cd_dominio"_s, u"1"_s},
         {u"id_dominio"_s, 1},
         {u"vl_dominio"_s, u"PAGAMENTO REALIZADO"_s}},
        {{u"cd_dominio"_s, u"2"_s}, {u"id_dominio"_s, 2}, {u"vl_dominio"_s, u"ATO GRATUITO"_s}}};
    return {{u"account"_s, QJsonObject{{u"username"_s, kUser}, {u"password"_s, kPassword}}},
            {u"orders"_s, QJsonArray{order, other}},
            {u"requirements"_s, QJsonArray{requirement}},
            {u"domains"_s,
             QJsonObject{{u"LISTAR_STATUS_PEDIDO"_s, QJsonArray{statuses[0], statuses[1]}}}}};
}

void UtcMinus3Test::SetUp() {
    // The offset is in seconds: -3 * 3600 = -10800.
    platform::setLocalZone(QTimeZone(-3 * 3600));
}

void UtcMinus3Test::TearDown() {
    // A default-built QTimeZone is invalid and here stands for no override.
    platform::setLocalZone(QTimeZone());
}

void CentralTest::SetUp() {
    UtcMinus3Test::SetUp();
}

void CentralTest::TearDown() {
    central_.reset();
    UtcMinus3Test::TearDown();
}

void CentralTest::startCentral(const char* base, const QJsonObject& data) {
    const QString name = QString::fromLatin1(base);
    // The new central is built before the assignment drops one already held, so a test that wants
    // the old one gone first has to reset central_ itself.
    central_ = std::make_unique<central_sim::SimulatedCentral>(
        data, certificates().filePath(name + u".pem"_s), certificates().filePath(name + u".key"_s));
    central_->start();
}

central::CentralSettings CentralTest::settings() const {
    return {central_->host(), central_->host(), central_->host(), certificate("ca.pem")};
}

QString CentralTest::wsdlAddress() const {
    return central::homologationWsdlAddress(settings());
}

std::unique_ptr<central::CentralClient> CentralTest::client(central::SoapComponent* component) {
    return central::GetCentralService(true, wsdlAddress(), component, settings());
}

} // namespace central_test
