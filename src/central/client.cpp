/*
 * Turns an operation into a SOAP exchange and its answer into records. GetCentralService fills the
 * component; CentralClient finds the endpoint on the first call, writes the envelope, posts it and
 * feeds the answer to a ResponseReader while it arrives. The component is shared state: a client
 * reads its address until the endpoint is known, and its hook and limits at each call. The
 * security header must be set again before each call that needs one.
 */
#include "central/client.h"

#include "central/envelope.h"
#include "central/http.h"
#include "central/wsdl.h"
#include "platform/error.h"
#include "platform/transport_failure.h"

#include <type_traits>
#include <variant>

namespace central {

using namespace Qt::StringLiterals;

namespace {

HttpRequest requestTo(const QString& url, const SoapComponent& component) {
    HttpRequest request;
    request.url = url;
    request.stallTimeout = component.stallTimeout;
    request.maxResponseBytes = component.maxResponseBytes;
    return request;
}

// Below 300, or 500 (which carries a fault), the body is a SOAP answer.
bool isSoapAnswer(long status) {
    // A 302 or a 404 is thus a failure by its status, while a 500 goes to the reader.
    return status < 300 || status == 500;
}

platform::ErrorKind transportErrorKind(const HttpResponse& response) {
    return response.cancelled ? platform::ErrorKind::Cancelled
                              : platform::ErrorKind::CentralTransport;
}

[[noreturn]] void failHttp(const HttpResponse& response) {
    throw platform::Error(platform::ErrorKind::CentralHttpStatus,
                          platform::httpStatusFailureText(platform::centralPeer(), response.status,
                                                          response.statusText));
}

} // namespace

CentralClient::CentralClient(SoapComponent* component, std::unique_ptr<SoapComponent> owned,
                             const QString& caFile)
    : owned_(std::move(owned)), component_(component ? component : owned_.get()),
      connection_(caFile) {}

void CentralClient::setOutgoingHeader(std::unique_ptr<Security> header) {
    header_ = std::move(header);
}

QString CentralClient::endpoint() {
    // Once found, the endpoint is kept for the client's life; a failed read leaves it empty, so
    // the next call reads the description again.
    if (!endpoint_.isEmpty()) {
        return endpoint_;
    }
    if (component_->wsdlLocation.isEmpty()) {
        endpoint_ = component_->url;
        return endpoint_;
    }
    const HttpResponse wsdl =
        exchange(connection_, requestTo(component_->wsdlLocation, *component_));
    if (!wsdl.transportError.isEmpty()) {
        throw platform::Error(transportErrorKind(wsdl), wsdl.transportError);
    }
    // Unlike the answer to a call, a 500 is a failure here: a service description has no fault to
    // read.
    if (wsdl.status >= 300) {
        failHttp(wsdl);
    }
    endpoint_ = endpointFromWsdl(wsdl.body, component_->service, component_->port);
    return endpoint_;
}

void CentralClient::call(const Operation& operation, std::span<const QString> parameters,
                         ResultVisitor& visitor) {
    // The header belongs to this call alone, whatever its outcome.
    const std::unique_ptr<Security> header = std::move(header_);
    // The header has already been taken, so a failure to find the endpoint drops it too.
    HttpRequest request = requestTo(endpoint(), *component_);
    request.body = writeRequest(operation, parameters, header.get());
    // The hook sees the complete envelope, credentials included, and its return value is what
    // exchange posts.
    if (component_->beforeExecute) {
        request.body = component_->beforeExecute(request.body);
    }
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                       {"SOAPAction", '"' + soapAction(operation).toUtf8() + '"'}};
    ResponseReader reader(operation, visitor);
    request.bodySink = [&reader](long status, QByteArrayView piece) {
        // The body of an HTTP error is not read: the status is the failure.
        return !isSoapAnswer(status) || reader.feed(piece);
    };
    const HttpResponse response = exchange(connection_, request);
    // A refusal by the reader is no transport failure; it goes on to finish, where the reader has
    // its own state to judge by.
    if (!response.sinkRefused && !response.transportError.isEmpty()) {
        throw platform::Error(transportErrorKind(response), response.transportError);
    }
    if (!isSoapAnswer(response.status)) {
        failHttp(response);
    }
    reader.finish();
}

void CentralClient::call(const Operation& operation, std::span<const QString> parameters,
                         Answer& answer) {
    std::visit(
        [&](auto& records) {
            // The list type held by the variant chooses the builder. The list is replaced only
            // after the whole call has succeeded, so a throw leaves it as it came.
            RecordBuilder<typename std::decay_t<decltype(records)>::value_type> builder;
            call(operation, parameters, builder);
            records = builder.take();
        },
        answer);
}

std::unique_ptr<CentralClient> GetCentralService(bool useWsdl, QString address,
                                                 SoapComponent* component,
                                                 const CentralSettings& settings) {
    if (address.isEmpty()) {
        address = useWsdl ? productionWsdlAddress(settings) : productionEndpointAddress(settings);
    }
    std::unique_ptr<SoapComponent> owned;
    if (!component) {
        owned = std::make_unique<SoapComponent>();
        component = owned.get();
    }
    if (useWsdl) {
        component->wsdlLocation = address;
        component->service = u"Service"_s;
        component->port = u"CustomAuthenticationEndpoint"_s;
        component->url.clear();
    } else {
        // Clearing the other mode's field matters when a component is used again: a leftover
        // wsdlLocation would make endpoint read a description instead of using url.
        component->wsdlLocation.clear();
        component->url = address;
    }
    return std::make_unique<CentralClient>(component, std::move(owned), settings.caFile);
}

} // namespace central
