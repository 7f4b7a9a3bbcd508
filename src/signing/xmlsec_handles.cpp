/*
 * Gives platform::Held the matching release call for each libxml2 and xmlsec type used by the
 * signature code, so that what an object owns is freed with it rather than just its outer struct.
 */
#include "signing/xmlsec_handles.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <xmlsec/keys.h>

namespace platform {

template <> void Freer<xmlBuffer>::operator()(xmlBuffer* object) const noexcept {
    xmlBufferFree(object);
}
// Frees the whole tree: node pointers taken from the document end with it.
template <> void Freer<xmlDoc>::operator()(xmlDoc* object) const noexcept {
    xmlFreeDoc(object);
}
template <> void Freer<xmlParserCtxt>::operator()(xmlParserCtxt* object) const noexcept {
    xmlFreeParserCtxt(object);
}
template <> void Freer<xmlSecKey>::operator()(xmlSecKey* object) const noexcept {
    xmlSecKeyDestroy(object);
}
template <> void Freer<xmlSecKeyData>::operator()(xmlSecKeyData* object) const noexcept {
    xmlSecKeyDataDestroy(object);
}

} // namespace platform
