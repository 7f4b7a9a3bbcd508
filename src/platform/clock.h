#pragma once
// The current moment and the local time zone, read through one place so that date rules
// (fee thresholds, support codes, delivery dates, the central's date-times) can be tested at any
// date and in any zone.

#include <QDateTime>
#include <QTimeZone>

#include <functional>

namespace platform {

QDateTime now();
QTimeZone localZone();

// Test seams: replace the clock or the zone until reset (an empty function / invalid zone resets).
void setClock(std::function<QDateTime()> clock);
void setLocalZone(const QTimeZone& zone);

} // namespace platform
