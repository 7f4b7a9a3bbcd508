/*
 * Reads a WSDL document in one streaming pass and returns the location of the SOAP address inside
 * one named port of one named service. Element depth ties the three together: the service must be
 * a child of the root, the port a child of that service, and the address a child of that port. A
 * DTD stops the reading at once; the other failures are sorted out after the loop, from what it
 * managed to find.
 */
#include "central/wsdl.h"

#include "central/namespaces.h"
#include "platform/error.h"

#include <QXmlStreamReader>

namespace central {

using namespace Qt::StringLiterals;

namespace {

bool isWsdl(const QXmlStreamReader& xml, QStringView name) {
    return xml.name() == name && xml.namespaceUri() == ns::wsdl;
}

bool isSoapAddress(const QXmlStreamReader& xml) {
    return xml.name() == u"address" &&
           (xml.namespaceUri() == ns::wsdlSoap || xml.namespaceUri() == ns::wsdlSoap12);
}

} // namespace

QString endpointFromWsdl(const QByteArray& wsdl, QStringView service, QStringView port) {
    QXmlStreamReader xml(wsdl);
    bool serviceFound = false;
    bool portFound = false;
    QString address;
    // Depth of the service and port being read; 0 when outside them.
    int depth = 0, serviceDepth = 0, portDepth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            throw platform::Error(platform::ErrorKind::UnreadableAnswer,
                                  u"A descrição do serviço traz uma DTD e foi recusada"_s);
        case QXmlStreamReader::StartElement:
            ++depth;
            // The root is at depth 1, so a service element nested any deeper is ignored.
            if (depth == 2 && isWsdl(xml, u"service") &&
                xml.attributes().value(QLatin1StringView("name")) == service) {
                serviceFound = true;
                serviceDepth = depth;
            } else if (serviceDepth && depth == serviceDepth + 1 && isWsdl(xml, u"port") &&
                       xml.attributes().value(QLatin1StringView("name")) == port) {
                portFound = true;
                portDepth = depth;
            } else if (portDepth && depth == portDepth + 1 && isSoapAddress(xml) &&
                       address.isEmpty()) {
                // An address with an empty location leaves the place open for a later one in the
                // same port.
                address = xml.attributes().value(QLatin1StringView("location")).toString();
            }
            break;
        case QXmlStreamReader::EndElement:
            // Here depth is still that of the element being closed, so both comparisons must come
            // before the decrement.
            if (depth == portDepth) {
                portDepth = 0;
            }
            if (depth == serviceDepth) {
                serviceDepth = 0;
            }
            --depth;
            break;
        default:
            break;
        }
    }
    // Malformed input also ends the loop, so this test comes first: a truncated document would
    // otherwise be reported as one lacking the service.
    if (xml.hasError()) {
        throw platform::Error(platform::ErrorKind::UnreadableAnswer,
                              u"Descrição do serviço ilegível: %1 (linha %2, coluna %3)"_s.arg(
                                  xml.errorString(), QString::number(xml.lineNumber()),
                                  QString::number(xml.columnNumber())));
    }
    if (!serviceFound) {
        throw platform::Error(platform::ErrorKind::UnreadableAnswer,
                              u"A descrição do serviço não tem o serviço \"%1\""_s.arg(service));
    }
    if (!portFound) {
        throw platform::Error(
            platform::ErrorKind::UnreadableAnswer,
            u"A descrição do serviço não tem a porta \"%1\" no serviço \"%2\""_s.arg(port,
                                                                                     service));
    }
    if (address.isEmpty()) {
        throw platform::Error(
            platform::ErrorKind::UnreadableAnswer,
            u"A porta \"%1\" da descrição do serviço não tem endereço SOAP"_s.arg(port));
    }
    return address;
}

} // namespace central
