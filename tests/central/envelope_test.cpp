#include "central/envelope.h"
#include "central/listing_request.h"
#include "central/security.h"
#include "central_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace central_test {
namespace {

using namespace Qt::StringLiterals;

const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";

const char* const kSecurity =
    "<SOAP-ENV:Header><Security "
    "xmlns=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
    "<UsernameToken><Username>12345678901</Username><Password>ab&lt;&amp;e</Password>"
    "</UsernameToken></Security></SOAP-ENV:Header>";

central::Security header() {
    central::Security security;
    security.UsernameToken.Username = u"12345678901"_s;
    security.UsernameToken.Password = u"ab<&e"_s;
    return security;
}

TEST(EnvelopeTest, ListarPropriedadeCarriesItsTwoEmptyParameters) {
    const central::Security security = header();
    const std::array parameters{u"LISTAR_STATUS_PEDIDO"_s, QString(), QString()};
    EXPECT_EQ(central::writeRequest(central::op::listarPropriedade, parameters, &security),
              QByteArray(kHead) + kSecurity +
                  "<SOAP-ENV:Body><listarPropriedade xmlns=\"http://tempuri.org/\">"
                  "<propriedade>LISTAR_STATUS_PEDIDO</propriedade><cd_dominio/><id_dominio_pai/>"
                  "</listarPropriedade></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST(EnvelopeTest, MarcarStatusWritesUtf8TextInParameterOrder) {
    const central::Security security = header();
    const std::array parameters{u"0f8fad5b-d9cb-469f-a165-70867728950e"_s,
                                u"EM EXECUÇÃO CARTÓRIO"_s};
    EXPECT_EQ(central::writeRequest(central::op::marcarStatus, parameters, &security),
              QByteArray(kHead) + kSecurity +
                  "<SOAP-ENV:Body><marcarStatus xmlns=\"http://tempuri.org/\">"
                  "<id_cerp>0f8fad5b-d9cb-469f-a165-70867728950e</id_cerp>"
                  "<ds_status>EM EXECU\xc3\x87\xc3\x83O CART\xc3\x93RIO</ds_status>"
                  "</marcarStatus></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST(EnvelopeTest, ListarPedidosWithoutHeaderWritesEveryParameter) {
    std::array<QString, 13> parameters;
    parameters[0] = u"123"_s;
    parameters[3] = u"2017-05-01"_s;
    parameters[4] = u"2017-05-31"_s;
    EXPECT_EQ(
        central::writeRequest(central::op::listarPedidos, parameters, nullptr),
        QByteArray(kHead) +
            "<SOAP-ENV:Body><listarPedidos xmlns=\"http://tempuri.org/\">"
            "<id_servico>123</id_servico><id_cerp/><ds_pd_status_pedido_ext/>"
            "<dt_pedido_ini>2017-05-01</dt_pedido_ini><dt_pedido_fin>2017-05-31</dt_pedido_fin>"
            "<nu_cpf_cnpj/><nu_requisicao/><tipo_ato/><status_pedido/>"
            "<dt_status_pedido_inicial/><dt_status_pedido_final/><dt_pagamento_ini/>"
            "<dt_pagamento_fin/></listarPedidos></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST(EnvelopeTest, SoapActionsJoinTheServiceNamespaceAndTheName) {
    EXPECT_EQ(central::soapAction(central::op::listarExigenciaMensagem),
              u"http://tempuri.org/IService/listarExigenciaMensagem"_s);
    EXPECT_EQ(central::op::all.size(), 11u);
    EXPECT_EQ(central::op::gerarPedido.parameters.size(), 29u);
}

TEST(ListingRequestTest, RewritesTheEnvelopeTagAndEveryString) {
    const central::Security security = header();
    const std::array parameters{u"123"_s,  u"a string, strings"_s,
                                QString(), QString(),
                                QString(), QString(),
                                QString(), QString(),
                                QString(), QString(),
                                QString(), QString(),
                                QString()};
    const QByteArray request =
        central::writeRequest(central::op::listarPedidos, parameters, &security);
    ASSERT_TRUE(request.contains(central::requestEnvelopeTag()));
    const QByteArray rewritten = central::rewriteListingRequest(request);
    EXPECT_TRUE(rewritten.startsWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:tem=\"http://tempuri.org/\" "
        "xmlns:wsof=\"http://schemas.datacontract.org/2004/07/WSOficioRJ\" "
        "xmlns:arr=\"http://schemas.microsoft.com/2003/10/Serialization/"
        "Arrays\"><SOAP-ENV:Header>"))
        << rewritten.constData();
    EXPECT_TRUE(rewritten.contains("<id_cerp>a arr:string, arr:strings</id_cerp>"));
    EXPECT_EQ(rewritten.count("arr:string"), 2);
    EXPECT_FALSE(rewritten.contains("xmlns:xsd"));
}

TEST(ListingRequestTest, MasksThePasswordText) {
    const QByteArray masked = central::maskPassword(
        "<a><Password>s3cr&amp;t string</Password><Password/><Password x=\"1\">p</Password></a>");
    EXPECT_EQ(masked, "<a><Password>********</Password><Password/>"
                      "<Password x=\"1\">********</Password></a>");
}

} // namespace
} // namespace central_test
