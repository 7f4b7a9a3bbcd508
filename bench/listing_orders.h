#pragma once
// The listing benchmark's workload: orders of one office with every one of the 44 members set,
// with the accented names, streets and descriptions the central really sends.

#include <QJsonObject>

#include <vector>

namespace bench {

// Deterministic orders of office 123; order numbers start at 700000.
std::vector<QJsonObject> listingOrders(int count);

} // namespace bench
