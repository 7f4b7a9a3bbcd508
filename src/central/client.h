#pragma once
// The client of the central's service: each operation becomes one HTTPS POST of its envelope.

#include "central/addresses.h"
#include "central/iservice.h"
#include "central/operations.h"
#include "central/response.h"
#include "central/security.h"
#include "platform/curl_handle.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace central {

// The SOAP client component of one owner (data module, main window, listing, consultation):
// it outlives the clients built on it and keeps their settings.
class SoapComponent {
public:
    // Pre-send hook: gets the outgoing request and returns what is sent instead.
    std::function<QByteArray(const QByteArray&)> beforeExecute;
    std::chrono::seconds stallTimeout{60};
    qsizetype maxResponseBytes = 256 * 1024 * 1024;

    // Set by GetCentralService.
    QString wsdlLocation;
    QString service;
    QString port;
    QString url; // the endpoint when no WSDL is read
};

class CentralClient final : public IService {
public:
    // Keeps one connection to the central for all its calls.
    CentralClient(SoapComponent* component, std::unique_ptr<SoapComponent> owned,
                  const QString& caFile);

    // The outgoing headers: at most the header of the next call, dropped by that call.
    void setOutgoingHeader(std::unique_ptr<Security> header) override;
    const Security* outgoingHeader() const { return header_.get(); }

    // Reads the answer into the list `answer` holds, through `call` below.
    void call(const Operation& operation, std::span<const QString> parameters,
              Answer& answer) override;

    // Sends one operation and reads its answer into `visitor` as it arrives, so that a large
    // answer is never held whole; throws platform::Error of the failure's kind on any failure of
    // the exchange.
    void call(const Operation& operation, std::span<const QString> parameters,
              ResultVisitor& visitor);

private:
    QString endpoint();

    std::unique_ptr<SoapComponent> owned_;
    SoapComponent* component_;
    // One connection (and TLS session) for every call of the client.
    platform::CurlHandle connection_;
    QString endpoint_;
    std::unique_ptr<Security> header_;
};

// A client on `component` (a new one owned by the client when null). An empty address means
// the production service. With `useWsdl` the endpoint is the SOAP address that the service
// description at `address` gives for the port "CustomAuthenticationEndpoint" of the service
// "Service", read before the first call; otherwise the address is the endpoint.
std::unique_ptr<CentralClient> GetCentralService(bool useWsdl, QString address,
                                                 SoapComponent* component,
                                                 const CentralSettings& settings);

} // namespace central
