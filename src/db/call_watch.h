#pragma once
// Every wait on a database server ends. A call on an attachment that does not come back within
// the limit (a frozen server, a connection lost without the socket hearing of it) has that
// attachment's client side closed (fb_cancel_abort): the call returns with the database failure
// and every later call on the attachment fails at once, its rollback included. One thread
// watches the calls of the whole process.

#include "db/fb_api.h"

#include <chrono>
#include <cstdint>

namespace db::fb {

// Watches the calls made while it lives; nothing when the attachment is null (embedded or not
// attached: no wire to lose).
class CallWatch {
public:
    explicit CallWatch(Firebird::IAttachment* attachment);
    ~CallWatch();
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;

private:
    std::uint64_t ticket_ = 0;
};

// The limit (30 seconds unless changed); tests shorten it.
void setCallLimit(std::chrono::milliseconds limit);

} // namespace db::fb
