#pragma once
// The OpenSSL objects we hold (platform::Held<X509>…) and the call that frees each.

#include "platform/held.h"

#include <openssl/types.h>

using PKCS12 = struct PKCS12_st;
using X509_EXTENSION = struct X509_extension_st;
struct stack_st_X509; // STACK_OF(X509): freed with the certificates in it

namespace platform {

template <> void Freer<BIGNUM>::operator()(BIGNUM* object) const noexcept;
template <> void Freer<BIO>::operator()(BIO* object) const noexcept;
template <> void Freer<EVP_MD_CTX>::operator()(EVP_MD_CTX* object) const noexcept;
template <> void Freer<EVP_PKEY>::operator()(EVP_PKEY* object) const noexcept;
template <> void Freer<PKCS12>::operator()(PKCS12* object) const noexcept;
template <> void Freer<RSA>::operator()(RSA* object) const noexcept;
template <> void Freer<X509>::operator()(X509* object) const noexcept;
template <> void Freer<X509_EXTENSION>::operator()(X509_EXTENSION* object) const noexcept;
template <> void Freer<stack_st_X509>::operator()(stack_st_X509* object) const noexcept;

} // namespace platform
