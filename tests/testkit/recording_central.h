#pragma once
// A stand-in for the central in subsystem tests that assert the exact calls made: it records each
// call (operation, arguments in the operation's order, the user of the security header it
// carried), answers from what the test queued, and fails the calls the test names. Transport and
// end-to-end tests use the simulated central instead.

#include "central/iservice.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace testkit {

struct CentralCall {
    QString operation;
    QStringList arguments;
    QString user; // the security header's user name; empty when the call carried none

    friend bool operator==(const CentralCall&, const CentralCall&) = default;
};

void PrintTo(const CentralCall& call, std::ostream* out);

// `request` as the stand-in records it when it comes with the header of `user`.
template <class Request> CentralCall recorded(const Request& request, const QString& user) {
    const auto texts = request.texts();
    return {Request::operation.name, QStringList(texts.begin(), texts.end()), user};
}

class RecordingCentral final : public central::IService {
public:
    // Hands out this stand-in (the test owns it) as the client of each action or run, counting
    // the clients built; raises a central transport error instead once failConnecting was called.
    central::ServiceSource source();
    int clientsBuilt() const { return clientsBuilt_; }
    void failConnecting(const QString& text) { connectFailure_ = text; }

    // Queues the next answer of `operation`; once its queue is empty the operation answers an
    // empty list.
    void answer(const QString& operation, central::Answer records) {
        answers_[operation].push_back(std::move(records));
    }
    // The `occurrence`-th call of `operation` (counting from 1) raises a central fault with `text`,
    // after it was recorded.
    void fail(const QString& operation, const QString& text, int occurrence = 1);

    // Runs inside each call, once it is recorded: what happens elsewhere while the central is
    // being told.
    std::function<void(const CentralCall& call)> duringCall;

    const std::vector<CentralCall>& calls() const { return calls_; }
    std::vector<CentralCall> calls(const QString& operation) const;

    void setOutgoingHeader(std::unique_ptr<central::Security> header) override;

    // Records the call (dropping the header, as the client does) and gives its answer.
    void call(const central::Operation& operation, std::span<const QString> parameters,
              central::Answer& answer) override;

private:
    std::vector<CentralCall> calls_;
    std::unique_ptr<central::Security> header_;
    QHash<QString, std::deque<central::Answer>> answers_;
    QHash<QString, QMap<int, QString>> failures_;
    int clientsBuilt_ = 0;
    std::optional<QString> connectFailure_;
};

} // namespace testkit
