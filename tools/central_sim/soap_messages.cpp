/*
 * Reads SOAP envelopes into requests, and writes JSON records or an error text back as envelopes.
 * Reading goes through the document once, collecting security values and parameters, and only then
 * builds the typed request from the collected parameters. Writing looks up the member list of the
 * operation's record type and lets that list, not the JSON object, decide order, nil and defaults.
 * Between calls only those member lists are kept, taken from the contract's record classes.
 */
#include "soap_messages.h"

#include "central/namespaces.h"
#include "central/records.h"

#include <QJsonValue>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace central_sim {

using namespace Qt::StringLiterals;
namespace ns = central::ns;

namespace {

struct MemberShape {
    QLatin1StringView name;
    central::Kind kind;
    bool nillable;
};

template <class R> std::vector<MemberShape> shapeOf() {
    std::vector<MemberShape> shape;
    for (const auto& member : R::members()) {
        shape.push_back({member.name, member.kind, member.nillable});
    }
    return shape;
}

// The first call builds all six lists and they live until the program ends, so the returned
// reference stays valid. A name that matches none of the comparisons gets the list of
// PropriedadeDominio2, so a new record type needs a branch of its own.
const std::vector<MemberShape>& membersOf(QLatin1StringView recordType) {
    static const std::vector<MemberShape> pedido = shapeOf<central::Pedido2>();
    static const std::vector<MemberShape> repasse = shapeOf<central::Repasse2>();
    static const std::vector<MemberShape> exigencia = shapeOf<central::Exigencia2>();
    static const std::vector<MemberShape> mensagem = shapeOf<central::ExigenciaMensagem2>();
    static const std::vector<MemberShape> retorno = shapeOf<central::Retorno2>();
    static const std::vector<MemberShape> propriedade = shapeOf<central::PropriedadeDominio2>();
    if (recordType == central::Pedido2::wireName) {
        return pedido;
    }
    if (recordType == central::Repasse2::wireName) {
        return repasse;
    }
    if (recordType == central::Exigencia2::wireName) {
        return exigencia;
    }
    if (recordType == central::ExigenciaMensagem2::wireName) {
        return mensagem;
    }
    if (recordType == central::Retorno2::wireName) {
        return retorno;
    }
    return propriedade;
}

// The kind matters only for numbers: 150.5 as Decimal becomes "150.50", and 7 as Integer becomes
// "7". A value that is neither boolean, number nor string becomes empty text.
QString textOf(const QJsonValue& value, central::Kind kind) {
    if (value.isBool()) {
        return value.toBool() ? u"true"_s : u"false"_s;
    }
    if (value.isDouble()) {
        return kind == central::Kind::Decimal ? QString::number(value.toDouble(), 'f', 2)
                                              : QString::number(value.toInteger());
    }
    return value.toString();
}

QString defaultOf(central::Kind kind) {
    return kind == central::Kind::Boolean ? u"false"_s : u"0"_s;
}

// One word serves as both member name and parameter key; value() gives an empty string for a key
// the request did not carry.
#define SONDRELIA_SIM_FIELD(name) .name = request.parameters.value(QLatin1StringView(#name)),
#define SONDRELIA_SIM_TYPED(type, name, record, parameters)                                        \
    if (request.operation == QLatin1StringView(#name)) {                                           \
        return central::type{parameters(SONDRELIA_SIM_FIELD)};                                     \
    }

// The contract's macro expands to one if for each operation, so the last return is reached only by
// a name that matches none.
TypedRequest typedRequest(const SoapRequest& request) {
    SONDRELIA_CENTRAL_OPERATIONS(SONDRELIA_SIM_TYPED)
    return std::monostate();
}

// Needs the reader on the Security start tag and leaves it on the matching end tag, so that the
// caller's loop goes on with the next header.
void readSecurity(QXmlStreamReader& xml, SoapRequest& request) {
    request.hasSecurity = true;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"UsernameToken" && xml.namespaceUri() == ns::secext) {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"Username") {
                    request.username = xml.readElementText();
                } else if (xml.name() == u"Password") {
                    request.password = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

} // namespace

std::optional<SoapRequest> readRequest(const QByteArray& body) {
    QXmlStreamReader xml(body);
    SoapRequest request;
    if (!xml.readNextStartElement() || xml.name() != u"Envelope" ||
        xml.namespaceUri() != ns::soapEnvelope) {
        return std::nullopt;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == u"Header") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"Security" && xml.namespaceUri() == ns::secext) {
                    readSecurity(xml, request);
                } else {
                    xml.skipCurrentElement();
                }
            }
        } else if (xml.name() == u"Body" && xml.readNextStartElement()) {
            if (xml.namespaceUri() != ns::service) {
                return std::nullopt;
            }
            request.operation = xml.name().toString();
            while (xml.readNextStartElement()) {
                const QString name = xml.name().toString();
                // A parameter given twice keeps its last value. An element nested in a parameter
                // makes readElementText raise an error, which rejects the request below.
                request.parameters.insert(name, xml.readElementText());
            }
            // The reader is on the operation's end tag here. Skipping takes it to the end of Body,
            // so the outer loop still reads on to the Envelope's end tag and a document cut off
            // before it counts as an error.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError() || request.operation.isEmpty()) {
        return std::nullopt;
    }
    request.typed = typedRequest(request);
    return request;
}

QByteArray writeAnswer(const central::Operation& operation,
                       const std::vector<QJsonObject>& records) {
    const auto& members = membersOf(operation.recordType);
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeNamespace(ns::soapEnvelope, u"s"_s);
    xml.writeStartElement(ns::soapEnvelope, u"Envelope"_s);
    xml.writeStartElement(ns::soapEnvelope, u"Body"_s);
    // Written without a prefix: the default namespace declared next puts this element and the
    // result element in the service namespace.
    xml.writeStartElement(operation.responseName());
    xml.writeDefaultNamespace(ns::service);
    xml.writeStartElement(operation.resultName());
    xml.writeNamespace(ns::dataContract, u"a"_s);
    xml.writeNamespace(ns::xsi, u"i"_s);
    for (const QJsonObject& record : records) {
        xml.writeStartElement(ns::dataContract, operation.recordType);
        for (const MemberShape& member : members) {
            const QJsonValue value = record.value(member.name);
            // A missing key reads as undefined and a JSON null as null, and both count as absent;
            // an empty string is a value and gives an empty element.
            if (!value.isNull() && !value.isUndefined()) {
                xml.writeTextElement(ns::dataContract, member.name, textOf(value, member.kind));
            } else if (member.nillable) {
                xml.writeEmptyElement(ns::dataContract, member.name);
                xml.writeAttribute(ns::xsi, u"nil"_s, u"true"_s);
            } else {
                xml.writeTextElement(ns::dataContract, member.name, defaultOf(member.kind));
            }
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

QByteArray writeFault(const QString& code, const QString& text) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeNamespace(ns::soapEnvelope, u"s"_s);
    xml.writeStartElement(ns::soapEnvelope, u"Envelope"_s);
    xml.writeStartElement(ns::soapEnvelope, u"Body"_s);
    xml.writeStartElement(ns::soapEnvelope, u"Fault"_s);
    // The code is a qualified name, so its prefix must be the one bound above to the envelope
    // namespace.
    xml.writeTextElement(u"faultcode"_s, u"s:"_s + code);
    xml.writeStartElement(u"faultstring"_s);
    xml.writeAttribute(u"xml:lang"_s, u"pt-BR"_s);
    xml.writeCharacters(text);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace central_sim
