#pragma once
// The current moment and the local time zone, read through one place so that date rules
// (fee thresholds, support codes, delivery dates, the central's date-times) can be tested at any
// date and in any zone.

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <functional>

namespace platform {

QDateTime now();
QTimeZone localZone();
// Waits for the given time before going on (the caller's answer is held back that long).
void pause(std::chrono::milliseconds duration);

// Test seams: replace the clock or the zone until reset (an empty function / invalid zone resets).
void setClock(std::function<QDateTime()> clock);
void setLocalZone(const QTimeZone& zone);
// Replaces the wait (tests advance their clock instead); an empty function resets.
void setPause(std::function<void(std::chrono::milliseconds)> wait);

} // namespace platform
