#pragma once
// Holders of the Firebird objects we own. Dropping a holder ends its object the way that object
// ends (a cursor closed, a statement freed, a transaction rolled back, an attachment detached,
// anything else released); when the ending call fails, the reference is released instead, so
// that no path leaks a handle or frees one twice.

#include "db/fb_api.h"
#include "db/fb_status.h"

#include <memory>

namespace db::fb {

namespace detail {

// Ends `object` with `call`, which releases it when it succeeds; otherwise releases it.
template <class T, class Call> void endOrRelease(T* object, Call call) noexcept {
    try {
        Status status;
        call(object, status.get());
    } catch (const Firebird::FbException&) {
        object->release();
    }
}

} // namespace detail

template <class T> struct Ender {
    void operator()(T* object) const noexcept { object->release(); }
};
template <> struct Ender<Firebird::IXpbBuilder> {
    void operator()(Firebird::IXpbBuilder* builder) const noexcept { builder->dispose(); }
};
template <> struct Ender<Firebird::IResultSet> {
    void operator()(Firebird::IResultSet* cursor) const noexcept {
        detail::endOrRelease(cursor, [](auto* c, auto* st) { c->close(st); });
    }
};
template <> struct Ender<Firebird::IStatement> {
    void operator()(Firebird::IStatement* statement) const noexcept {
        detail::endOrRelease(statement, [](auto* s, auto* st) { s->free(st); });
    }
};
template <> struct Ender<Firebird::ITransaction> {
    void operator()(Firebird::ITransaction* transaction) const noexcept {
        detail::endOrRelease(transaction, [](auto* t, auto* st) { t->rollback(st); });
    }
};
template <> struct Ender<Firebird::IAttachment> {
    void operator()(Firebird::IAttachment* attachment) const noexcept {
        detail::endOrRelease(attachment, [](auto* a, auto* st) { a->detach(st); });
    }
};

template <class T> using Held = std::unique_ptr<T, Ender<T>>;

// Ends the held object with `call` (a call that releases it when it succeeds: commit, rollback,
// close, drop). On success the holder is empty; on failure it still holds the object, which stays
// usable (a transaction that failed to commit can still be rolled back), and db::Error is raised.
template <class T, class Call> void endWith(Held<T>& held, Call call) {
    guarded([&] { call(held.get()); });
    (void)held.release(); // the call released it
}

// The same for an object that is gone whatever the call's outcome (a detach): on failure the
// reference is released and db::Error raised; the holder is empty either way.
template <class T, class Call> void endAlways(Held<T>& held, Call call) {
    T* object = held.release();
    try {
        call(object);
    } catch (const Firebird::FbException& e) {
        object->release();
        throw errorFromStatus(e.getStatus());
    }
}

} // namespace db::fb
