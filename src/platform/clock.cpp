/*
 * Gives out the time, the zone and the wait, each from a replaceable static if one is set and
 * otherwise from the system. The setters write through the same accessors that the readers use, so
 * a change takes effect at the next call.
 */
#include "platform/clock.h"

#include <thread>

namespace platform {

namespace {

std::function<QDateTime()>& clockOverride() {
    static std::function<QDateTime()> clock;
    return clock;
}

std::function<void(std::chrono::milliseconds)>& pauseOverride() {
    static std::function<void(std::chrono::milliseconds)> wait;
    return wait;
}

QTimeZone& zoneOverride() {
    // A default-built zone is invalid, which stands for "not replaced".
    static QTimeZone zone;
    return zone;
}

} // namespace

QDateTime now() {
    const auto& clock = clockOverride();
    // Only the system's time is converted to localZone(); a replaced clock's value is returned in
    // the zone it carries.
    return clock ? clock() : QDateTime::currentDateTime().toTimeZone(localZone());
}

QTimeZone localZone() {
    const auto& zone = zoneOverride();
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

void pause(std::chrono::milliseconds duration) {
    if (const auto& wait = pauseOverride())
        wait(duration);
    else
        std::this_thread::sleep_for(duration);
}

void setClock(std::function<QDateTime()> clock) {
    clockOverride() = std::move(clock);
}

void setLocalZone(const QTimeZone& zone) {
    zoneOverride() = zone;
}

void setPause(std::function<void(std::chrono::milliseconds)> wait) {
    pauseOverride() = std::move(wait);
}

} // namespace platform
