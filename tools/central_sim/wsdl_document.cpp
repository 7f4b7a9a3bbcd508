/*
 * Writes the service description as one XML document, generated from the contract's operation
 * table and record classes. The types come first, as three schemas that refer to each other by
 * namespace; messages, port type, binding and service follow, each naming items of the part
 * before. Those links are plain text, so a name or prefix has to be spelled alike where it is
 * declared and where it is used. The helpers all write to the caller's stream writer, and their
 * call order is the order of the document.
 */
#include "wsdl_document.h"

#include "central/namespaces.h"
#include "central/operations.h"
#include "central/records.h"

#include <QXmlStreamWriter>

namespace central_sim {

using namespace Qt::StringLiterals;
namespace ns = central::ns;

namespace {

// The prefixes are text for the caller to have bound: xs is declared on the root element, but ser
// only on the contract schema, so a Guid type can be used only there.
QString schemaType(central::Kind kind) {
    switch (kind) {
    case central::Kind::Text:
        return u"xs:string"_s;
    case central::Kind::Integer:
        return u"xs:int"_s;
    case central::Kind::Long:
        return u"xs:long"_s;
    case central::Kind::Boolean:
        return u"xs:boolean"_s;
    case central::Kind::Guid:
        return u"ser:guid"_s;
    case central::Kind::DateTime:
        return u"xs:dateTime"_s;
    case central::Kind::Decimal:
        return u"xs:decimal"_s;
    }
    return u"xs:string"_s;
}

// Pass optional as false for a declaration directly under xs:schema, where XML Schema does not
// allow minOccurs. The attributes can follow writeEmptyElement because the writer keeps the tag
// open until something else is written.
void element(QXmlStreamWriter& xml, const QString& name, const QString& type, bool nillable,
             bool optional = true) {
    xml.writeEmptyElement(u"xs:element"_s);
    if (optional) {
        xml.writeAttribute(u"minOccurs"_s, u"0"_s);
    }
    xml.writeAttribute(u"name"_s, name);
    if (nillable) {
        xml.writeAttribute(u"nillable"_s, u"true"_s);
    }
    xml.writeAttribute(u"type"_s, type);
}

// Declares the record type, a global element for it, its ArrayOf type and a global element for
// that. The tns prefix in the references must mean the data contract namespace, so this works only
// inside contractSchema.
template <class R> void recordTypes(QXmlStreamWriter& xml) {
    const QString name = R::wireName;
    xml.writeStartElement(u"xs:complexType"_s);
    xml.writeAttribute(u"name"_s, name);
    xml.writeStartElement(u"xs:sequence"_s);
    for (const auto& member : R::members()) {
        element(xml, member.name, schemaType(member.kind), member.nillable);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    element(xml, name, u"tns:"_s + name, true, false);

    xml.writeStartElement(u"xs:complexType"_s);
    xml.writeAttribute(u"name"_s, u"ArrayOf"_s + name);
    xml.writeStartElement(u"xs:sequence"_s);
    // Written out rather than through element(), which has no maxOccurs: without "unbounded" a
    // list could hold just one record.
    xml.writeEmptyElement(u"xs:element"_s);
    xml.writeAttribute(u"minOccurs"_s, u"0"_s);
    xml.writeAttribute(u"maxOccurs"_s, u"unbounded"_s);
    xml.writeAttribute(u"name"_s, name);
    xml.writeAttribute(u"nillable"_s, u"true"_s);
    xml.writeAttribute(u"type"_s, u"tns:"_s + name);
    xml.writeEndElement();
    xml.writeEndElement();
    element(xml, u"ArrayOf"_s + name, u"tns:ArrayOf"_s + name, true, false);
}

// Leaves xs:schema open. Further namespace declarations must come straight after this call to land
// on that tag, and the caller has to write the end element.
void startSchema(QXmlStreamWriter& xml, QLatin1StringView target) {
    xml.writeStartElement(u"xs:schema"_s);
    xml.writeAttribute(u"elementFormDefault"_s, u"qualified"_s);
    xml.writeAttribute(u"targetNamespace"_s, target);
}

void serviceSchema(QXmlStreamWriter& xml) {
    startSchema(xml, ns::service);
    xml.writeNamespace(ns::dataContract, u"q1"_s);
    // The import has no schemaLocation because the imported schema stands in the same wsdl:types
    // section.
    xml.writeEmptyElement(u"xs:import"_s);
    xml.writeAttribute(u"namespace"_s, ns::dataContract);
    for (const central::Operation& operation : central::op::all) {
        xml.writeStartElement(u"xs:element"_s);
        xml.writeAttribute(u"name"_s, operation.name);
        xml.writeStartElement(u"xs:complexType"_s);
        xml.writeStartElement(u"xs:sequence"_s);
        // Parameters are declared as strings whatever they hold, in step with SoapRequest, which
        // keeps them as text.
        for (const auto parameter : operation.parameters) {
            element(xml, parameter, u"xs:string"_s, true);
        }
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();

        xml.writeStartElement(u"xs:element"_s);
        xml.writeAttribute(u"name"_s, operation.responseName());
        xml.writeStartElement(u"xs:complexType"_s);
        xml.writeStartElement(u"xs:sequence"_s);
        // The type name is put together from the operation's record type, so contractSchema must
        // list that record, or the reference has no target.
        element(xml, operation.resultName(), u"q1:ArrayOf"_s + operation.recordType, true);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void contractSchema(QXmlStreamWriter& xml) {
    startSchema(xml, ns::dataContract);
    // Rebinds tns for this schema alone: elsewhere in the document it stands for the service
    // namespace.
    xml.writeNamespace(ns::dataContract, u"tns"_s);
    xml.writeNamespace(ns::serialization, u"ser"_s);
    xml.writeEmptyElement(u"xs:import"_s);
    xml.writeAttribute(u"namespace"_s, ns::serialization);
    recordTypes<central::Pedido2>(xml);
    recordTypes<central::Repasse2>(xml);
    recordTypes<central::Exigencia2>(xml);
    recordTypes<central::ExigenciaMensagem2>(xml);
    recordTypes<central::Retorno2>(xml);
    recordTypes<central::PropriedadeDominio2>(xml);
    xml.writeEndElement();
}

void serializationSchema(QXmlStreamWriter& xml) {
    startSchema(xml, ns::serialization);
    xml.writeStartElement(u"xs:simpleType"_s);
    xml.writeAttribute(u"name"_s, u"guid"_s);
    xml.writeStartElement(u"xs:restriction"_s);
    xml.writeAttribute(u"base"_s, u"xs:string"_s);
    xml.writeEmptyElement(u"xs:pattern"_s);
    // A schema pattern has to match the whole value, so 12345678-1234-1234-1234-123456789abc fits
    // and the same text in braces does not.
    xml.writeAttribute(
        u"value"_s,
        u"[\\da-fA-F]{8}-[\\da-fA-F]{4}-[\\da-fA-F]{4}-[\\da-fA-F]{4}-[\\da-fA-F]{12}"_s);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

void message(QXmlStreamWriter& xml, const QString& name, const QString& elementName) {
    xml.writeStartElement(u"wsdl:message"_s);
    xml.writeAttribute(u"name"_s, name);
    xml.writeEmptyElement(u"wsdl:part"_s);
    xml.writeAttribute(u"name"_s, u"parameters"_s);
    xml.writeAttribute(u"element"_s, u"tns:"_s + elementName);
    xml.writeEndElement();
}

// Used both to declare the message and to refer to it from the port type, so the two cannot drift
// apart: listarPedidos gives IService_listarPedidos_InputMessage.
QString inputMessage(const central::Operation& operation) {
    return u"IService_"_s + operation.name + u"_InputMessage"_s;
}

QString outputMessage(const central::Operation& operation) {
    return u"IService_"_s + operation.name + u"_OutputMessage"_s;
}

void literalBody(QXmlStreamWriter& xml, const QString& direction) {
    xml.writeStartElement(direction);
    xml.writeEmptyElement(u"soap:body"_s);
    xml.writeAttribute(u"use"_s, u"literal"_s);
    xml.writeEndElement();
}

} // namespace

QByteArray wsdlDocument(const QString& endpoint, const QString& service, const QString& port) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"wsdl:definitions"_s);
    xml.writeAttribute(u"name"_s, u"Service"_s);
    xml.writeAttribute(u"targetNamespace"_s, ns::service);
    // The prefixes are declared as ordinary attributes because element names below are written
    // with the prefix already in them, as in "wsdl:types", and the writer copies such names
    // unchanged.
    xml.writeAttribute(u"xmlns:wsdl"_s, ns::wsdl);
    xml.writeAttribute(u"xmlns:soap"_s, ns::wsdlSoap);
    xml.writeAttribute(u"xmlns:xs"_s, ns::xsd);
    xml.writeAttribute(u"xmlns:tns"_s, ns::service);

    xml.writeStartElement(u"wsdl:types"_s);
    serviceSchema(xml);
    contractSchema(xml);
    serializationSchema(xml);
    xml.writeEndElement();

    for (const central::Operation& operation : central::op::all) {
        message(xml, inputMessage(operation), operation.name);
        message(xml, outputMessage(operation), operation.responseName());
    }

    xml.writeStartElement(u"wsdl:portType"_s);
    xml.writeAttribute(u"name"_s, u"IService"_s);
    for (const central::Operation& operation : central::op::all) {
        xml.writeStartElement(u"wsdl:operation"_s);
        xml.writeAttribute(u"name"_s, operation.name);
        xml.writeEmptyElement(u"wsdl:input"_s);
        xml.writeAttribute(u"message"_s, u"tns:"_s + inputMessage(operation));
        xml.writeEmptyElement(u"wsdl:output"_s);
        xml.writeAttribute(u"message"_s, u"tns:"_s + outputMessage(operation));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(u"wsdl:binding"_s);
    // This name is fixed while the service and port names come from the caller. The port refers to
    // the binding by this name, so a port called something else still leads to the same
    // operations.
    xml.writeAttribute(u"name"_s, u"CustomAuthenticationEndpoint"_s);
    xml.writeAttribute(u"type"_s, u"tns:IService"_s);
    xml.writeEmptyElement(u"soap:binding"_s);
    xml.writeAttribute(u"transport"_s, u"http://schemas.xmlsoap.org/soap/http"_s);
    for (const central::Operation& operation : central::op::all) {
        xml.writeStartElement(u"wsdl:operation"_s);
        xml.writeAttribute(u"name"_s, operation.name);
        xml.writeEmptyElement(u"soap:operation"_s);
        // Taken from the contract's own function, so that the action announced here is the one the
        // contract gives for the operation.
        xml.writeAttribute(u"soapAction"_s, central::soapAction(operation));
        xml.writeAttribute(u"style"_s, u"document"_s);
        literalBody(xml, u"wsdl:input"_s);
        literalBody(xml, u"wsdl:output"_s);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(u"wsdl:service"_s);
    xml.writeAttribute(u"name"_s, service);
    xml.writeStartElement(u"wsdl:port"_s);
    xml.writeAttribute(u"name"_s, port);
    xml.writeAttribute(u"binding"_s, u"tns:CustomAuthenticationEndpoint"_s);
    xml.writeEmptyElement(u"soap:address"_s);
    xml.writeAttribute(u"location"_s, endpoint);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace central_sim
