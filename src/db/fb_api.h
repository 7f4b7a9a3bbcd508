#pragma once
// The Firebird OO API, included in this one place; its headers do not pass our warning flags.
#pragma GCC system_header

#include <firebird/Interface.h>

namespace db::fb {

inline Firebird::IMaster* master() {
    return Firebird::fb_get_master_interface();
}
inline Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

} // namespace db::fb
