/*
 * Plays the central inside the test's process. The factory from source() hands the code under test
 * this same object as its client each time, and call() logs the request, runs the test's hook,
 * then raises the failure planned for it or gives the next queued answer. Logging comes first, so
 * a call that fails still appears in calls().
 */
#include "testkit/recording_central.h"

#include "platform/error.h"

#include <stdexcept>

namespace testkit {

using namespace Qt::StringLiterals;

void PrintTo(const CentralCall& call, std::ostream* out) {
    *out << call.operation.toStdString() << '(' << call.arguments.join(u", "_s).toStdString()
         << ") as \"" << call.user.toStdString() << '"';
}

central::ServiceSource RecordingCentral::source() {
    // The lambda and the clients it returns hold a bare pointer to this object, so it must outlive
    // them.
    return [this]() -> std::shared_ptr<central::IService> {
        if (connectFailure_)
            throw platform::Error(platform::ErrorKind::CentralTransport, *connectFailure_);
        ++clientsBuilt_;
        // Not owned: the test keeps the stand-in and reads it after the run.
        return {std::shared_ptr<void>(), this};
    };
}

void RecordingCentral::fail(const QString& operation, const QString& text, int occurrence) {
    failures_[operation].insert(occurrence, text);
}

std::vector<CentralCall> RecordingCentral::calls(const QString& operation) const {
    std::vector<CentralCall> found;
    for (const CentralCall& call : calls_)
        if (call.operation == operation)
            found.push_back(call);
    return found;
}

void RecordingCentral::setOutgoingHeader(std::unique_ptr<central::Security> header) {
    header_ = std::move(header);
}

void RecordingCentral::call(const central::Operation& operation,
                            std::span<const QString> parameters, central::Answer& answer) {
    const QString name = operation.name;
    // Taking the header empties header_: a further call without a new setOutgoingHeader() is
    // logged with an empty user.
    const std::unique_ptr<central::Security> header = std::move(header_);
    calls_.push_back({name, QStringList(parameters.begin(), parameters.end()),
                      header ? header->UsernameToken.Username : QString()});
    if (duringCall)
        duringCall(calls_.back());
    const auto failure = failures_.constFind(name);
    if (failure != failures_.cend()) {
        // The current call is already logged and so counted: the first one gives 1, the default
        // occurrence of fail().
        const auto occurrence = static_cast<int>(calls(name).size());
        if (failure->contains(occurrence))
            throw platform::Error(platform::ErrorKind::CentralFault, failure->value(occurrence));
    }
    std::deque<central::Answer>& queued = answers_[name];
    // With nothing queued, the caller's answer stays as it was passed in.
    if (queued.empty())
        return;
    // Assigning another record type would switch the alternative the caller prepared, so a wrongly
    // queued answer stops the test here.
    if (queued.front().index() != answer.index())
        throw std::logic_error("the answer queued for " + name.toStdString() +
                               " holds records of another type");
    answer = std::move(queued.front());
    queued.pop_front();
}

} // namespace testkit
