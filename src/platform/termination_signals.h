#pragma once
// SIGTERM and SIGINT (the session ending, Ctrl+C in a terminal) end the program through its event
// loop, so that every window closes and the databases are detached as on "Sair". The handler only
// writes to a pipe; the event loop reads it and calls back. Without this, the signal lands in
// whatever code runs, and the Firebird library, which handles both signals itself, would detach
// every database and leave the program standing.

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace platform {

class TerminationSignals {
public:
    // Installs the handlers; `received` runs in the event loop, once per signal.
    explicit TerminationSignals(std::function<void(int signal)> received);
    // Restores the default handling.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void(int)> received_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform
