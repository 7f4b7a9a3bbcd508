#pragma once
// The xmlsec objects we hold (platform::Held<xmlSecKey>…), with the libxml2 objects the signature
// works on, and the call that frees each.

#include "platform/held.h"

using xmlBuffer = struct _xmlBuffer;
using xmlDoc = struct _xmlDoc;
using xmlParserCtxt = struct _xmlParserCtxt;
using xmlSecKey = struct _xmlSecKey;
using xmlSecKeyData = struct _xmlSecKeyData;

namespace platform {

template <> void Freer<xmlBuffer>::operator()(xmlBuffer* object) const noexcept;
template <> void Freer<xmlDoc>::operator()(xmlDoc* object) const noexcept;
template <> void Freer<xmlParserCtxt>::operator()(xmlParserCtxt* object) const noexcept;
template <> void Freer<xmlSecKey>::operator()(xmlSecKey* object) const noexcept;
template <> void Freer<xmlSecKeyData>::operator()(xmlSecKeyData* object) const noexcept;

} // namespace platform
