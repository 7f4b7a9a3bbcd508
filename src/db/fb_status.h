#pragma once
// Firebird's status vector and its translation into db::Error.

#include "db/error.h"
#include "db/fb_api.h"

namespace db::fb {

// A status object of our own, with the wrapper that turns a failed call into FbException.
class Status {
public:
    Status() : status_(master()->getStatus()), wrapper_(status_) {}
    ~Status() { status_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

// Firebird's own message (as isql prints it), the first ISC code and the SQLSTATE.
Error errorFromStatus(Firebird::IStatus* status);

// Runs f, turning a Firebird failure into db::Error.
template <class F> decltype(auto) guarded(F&& f) {
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw errorFromStatus(e.getStatus());
    }
}

} // namespace db::fb
