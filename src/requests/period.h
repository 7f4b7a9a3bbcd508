#pragma once
// A period chosen by the clerk: one that ends before it starts would list nothing, so the clerk
// is told instead.

#include <QDate>

namespace requests {

inline constexpr auto kDataFinalAnterior = "A DATA FINAL É ANTERIOR À DATA INICIAL!";

// True when `to` is not before `from`; otherwise warns the clerk and returns false.
bool periodoValido(const QDate& from, const QDate& to);

} // namespace requests
