#pragma once

#include "platform/Geolocation.h"

#include <QString>

#include <optional>

namespace fq {

/// The position from Qt Positioning: the system's source, or a replay of an NMEA log.
class DeviceGeolocation final : public Geolocation {
public:
    /// An empty path stands for the system's source.
    explicit DeviceGeolocation(QString nmeaLog) : _nmeaLog(std::move(nmeaLog)) {}

    bool isSupported() override;
    Watch watch(int interval, std::function<void(const Fix&)> onFix,
                std::function<void()> onDisabled) override;

private:
    QString _nmeaLog;
    std::optional<bool> _supported;
};

} // namespace fq
