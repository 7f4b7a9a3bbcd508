/*
 * Gives each libp11 object its release call, so that the smart pointers holding them free a
 * context, unload its module or release its slots.
 */
#include "signing/p11_handles.h"

#include <libp11.h>

template <> void platform::Freer<PKCS11_CTX>::operator()(PKCS11_CTX* object) const noexcept {
    PKCS11_CTX_free(object);
}

namespace signing::p11 {

void Unloader::operator()(PKCS11_CTX* context) const noexcept {
    PKCS11_CTX_unload(context);
    PKCS11_CTX_free(context);
}

void SlotRelease::operator()(PKCS11_SLOT* slots) const noexcept {
    PKCS11_release_all_slots(context, slots, count);
}

} // namespace signing::p11
