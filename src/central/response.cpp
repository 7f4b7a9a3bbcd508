#include "central/response.h"

#include "central/namespaces.h"
#include "db/error.h"

#include <QXmlStreamReader>

namespace central {

using namespace Qt::StringLiterals;

namespace {

bool isNil(const QXmlStreamReader& xml) {
    const QStringView nil = xml.attributes().value(ns::xsi, QLatin1StringView("nil"));
    return nil == u"true" || nil == u"1";
}

// Moves to the next start element among the current element's children; false at its end.
bool nextChild(QXmlStreamReader& xml) {
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::DTD:
            // Entity declarations are never honoured: a document carrying a DTD is refused.
            throw db::Error(u"A resposta da central traz uma DTD e foi recusada"_s);
        default:
            break;
        }
    }
    return false;
}

[[noreturn]] void fail(const QXmlStreamReader& xml) {
    throw db::Error(u"Resposta da central ilegível: %1 (linha %2, coluna %3)"_s.arg(
        xml.errorString(), QString::number(xml.lineNumber()), QString::number(xml.columnNumber())));
}

void checked(QXmlStreamReader& xml) {
    if (xml.hasError()) {
        fail(xml);
    }
}

QString readFault(QXmlStreamReader& xml) {
    QString text;
    while (nextChild(xml)) {
        if (xml.name() == u"faultstring" && xml.namespaceUri().isEmpty()) {
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else {
            xml.skipCurrentElement();
        }
    }
    checked(xml);
    return text;
}

void readResult(QXmlStreamReader& xml, const ResultVisitor& visit) {
    while (nextChild(xml)) {
        visit.record();
        while (nextChild(xml)) {
            if (xml.namespaceUri() != ns::dataContract) {
                xml.skipCurrentElement();
                continue;
            }
            const bool nil = isNil(xml);
            const QString name = xml.name().toString();
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            checked(xml);
            visit.member(name, text, nil);
        }
    }
}

void readBody(QXmlStreamReader& xml, const Operation& operation, const ResultVisitor& visit) {
    if (!nextChild(xml)) {
        checked(xml);
        throw db::Error(u"A resposta da central não tem conteúdo"_s);
    }
    if (xml.name() == u"Fault" && xml.namespaceUri() == ns::soapEnvelope) {
        throw db::Error(readFault(xml));
    }
    if (xml.name() != operation.responseName() || xml.namespaceUri() != ns::service) {
        throw db::Error(u"A resposta da central não é de %1: veio %2"_s.arg(operation.name,
                                                                            xml.name().toString()));
    }
    while (nextChild(xml)) {
        if (xml.name() == operation.resultName() && xml.namespaceUri() == ns::service &&
            !isNil(xml)) {
            readResult(xml, visit);
        } else {
            xml.skipCurrentElement();
        }
    }
    // Whatever follows the wrapper inside the body is not ours.
    while (nextChild(xml)) {
        xml.skipCurrentElement();
    }
}

} // namespace

void readResponse(const QByteArray& body, const Operation& operation, const ResultVisitor& visit) {
    QXmlStreamReader xml(body);
    if (!nextChild(xml) || xml.name() != u"Envelope" || xml.namespaceUri() != ns::soapEnvelope) {
        // A body that is not XML at all is reported with the reader's own message.
        while (!xml.atEnd()) {
            xml.readNext();
        }
        checked(xml);
        throw db::Error(u"A resposta da central não é um envelope SOAP"_s);
    }
    bool bodyRead = false;
    while (nextChild(xml)) {
        if (xml.name() == u"Body" && xml.namespaceUri() == ns::soapEnvelope && !bodyRead) {
            readBody(xml, operation, visit);
            bodyRead = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    checked(xml);
    if (!bodyRead) {
        throw db::Error(u"A resposta da central não tem corpo"_s);
    }
    // The rest of the document must still be well formed.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::DTD) {
            throw db::Error(u"A resposta da central traz uma DTD e foi recusada"_s);
        }
    }
    checked(xml);
}

} // namespace central
