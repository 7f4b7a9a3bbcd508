/*
 * Writes the SOAP request through a QXmlStreamWriter: envelope, optional security header, then a
 * body with one element per parameter. The writer escapes the texts, and automatic formatting
 * stays off, so no white space is added between elements.
 */
#include "central/envelope.h"

#include "central/namespaces.h"
#include "central/security.h"
#include "platform/error.h"

#include <QXmlStreamWriter>

namespace central {

using namespace Qt::StringLiterals;

namespace {

void writeText(QXmlStreamWriter& xml, const QString& name, const QString& text) {
    if (text.isEmpty()) {
        xml.writeEmptyElement(name);
    } else {
        xml.writeTextElement(name, text);
    }
}

void writeSecurity(QXmlStreamWriter& xml, const Security& header) {
    xml.writeStartElement(u"SOAP-ENV:Header"_s);
    xml.writeStartElement(u"Security"_s);
    // Declared on Security without a prefix, the namespace also covers UsernameToken, Username and
    // Password, and ends with the element.
    xml.writeDefaultNamespace(ns::secext);
    xml.writeStartElement(u"UsernameToken"_s);
    writeText(xml, u"Username"_s, header.UsernameToken.Username);
    writeText(xml, u"Password"_s, header.UsernameToken.Password);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QByteArray writeRequest(const Operation& operation, std::span<const QString> parameters,
                        const Security* header) {
    // Checked first because the loop below indexes operation.parameters by the position in
    // parameters.
    if (parameters.size() != operation.parameters.size()) {
        throw platform::Error(platform::ErrorKind::Input,
                              u"A operação %1 recebe %2 parâmetros"_s.arg(operation.name)
                                  .arg(operation.parameters.size()));
    }
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // Prefixed names are written as given so that the declarations keep their order.
    xml.writeStartElement(u"SOAP-ENV:Envelope"_s);
    // rewriteListingRequest looks for this opening tag byte for byte through requestEnvelopeTag,
    // so a change to the declarations or their order belongs in both places.
    xml.writeAttribute(u"xmlns:SOAP-ENV"_s, ns::soapEnvelope);
    xml.writeAttribute(u"xmlns:xsd"_s, ns::xsd);
    xml.writeAttribute(u"xmlns:xsi"_s, ns::xsi);
    if (header) {
        writeSecurity(xml, *header);
    }
    xml.writeStartElement(u"SOAP-ENV:Body"_s);
    xml.writeStartElement(operation.name);
    // Must come straight after the start element, before a child closes the opening tag.
    xml.writeDefaultNamespace(ns::service);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        writeText(xml, operation.parameters[i], parameters[i]);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return out;
}

} // namespace central
