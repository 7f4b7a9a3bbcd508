#include "central/response.h"

#include "central/namespaces.h"
#include "platform/error.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <exception>
#include <string>

namespace central {

using namespace Qt::StringLiterals;

namespace {

// Element depths in an answer: s:Envelope / s:Body / <op>Response / <op>Result / record / member.
enum Depth { kEnvelope = 1, kBody, kWrapper, kResult, kRecord, kMember };

bool isXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QLatin1StringView latin1(const xmlChar* text) {
    return QLatin1StringView(text ? reinterpret_cast<const char*>(text) : "");
}

bool isNil(int attributeCount, const xmlChar** attributes) {
    // Each attribute comes as local name, prefix, namespace, value start and value end.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** attribute = attributes + 5 * i;
        if (latin1(attribute[0]) == "nil"_L1 && latin1(attribute[2]) == ns::xsi) {
            const QLatin1StringView value(reinterpret_cast<const char*>(attribute[3]),
                                          reinterpret_cast<const char*>(attribute[4]));
            return value == "true"_L1 || value == "1"_L1;
        }
    }
    return false;
}

void initialiseLibxml() {
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(initialised);
}

} // namespace

struct ResponseReader::Parser {
    Parser(const Operation& op, ResultVisitor& v)
        : operation(op), visitor(v), responseName(op.responseName().toLatin1()),
          resultName(op.resultName().toLatin1()) {}
    ~Parser() {
        if (context) {
            xmlFreeParserCtxt(context);
        }
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    const Operation& operation;
    ResultVisitor& visitor;
    const QByteArray responseName;
    const QByteArray resultName;
    xmlParserCtxtPtr context = nullptr;
    std::exception_ptr failure;

    int depth = 0;
    bool envelope = false;    // the root is the SOAP envelope
    bool notEnvelope = false; // the root is something else
    bool bodySeen = false;
    bool inBody = false;
    bool bodyHasChild = false;
    bool inWrapper = false;
    bool inFault = false;
    bool inFaultString = false;
    bool inResult = false;
    bool inRecord = false;
    bool inMember = false;
    bool nil = false;
    const xmlChar* memberName = nullptr;      // interned by the parser for the whole document
    const xmlChar* dataContractUri = nullptr; // the namespace's address in the parser's dictionary
    std::string text;                         // the current member's text, its buffer reused
    std::string faultText;
    bool seenContent = false; // a byte other than XML white space has arrived

    void fail(std::exception_ptr error) {
        if (!failure) {
            failure = std::move(error);
        }
        if (context) {
            xmlStopParser(context);
        }
    }

    void fail(const QString& message,
              platform::ErrorKind kind = platform::ErrorKind::UnreadableAnswer) {
        fail(std::make_exception_ptr(platform::Error(kind, message)));
    }

    void start(const xmlChar* name, const xmlChar* uri, int attributeCount,
               const xmlChar** attributes) {
        ++depth;
        if (depth == kMember && envelope) {
            startMember(name, uri, attributeCount, attributes);
            return;
        }
        const QLatin1StringView local = latin1(name);
        const QLatin1StringView space = latin1(uri);
        if (depth == kEnvelope) {
            envelope = local == "Envelope"_L1 && space == ns::soapEnvelope;
            // Reported at the end, once the rest is known to be well formed.
            notEnvelope = !envelope;
            return;
        }
        if (!envelope) {
            return;
        }
        switch (depth) {
        case kBody:
            inBody = !bodySeen && local == "Body"_L1 && space == ns::soapEnvelope;
            bodySeen = bodySeen || inBody;
            break;
        case kWrapper:
            if (!inBody || bodyHasChild) {
                break; // whatever follows the wrapper inside the body is not ours
            }
            bodyHasChild = true;
            if (local == "Fault"_L1 && space == ns::soapEnvelope) {
                inFault = true;
            } else if (local == QLatin1StringView(responseName) && space == ns::service) {
                inWrapper = true;
            } else {
                fail(u"A resposta da central não é de %1: veio %2"_s.arg(operation.name, local));
            }
            break;
        case kResult:
            inResult = inWrapper && local == QLatin1StringView(resultName) &&
                       space == ns::service && !isNil(attributeCount, attributes);
            inFaultString = inFault && local == "faultstring"_L1 && space.isEmpty();
            break;
        case kRecord:
            if (inResult) {
                inRecord = true;
                guarded([this] { visitor.record(); });
            }
            break;
        default:
            break; // children of a member are skipped
        }
    }

    // Members are most of the elements. The parser hands the namespace out of its dictionary,
    // where the data-contract namespace has one address, so that a member is told by that address
    // without comparing the text.
    void startMember(const xmlChar* name, const xmlChar* uri, int attributeCount,
                     const xmlChar** attributes) {
        inMember = inRecord && (uri == dataContractUri || latin1(uri) == ns::dataContract);
        if (inMember) {
            memberName = name;
            nil = isNil(attributeCount, attributes);
            text.clear();
        }
    }

    void end() {
        switch (depth) {
        case kBody:
            if (inBody && !bodyHasChild) {
                fail(u"A resposta da central não tem conteúdo"_s);
            }
            inBody = false;
            break;
        case kWrapper:
            if (inFault) {
                fail(QString::fromUtf8(faultText), platform::ErrorKind::CentralFault);
            }
            inWrapper = false;
            break;
        case kResult:
            inResult = false;
            inFaultString = false;
            break;
        case kRecord:
            inRecord = false;
            break;
        case kMember:
            if (inMember) {
                inMember = false;
                guarded([this] { visitor.member(latin1(memberName), QUtf8StringView(text), nil); });
            }
            break;
        default:
            break;
        }
        --depth;
    }

    void characters(const xmlChar* data, int size) {
        const auto* bytes = reinterpret_cast<const char*>(data);
        if (inMember && depth == kMember) {
            text.append(bytes, static_cast<std::size_t>(size));
        } else if (inFaultString) {
            faultText.append(bytes, static_cast<std::size_t>(size));
        }
    }

    template <class Visit> void guarded(Visit visit) {
        try {
            visit();
        } catch (...) {
            fail(std::current_exception());
        }
    }

    void error(const xmlError* problem) {
        if (problem->level < XML_ERR_ERROR || failure) {
            return;
        }
        // At the end of the input the parser says "extra content" also when elements are still
        // open: the answer was cut short.
        const bool cutShort =
            problem->code == XML_ERR_DOCUMENT_END && (depth > 0 || (!envelope && !notEnvelope));
        // The parser calls a document "empty" also when it holds text that is not XML at all.
        const bool empty = problem->code == XML_ERR_DOCUMENT_EMPTY || (cutShort && !seenContent);
        const QString message = empty && !seenContent ? u"documento vazio"_s
                                : empty               ? u"a resposta não é um documento XML"_s
                                : cutShort            ? u"o documento terminou antes do fim"_s
                                           : QString::fromUtf8(problem->message).trimmed();
        fail(u"Resposta da central ilegível: %1 (linha %2, coluna %3)"_s.arg(
            message, QString::number(problem->line), QString::number(problem->int2)));
    }

    // The callbacks receive the parser given to xmlCreatePushParserCtxt.
    static Parser& of(void* user) { return *static_cast<Parser*>(user); }

    static xmlSAXHandler handler() {
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = [](void* user, const xmlChar* name, const xmlChar*, const xmlChar* uri,
                                int, const xmlChar**, int attributeCount, int,
                                const xmlChar** attributes) {
            of(user).start(name, uri, attributeCount, attributes);
        };
        sax.endElementNs = [](void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
            of(user).end();
        };
        sax.characters = [](void* user, const xmlChar* data, int size) {
            of(user).characters(data, size);
        };
        sax.cdataBlock = sax.characters;
        // Entity declarations are never honoured: a document carrying a DTD is refused.
        sax.internalSubset = [](void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
            of(user).fail(u"A resposta da central traz uma DTD e foi recusada"_s);
        };
        sax.serror = [](void* user, xmlErrorPtr problem) { of(user).error(problem); };
        return sax;
    }

    bool parse(const char* data, int size, bool last) {
        if (!context) {
            initialiseLibxml();
            static xmlSAXHandler sax = handler();
            context = xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr);
            if (!context) {
                fail(u"Não foi possível iniciar a leitura da resposta da central"_s);
                return false;
            }
            // No network, no entity substitution, no DTD loading; the parser's size limits stay.
            xmlCtxtUseOptions(context, XML_PARSE_NONET);
            dataContractUri = xmlDictLookup(
                context->dict, reinterpret_cast<const xmlChar*>(ns::dataContract.data()),
                static_cast<int>(ns::dataContract.size()));
        }
        if (!failure) {
            for (int i = 0; i < size && !seenContent; ++i)
                seenContent = !isXmlBlank(data[i]);
            xmlParseChunk(context, data, size, last ? 1 : 0);
        }
        if (!failure && last && !context->wellFormed) {
            fail(u"Resposta da central ilegível"_s);
        }
        return !failure;
    }
};

ResponseReader::ResponseReader(const Operation& operation, ResultVisitor& visitor)
    : parser_(std::make_unique<Parser>(operation, visitor)) {}

ResponseReader::~ResponseReader() = default;

bool ResponseReader::feed(QByteArrayView piece) {
    // The parser takes an int length: large pieces go in slices.
    constexpr qsizetype slice = 1 << 20;
    for (qsizetype at = 0; at < piece.size(); at += slice) {
        const qsizetype size = std::min(slice, piece.size() - at);
        if (!parser_->parse(piece.data() + at, static_cast<int>(size), false)) {
            return false;
        }
    }
    return !parser_->failure;
}

void ResponseReader::finish() {
    Parser& p = *parser_;
    p.parse(nullptr, 0, true);
    if (p.failure) {
        std::rethrow_exception(p.failure);
    }
    if (p.notEnvelope) {
        throw platform::Error(platform::ErrorKind::UnreadableAnswer,
                              u"A resposta da central não é um envelope SOAP"_s);
    }
    if (!p.bodySeen) {
        throw platform::Error(platform::ErrorKind::UnreadableAnswer,
                              u"A resposta da central não tem corpo"_s);
    }
}

} // namespace central
