#pragma once
// The titles of the order grids' columns: one table for the listing and consultation windows and
// for the command line's tables of the same orders.

#include <QString>

namespace requests {

// The title of `field`, a column of PEDIDOS or one of the consultation's own ("Check",
// "Sincronia"); the field's name when it has none.
QString columnTitle(const QString& field);

} // namespace requests
