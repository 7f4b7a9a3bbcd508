#pragma once
// One holder for every vendor object we own (OpenSSL, xmlsec, libp11…), in the way the Firebird
// layer holds its objects: a held object is freed with its own call when the holder goes, so that
// no path leaks one or frees one twice; release() hands it to whoever adopts it. Each vendor's
// header declares the free call of its types (openssl_handles.h, signing/xmlsec_handles.h…).

#include <memory>

namespace platform {

template <class T> struct Freer { void operator()(T* object) const noexcept; };

template <class T> using Held = std::unique_ptr<T, Freer<T>>;

} // namespace platform
