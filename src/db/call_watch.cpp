/*
 * Each CallWatch registers its attachment with a process-wide Watcher and withdraws it by ticket
 * when destroyed. The Watcher's thread sleeps until the nearest deadline and aborts the
 * attachments whose calls have outlasted it. One mutex guards the pending calls, the limit and the
 * stop flag.
 */
#include "db/call_watch.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace db::fb {

namespace {

using Clock = std::chrono::steady_clock;

class Watcher {
public:
    ~Watcher() {
        {
            // Set under the mutex, so the thread cannot miss it between testing the flag and
            // starting to wait. The lock is released before the join because the thread needs it
            // to wake and leave.
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    std::uint64_t watch(Firebird::IAttachment* attachment) {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
        // Tickets start at 1, which leaves 0 to mean that a CallWatch watches nothing.
        const std::uint64_t ticket = ++last_;
        // Deadlines only grow: the watcher, asleep until an earlier one, needs waking only when
        // it waits for none.
        const bool idle = calls_.empty();
        calls_.emplace(ticket, Call{attachment, Clock::now() + limit_});
        if (idle)
            changed_.notify_all();
        return ticket;
    }

    void done(std::uint64_t ticket) {
        const std::lock_guard lock(mutex_);
        // Does nothing when the watcher has already expired the ticket. Since aborting happens
        // under the same mutex, this also waits for an abort in progress to finish with the
        // attachment.
        calls_.erase(ticket);
    }

    void setLimit(std::chrono::milliseconds limit) {
        const std::lock_guard lock(mutex_);
        // Calls already registered keep the deadline computed from the earlier limit.
        limit_ = limit;
    }

private:
    struct Call {
        Firebird::IAttachment* attachment;
        Clock::time_point deadline;
    };

    void run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            const auto now = Clock::now();
            // Stays at max when no call is pending, which selects the wait without a timeout
            // below.
            auto next = Clock::time_point::max();
            for (auto it = calls_.begin(); it != calls_.end();) {
                if (it->second.deadline <= now) {
                    abort(it->second.attachment);
                    it = calls_.erase(it);
                } else {
                    next = std::min(next, it->second.deadline);
                    ++it;
                }
            }
            if (next == Clock::time_point::max())
                changed_.wait(lock);
            else
                changed_.wait_until(lock, next);
        }
    }

    // Closes the attachment's wire from this thread while its own thread waits on it; the
    // attachment object stays its owner's to end.
    static void abort(Firebird::IAttachment* attachment) {
        Firebird::IStatus* status = master()->getStatus();
        Firebird::CheckStatusWrapper wrapper(status);
        attachment->cancelOperation(&wrapper, fb_cancel_abort);
        status->dispose();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::uint64_t, Call> calls_;
    std::uint64_t last_ = 0;
    std::chrono::milliseconds limit_{std::chrono::seconds(30)};
    bool stopping_ = false;
    std::thread thread_;
};

Watcher& watcher() {
    static Watcher instance;
    return instance;
}

} // namespace

CallWatch::CallWatch(Firebird::IAttachment* attachment) {
    if (attachment != nullptr)
        ticket_ = watcher().watch(attachment);
}

CallWatch::~CallWatch() {
    if (ticket_ != 0)
        watcher().done(ticket_);
}

void setCallLimit(std::chrono::milliseconds limit) {
    watcher().setLimit(limit);
}

} // namespace db::fb
