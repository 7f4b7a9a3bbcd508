/*
 * Checks how central::endpointFromWsdl finds a SOAP address by service name and port name, and
 * which error it raises when it can't. The wsdl() helper wraps service elements in a definitions
 * root, and kServices supplies the two services that both tests start from. Several failure cases
 * are text edits of that same document, so changing kServices can change what they exercise.
 */
#include "central/wsdl.h"
#include "testkit/raised.h"

#include <gtest/gtest.h>

namespace central_test {
namespace {

using namespace Qt::StringLiterals;

// The binding holds a port of the wanted name outside any service and without an address, so a
// search that ignored the enclosing service would stumble on it.
QByteArray wsdl(const QByteArray& services) {
    return "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
           "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
           "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\">"
           "<wsdl:binding name=\"b\"><wsdl:port name=\"CustomAuthenticationEndpoint\"/>"
           "</wsdl:binding>" +
           services + "</wsdl:definitions>";
}

const QByteArray kServices =
    "<wsdl:service name=\"Other\"><wsdl:port name=\"CustomAuthenticationEndpoint\">"
    "<soap:address location=\"https://other/\"/></wsdl:port></wsdl:service>"
    "<wsdl:service name=\"Service\">"
    "<wsdl:port name=\"BasicEndpoint\"><soap:address location=\"https://basic/\"/></wsdl:port>"
    "<wsdl:port name=\"CustomAuthenticationEndpoint\">"
    "<soap:address location=\"https://central.example/Public/Service.svc\"/></wsdl:port>"
    "</wsdl:service>";

TEST(WsdlTest, FindsThePortOfTheNamedService) {
    EXPECT_EQ(
        central::endpointFromWsdl(wsdl(kServices), u"Service", u"CustomAuthenticationEndpoint"),
        u"https://central.example/Public/Service.svc"_s);
    EXPECT_EQ(central::endpointFromWsdl(wsdl(kServices), u"Other", u"CustomAuthenticationEndpoint"),
              u"https://other/"_s);
}

TEST(WsdlTest, FailsWhenTheServiceThePortOrTheAddressIsMissing) {
    const struct {
        QByteArray document;
        const char* text;
    } cases[] = {
        {wsdl(kServices).replace("\"Service\"", "\"Servico\""), "serviço \"Service\""},
        {wsdl(kServices)
             .replace("\"CustomAuthenticationEndpoint\">\n", "")
             .replace(
                 "name=\"CustomAuthenticationEndpoint\"><soap:address location=\"https://central",
                 "name=\"Custom\"><soap:address location=\"https://central"),
         "porta \"CustomAuthenticationEndpoint\""},
        {wsdl("<wsdl:service name=\"Service\"><wsdl:port name=\"CustomAuthenticationEndpoint\"/>"
              "</wsdl:service>"),
         "endereço SOAP"},
        {"<html>", "ilegível"},
        {"<!DOCTYPE x [<!ENTITY a \"b\">]><x/>", "DTD"},
    };
    for (const auto& c : cases) {
        try {
            central::endpointFromWsdl(c.document, u"Service", u"CustomAuthenticationEndpoint");
            // Reached only when the call returns normally; without it a document wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.kind(), platform::ErrorKind::UnreadableAnswer) << c.text;
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.text))) << error.what();
        }
    }
}

} // namespace
} // namespace central_test
