#pragma once
// The simulated central: an HTTPS SOAP service on 127.0.0.1 that serves its WSDL at the
// production and homologation paths and answers the eleven operations from its state.

#include "central_state.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace central_sim {

// Ways to misbehave that tests ask for.
struct Misbehaviour {
    QMap<QString, QString> faults; // operation name -> fault text
    int httpStatus = 0;            // answer every operation with this status (with no body)
    bool notXml = false;           // answer a body that is not XML
    bool truncated = false;        // answer only the first half of the body
    std::chrono::milliseconds delay{0};
    int largeListing = 0; // listarPedidos answers this many orders
    // After this many operation calls every further call is answered 503 with no body, as a
    // central that went down in the middle of a run (negative: never).
    int callsBeforeDown = -1;
    // Those further calls are accepted and never answered instead, as a central that hangs.
    bool stallWhenDown = false;
    QString wsdlService = QStringLiteral("Service");
    QString wsdlPort = QStringLiteral("CustomAuthenticationEndpoint");
};

struct ReceivedRequest {
    QString path;
    QString contentType;
    QString soapAction;
    QByteArray body;
};

class SimulatedCentral {
public:
    SimulatedCentral(const QJsonObject& seed, const QString& certificateFile,
                     const QString& keyFile);
    ~SimulatedCentral();
    SimulatedCentral(const SimulatedCentral&) = delete;
    SimulatedCentral& operator=(const SimulatedCentral&) = delete;

    // Listens on 127.0.0.1 (port 0: one the system picks) and serves on a thread of its own;
    // returns the port. Throws std::runtime_error when it cannot listen.
    int start(int port = 0);
    // Blocks until the server stops.
    void wait();
    void stop();

    int port() const { return port_; }
    QString host() const; // "127.0.0.1:<port>"

    void misbehave(const Misbehaviour& misbehaviour);
    // Called, with the state locked, after every operation other than a listing that the central
    // carried out, so that the state can be kept between runs.
    void onStateChanged(std::function<void(const CentralState&)> changed);
    std::vector<ReceivedRequest> requests() const;
    // How many connections carried the requests received so far (service descriptions included).
    int connections() const;
    std::vector<QJsonObject> orders() const;
    std::vector<QJsonObject> requirements() const;
    std::vector<QJsonObject> messages() const;

private:
    void route();
    bool pause(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_ = false;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    CentralState state_;
    Misbehaviour misbehaviour_;
    std::vector<ReceivedRequest> requests_;
    std::set<std::pair<std::string, int>> clients_; // address and port of each connection used
    int operationCalls_ = 0;
    std::function<void(const CentralState&)> stateChanged_;
};

} // namespace central_sim
