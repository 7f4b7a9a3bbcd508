/*
 * Pins the exact text of the requests sent to the central. Typed requests hand their operation and
 * texts to writeRequest, and the result is compared as a whole with hand-written XML, so the order
 * of elements, the empty elements and the escaping all count. A table of the contract then checks
 * the operations one by one, with bodies generated through macros from the same operation list the
 * program uses. The last tests take text that is already written and check how
 * rewriteListingRequest and maskPassword change it.
 */
#include "central/envelope.h"
#include "central/listing_request.h"
#include "central/security.h"
#include "central_fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>

namespace central_test {
namespace {

using namespace Qt::StringLiterals;

// Stops right after the Envelope start tag, so an expected request goes on with either kSecurity
// or the Body. rewriteListingRequest replaces the namespaces declared here.
const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";

// The written form of what header() returns: the password ab<&e appears as ab&lt;&amp;e. The two
// have to be changed together.
const char* const kSecurity =
    "<SOAP-ENV:Header><Security "
    "xmlns=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\">"
    "<UsernameToken><Username>12345678901</Username><Password>ab&lt;&amp;e</Password>"
    "</UsernameToken></Security></SOAP-ENV:Header>";

// The password holds < and & so that each comparison made with this header also covers escaping.
central::Security header() {
    central::Security security;
    security.UsernameToken.Username = u"12345678901"_s;
    security.UsernameToken.Password = u"ab<&e"_s;
    return security;
}

TEST(EnvelopeTest, ListarPropriedadeCarriesItsTwoEmptyParameters) {
    const central::Security security = header();
    // Only propriedade is set. The two parameters left empty still have to appear, as self-closed
    // elements in their places, and not be dropped.
    const central::ListarPropriedade request{.propriedade = u"LISTAR_STATUS_PEDIDO"_s};
    EXPECT_EQ(central::writeRequest(request.operation, request.texts(), &security),
              QByteArray(kHead) + kSecurity +
                  "<SOAP-ENV:Body><listarPropriedade xmlns=\"http://tempuri.org/\">"
                  "<propriedade>LISTAR_STATUS_PEDIDO</propriedade><cd_dominio/><id_dominio_pai/>"
                  "</listarPropriedade></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST(EnvelopeTest, MarcarStatusWritesUtf8TextInParameterOrder) {
    const central::Security security = header();
    const central::MarcarStatus request{.id_cerp = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s,
                                        .ds_status = u"EM EXECUÇÃO CARTÓRIO"_s};
    // The escapes spell the UTF-8 bytes: c3 87 is Ç, c3 83 is Ã and c3 93 is Ó. A hex escape
    // swallows any hex digits after it, so a letter from A to F directly behind one would need the
    // literal split there.
    EXPECT_EQ(central::writeRequest(request.operation, request.texts(), &security),
              QByteArray(kHead) + kSecurity +
                  "<SOAP-ENV:Body><marcarStatus xmlns=\"http://tempuri.org/\">"
                  "<id_cerp>0f8fad5b-d9cb-469f-a165-70867728950e</id_cerp>"
                  "<ds_status>EM EXECU\xc3\x87\xc3\x83O CART\xc3\x93RIO</ds_status>"
                  "</marcarStatus></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

TEST(EnvelopeTest, ListarPedidosWithoutHeaderWritesEveryParameter) {
    const central::ListarPedidos request{
        .id_servico = u"123"_s, .dt_pedido_ini = u"2017-05-01"_s, .dt_pedido_fin = u"2017-05-31"_s};
    // With a null security there is no Header element at all, not an empty one: Body follows the
    // Envelope tag directly. Three of the thirteen parameters have text and the other ten are
    // written empty.
    EXPECT_EQ(
        central::writeRequest(request.operation, request.texts(), nullptr),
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
    // The counts catch an operation or parameter added to or lost from the program's list; the
    // contract table below checks names and order.
    EXPECT_EQ(central::op::all.size(), 11u);
    EXPECT_EQ(central::op::gerarPedido.parameters.size(), 29u);
}

// The service's operations as the contract gives them: the record of the answer and the
// parameters in the order they are written.
struct ContractCase {
    const char* operation;
    const char* record;
    // Names parted by exactly one space. The test splits on it, so a doubled space would yield an
    // empty name and an expected element without one.
    const char* parameters;
};

// The rows stand in the order of central::op::all, because the test compares the two by index.
const ContractCase kContract[] = {
    {"listarPedidos", "Pedido",
     "id_servico id_cerp ds_pd_status_pedido_ext dt_pedido_ini dt_pedido_fin nu_cpf_cnpj "
     "nu_requisicao tipo_ato status_pedido dt_status_pedido_inicial dt_status_pedido_final "
     "dt_pagamento_ini dt_pagamento_fin"},
    {"listarRepasses", "Repasse", "id_servico dt_repasse_inicial dt_repasse_final modelo id_cerp"},
    {"gerarPedido", "Retorno",
     "nu_cpf_cnpj id_servico ds_pd_tipo_pedido ds_pd_tipo_ato ds_pd_tipo_doc ds_pd_finalidade "
     "id_requisicao dt_sla cd_origem nu_rgi tp_logradouro ds_logradouro nu_logradouro nu_numero_a "
     "ds_complemento_a nu_numero_b ds_complemento_b ds_bairro nm_busca nu_cpf_cnpj_busca nm_pai "
     "nm_mae nm_livro nu_folha nm_natureza_ato dt_ato ds_obs_ato nu_ato nu_valor"},
    {"marcarPedidoCartorio", "Retorno", "id_servico id_cerp cd_origem"},
    {"marcarStatus", "Retorno", "id_cerp ds_status"},
    {"listarPropriedade", "PropriedadeDominio", "propriedade cd_dominio id_dominio_pai"},
    {"listarExigencia", "Exigencia",
     "id_servico nu_cpf_cnpj id_cerp dt_exigencia_ini dt_exigencia_fin dt_conclusao_ini "
     "dt_conclusao_fin"},
    {"listarExigenciaMensagem", "ExigenciaMensagem",
     "id_cerp nu_exigencia dt_exigencia_inicial dt_exigencia_final fl_mensagem_lida"},
    {"marcarExigencia", "Retorno",
     "id_cerp ds_exigencia dt_prazo_conclusao fl_tp_financeiro nu_valor"},
    {"cumprirExigencia", "Retorno", "id_cerp nu_exigencia"},
    {"responderExigencia", "Retorno", "id_cerp ds_resposta nu_exigencia"},
};

// The body of each typed request whose every field holds its own name, by operation.
template <class Request> QByteArray bodyOf(const Request& request) {
    const QByteArray envelope = central::writeRequest(request.operation, request.texts(), nullptr);
    // Starting at the Body keeps the envelope's namespaces out of this comparison; the tests above
    // cover them.
    return envelope.mid(envelope.indexOf("<SOAP-ENV:Body>"));
}
// Expands to a designated initialiser with its trailing comma, such as .id_cerp = "id_cerp". With
// each value equal to its field's name, a text written under the wrong element shows at once.
#define SONDRELIA_TEST_OWN_NAME(name) .name = QStringLiteral(#name),
// Makes one map entry from one operation. The argument parameters is itself a macro, which applies
// SONDRELIA_TEST_OWN_NAME to each of the operation's parameters. C++ wants designated initialisers
// in declaration order, so the parameter list and the struct's fields have to agree for this to
// compile.
#define SONDRELIA_TEST_BODY(type, name, record, parameters)                                        \
    {QStringLiteral(#name), bodyOf(central::type{parameters(SONDRELIA_TEST_OWN_NAME)})},

TEST(EnvelopeTest, EachTypedRequestWritesItsFieldsUnderTheirNamesInTheContractsOrder) {
    const std::map<QString, QByteArray> bodies{SONDRELIA_CENTRAL_OPERATIONS(SONDRELIA_TEST_BODY)};
    // Has to stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(central::op::all.size(), std::size(kContract));
    for (std::size_t i = 0; i < std::size(kContract); ++i) {
        const ContractCase& c = kContract[i];
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(central::op::all[i].name, QLatin1StringView(c.operation));
        EXPECT_EQ(central::op::all[i].recordType, QLatin1StringView(c.record));
        QByteArray expected =
            "<SOAP-ENV:Body><" + QByteArray(c.operation) + " xmlns=\"http://tempuri.org/\">";
        // For marcarStatus this adds <id_cerp>id_cerp</id_cerp> and then
        // <ds_status>ds_status</ds_status>.
        for (const QByteArray& parameter : QByteArray(c.parameters).split(' ')) {
            expected += '<' + parameter + '>' + parameter + "</" + parameter + '>';
        }
        expected += "</" + QByteArray(c.operation) + "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
        const auto written = bodies.find(QString::fromLatin1(c.operation));
        // An assertion that ends the test, because the next line dereferences the iterator.
        ASSERT_NE(written, bodies.end());
        EXPECT_EQ(written->second, expected);
    }
}

TEST(ListingRequestTest, RewritesTheEnvelopeTagAndEveryString) {
    const central::Security security = header();
    // The value holds the word twice, once alone and once inside "strings". Both gain the prefix,
    // which shows that the rewrite works on the whole text, values included, and does not look for
    // word ends.
    const central::ListarPedidos asked{.id_servico = u"123"_s, .id_cerp = u"a string, strings"_s};
    const QByteArray request = central::writeRequest(asked.operation, asked.texts(), &security);
    // The rewrite looks for this tag in the request, so writeRequest and requestEnvelopeTag have
    // to agree on it byte for byte.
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
    // The envelope tag is replaced, not extended, so the old declarations are gone.
    EXPECT_FALSE(rewritten.contains("xmlns:xsd"));
}

TEST(ListingRequestTest, MasksThePasswordText) {
    // Covers a text with an entity, an element with no text and a start tag with an attribute. The
    // mask is eight stars whether the password has one character or many, so it does not give away
    // the length; the self-closed element stays as it is.
    const QByteArray masked = central::maskPassword(
        "<a><Password>s3cr&amp;t string</Password><Password/><Password x=\"1\">p</Password></a>");
    EXPECT_EQ(masked, "<a><Password>********</Password><Password/>"
                      "<Password x=\"1\">********</Password></a>");
}

} // namespace
} // namespace central_test
