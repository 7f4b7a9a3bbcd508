#include "platform/clock.h"

namespace platform {

namespace {

std::function<QDateTime()>& clockOverride() {
    static std::function<QDateTime()> clock;
    return clock;
}

QTimeZone& zoneOverride() {
    static QTimeZone zone;
    return zone;
}

} // namespace

QDateTime now() {
    const auto& clock = clockOverride();
    return clock ? clock() : QDateTime::currentDateTime().toTimeZone(localZone());
}

QTimeZone localZone() {
    const auto& zone = zoneOverride();
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

void setClock(std::function<QDateTime()> clock) {
    clockOverride() = std::move(clock);
}

void setLocalZone(const QTimeZone& zone) {
    zoneOverride() = zone;
}

} // namespace platform
