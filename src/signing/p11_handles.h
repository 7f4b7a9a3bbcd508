#pragma once
// The libp11 objects we hold. A context is freed (platform::Held<PKCS11_CTX>); once its module is
// loaded it is unloaded first (LoadedContext); the slots it lists are released with the context
// that listed them (SlotList).

#include "platform/held.h"

#include <memory>

using PKCS11_CTX = struct PKCS11_ctx_st;
using PKCS11_SLOT = struct PKCS11_slot_st;

template <> void platform::Freer<PKCS11_CTX>::operator()(PKCS11_CTX* object) const noexcept;

namespace signing::p11 {

struct Unloader {
    void operator()(PKCS11_CTX* context) const noexcept;
};
using LoadedContext = std::unique_ptr<PKCS11_CTX, Unloader>;

struct SlotRelease {
    PKCS11_CTX* context = nullptr;
    unsigned int count = 0;
    void operator()(PKCS11_SLOT* slots) const noexcept;
};
using SlotList = std::unique_ptr<PKCS11_SLOT, SlotRelease>;

} // namespace signing::p11
