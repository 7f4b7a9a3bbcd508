/*
 * Turns termination signals into calls made from the event loop. The handler writes the signal's
 * number as one byte to a pipe, and a notifier on the read end drains the pipe and calls back for
 * each byte. The pipe is shared by the whole file, so only one TerminationSignals may live at a
 * time.
 */
#include "platform/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The pipe's ends; the handler may use nothing but async-signal-safe calls on them.
int pipeEnds[2] = {-1, -1};

void onSignal(int signal) {
    // write may change errno, and the handler can interrupt code that is about to read it.
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up: dropping this one loses nothing.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> received)
    : received_(std::move(received)) {
    // With O_NONBLOCK the handler cannot hang on a full pipe, and the read loop ends when the pipe
    // is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the pipe for the termination signals");
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        unsigned char number = 0;
        while (::read(pipeEnds[0], &number, 1) == 1)
            received_(number);
    });
    // Installed last, so that a signal finds the pipe and its reader ready.
    setHandler(onSignal);
}

TerminationSignals::~TerminationSignals() {
    // The handlers go first, so none writes to a closed descriptor; then the notifier goes before
    // the descriptor it watches.
    setHandler(SIG_DFL);
    notifier_.reset();
    for (int& end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}

} // namespace platform
