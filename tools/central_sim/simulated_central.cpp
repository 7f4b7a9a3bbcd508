/*
 * Serves a simulated SOAP central over HTTPS on the loopback address, with faults that can be
 * switched on. The constructor registers the handlers, start() binds and runs the accept loop on a
 * thread of its own, and httplib calls the handlers on its pool threads. A POST is recorded,
 * passes through the configured misbehaviour, and only then reaches the state, which produces the
 * answer. One mutex guards the state, the settings and the records, so handlers and the public
 * accessors can run at the same time. stop() wakes delayed calls before it joins the thread.
 */
#include "simulated_central.h"

#include "wsdl_document.h"

#include <httplib.h>

#include <limits>
#include <stdexcept>

namespace central_sim {

using namespace Qt::StringLiterals;

namespace {

// Paths are matched with case, so both spellings are registered.
const char* const servicePaths[] = {"/public/service.svc", "/Public/Service.svc"};

QString header(const httplib::Request& request, const char* name) {
    return QString::fromStdString(request.get_header_value(name));
}

} // namespace

SimulatedCentral::SimulatedCentral(const QJsonObject& seed, const QString& certificateFile,
                                   const QString& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certificateFile.toLocal8Bit().constData(),
                                                   keyFile.toLocal8Bit().constData())),
      state_(seed) {
    // httplib does not throw on a bad certificate or key but marks the server invalid, so the
    // check here makes construction fail instead of a later start().
    if (!server_->is_valid()) {
        throw std::runtime_error("central simulada: certificado ou chave inválidos");
    }
    // Each answer goes out as soon as it is written: without this a response written in two
    // pieces (status line and headers, then body) waits for the client's delayed acknowledgement
    // of the first, about 40 ms per call. A client keeps its connection for a whole run, as with
    // the real central.
    // A kept connection holds one of the server's threads while it waits for its next request.
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(std::numeric_limits<std::size_t>::max());
    server_->set_keep_alive_timeout(30);
    // httplib takes ownership of the pool. With sixteen threads, a seventeenth open connection
    // waits until one of the others ends.
    server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
    route();
}

// The handlers and the thread use this object, and destroying a joinable std::thread would end the
// program.
SimulatedCentral::~SimulatedCentral() {
    stop();
}

void SimulatedCentral::route() {
    const auto wsdl = [this](const httplib::Request& request, httplib::Response& response) {
        if (!request.has_param("wsdl") && !request.has_param("Wsdl")) {
            response.status = 400;
            return;
        }
        // Copied under the lock so that the document can be built without holding it.
        QString service, port;
        {
            const std::lock_guard lock(mutex_);
            clients_.emplace(request.remote_addr, request.remote_port);
            service = misbehaviour_.wsdlService;
            port = misbehaviour_.wsdlPort;
        }
        const QString endpoint = u"https://"_s + header(request, "Host") + u"/Public/Service.svc"_s;
        const QByteArray document = wsdlDocument(endpoint, service, port);
        response.set_content(document.constData(), static_cast<std::size_t>(document.size()),
                             "text/xml; charset=utf-8");
    };
    const auto soap = [this](const httplib::Request& request, httplib::Response& response) {
        const QByteArray body = QByteArray::fromStdString(request.body);
        // A copy for this call alone: the changes below do not reach the shared settings, and a
        // later misbehave() does not alter a call under way.
        Misbehaviour bad;
        {
            const std::lock_guard lock(mutex_);
            // Recorded before any fault applies, so requests() also shows calls that were refused
            // or left hanging.
            requests_.push_back({QString::fromStdString(request.path),
                                 header(request, "Content-Type"), header(request, "SOAPAction"),
                                 body});
            clients_.emplace(request.remote_addr, request.remote_port);
            bad = misbehaviour_;
            // With callsBeforeDown at 2, the first two calls see counts 0 and 1 and pass, and the
            // third sees 2 and gets 503. Zero fails from the first call; a negative value turns
            // this off, and the counter then stands still.
            if (bad.callsBeforeDown >= 0 && operationCalls_++ >= bad.callsBeforeDown) {
                bad.httpStatus = 503;
                if (bad.stallWhenDown) {
                    bad.delay = std::chrono::hours(1); // ended early by stop()
                }
            }
        }
        // Runs after the lock is released, because pause() takes the same mutex. When stop() cuts
        // the wait short, the response is left unfilled.
        if (bad.delay.count() > 0 && !pause(bad.delay)) {
            return;
        }
        if (bad.httpStatus != 0) {
            response.status = bad.httpStatus;
            return;
        }
        if (bad.notXml) {
            response.set_content("<html><body>Erro interno", "text/html");
            return;
        }
        const std::optional<SoapRequest> parsed = readRequest(body);
        Answer answer;
        if (!parsed) {
            answer = {400, writeFault(u"Client"_s, u"Requisição SOAP inválida."_s)};
        } else if (bad.faults.contains(parsed->operation)) {
            // Answered without touching the state, so an operation made to fail here changes no
            // record.
            answer = {500, writeFault(u"Server"_s, bad.faults.value(parsed->operation))};
        } else {
            // Held through both the operation and the callback, so operations run one at a time
            // and the callback sees exactly the state this one left.
            const std::lock_guard lock(mutex_);
            answer = state_.handle(*parsed, bad.largeListing);
            if (stateChanged_ && answer.status == 200 && !parsed->operation.startsWith(u"listar")) {
                stateChanged_(state_);
            }
        }
        // Cuts the answer after the operation has run: a marking is kept even though the client
        // receives only half of its reply.
        if (bad.truncated) {
            answer.body.truncate(answer.body.size() / 2);
        }
        response.status = answer.status;
        response.set_content(answer.body.constData(), static_cast<std::size_t>(answer.body.size()),
                             "text/xml; charset=utf-8");
    };
    for (const char* path : servicePaths) {
        server_->Get(path, wsdl);
        server_->Post(path, soap);
    }
}

// Returns true when the whole delay passed and false when stop() came first, at once if it had
// already come. Waiting releases the mutex, so other calls go on meanwhile.
bool SimulatedCentral::pause(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, delay, [this] { return stopped_; });
}

// Binding comes before the thread starts, so the port is known, and a failure to bind is thrown,
// in the caller's thread. Port 0 lets the system choose a free one.
int SimulatedCentral::start(int port) {
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else if (server_->bind_to_port("127.0.0.1", port)) {
        port_ = port;
    }
    if (port_ <= 0) {
        throw std::runtime_error("central simulada: não foi possível escutar em 127.0.0.1");
    }
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        // Lets the loop below end when listening fails straight away; is_running() alone would
        // then never become true.
        listenEnded_ = true;
    });
    // A stop() that came before the accept loop ran would be lost, so wait for the loop.
    while (!server_->is_running() && !listenEnded_) {
        std::this_thread::yield();
    }
    return port_;
}

void SimulatedCentral::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

// The flag is set under the mutex so that a call about to wait in pause() cannot miss the notice.
// Sleeping calls must be woken before the join, because the accept loop ends only after its pool
// has finished them. A second call is harmless to the thread, which is joined only while joinable.
void SimulatedCentral::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

QString SimulatedCentral::host() const {
    return u"127.0.0.1:%1"_s.arg(port_);
}

// Restarts the count, so callsBeforeDown is measured from this call and not from the start of the
// server.
void SimulatedCentral::misbehave(const Misbehaviour& misbehaviour) {
    const std::lock_guard lock(mutex_);
    misbehaviour_ = misbehaviour;
    operationCalls_ = 0;
}

// The callback runs on a server thread with the mutex held. It must read from the state it is
// given, since calling orders() or another locking accessor from it would deadlock.
void SimulatedCentral::onStateChanged(std::function<void(const CentralState&)> changed) {
    const std::lock_guard lock(mutex_);
    stateChanged_ = std::move(changed);
}

std::vector<ReceivedRequest> SimulatedCentral::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

int SimulatedCentral::connections() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(clients_.size());
}

// The state hands out a reference, and the copy for the caller is made before the lock is
// released; the two accessors below work the same way.
std::vector<QJsonObject> SimulatedCentral::orders() const {
    const std::lock_guard lock(mutex_);
    return state_.orders();
}

std::vector<QJsonObject> SimulatedCentral::requirements() const {
    const std::lock_guard lock(mutex_);
    return state_.requirements();
}

std::vector<QJsonObject> SimulatedCentral::messages() const {
    const std::lock_guard lock(mutex_);
    return state_.messages();
}

} // namespace central_sim
