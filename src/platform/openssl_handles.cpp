/*
 * Ties each OpenSSL type the program holds to the library call that releases it. The definitions
 * sit here so that the header needs only forward declarations. For counted types such as X509 and
 * EVP_PKEY the call drops one reference, and the object goes with the last.
 */
#include "platform/openssl_handles.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace platform {

template <> void Freer<BIGNUM>::operator()(BIGNUM* object) const noexcept {
    BN_free(object);
}
template <> void Freer<BIO>::operator()(BIO* object) const noexcept {
    BIO_free(object);
}
template <> void Freer<EVP_MD_CTX>::operator()(EVP_MD_CTX* object) const noexcept {
    EVP_MD_CTX_free(object);
}
template <> void Freer<EVP_PKEY>::operator()(EVP_PKEY* object) const noexcept {
    EVP_PKEY_free(object);
}
template <> void Freer<PKCS12>::operator()(PKCS12* object) const noexcept {
    PKCS12_free(object);
}
template <> void Freer<RSA>::operator()(RSA* object) const noexcept {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // OpenSSL marks this call as deprecated, so the warning is silenced around it alone.
    RSA_free(object);
#pragma GCC diagnostic pop
}
template <> void Freer<X509>::operator()(X509* object) const noexcept {
    X509_free(object);
}
template <> void Freer<X509_EXTENSION>::operator()(X509_EXTENSION* object) const noexcept {
    X509_EXTENSION_free(object);
}
template <> void Freer<stack_st_X509>::operator()(stack_st_X509* object) const noexcept {
    // Releases each certificate and then the stack, so the stack must own a reference to every
    // certificate in it.
    sk_X509_pop_free(object, X509_free);
}

} // namespace platform
