#pragma once

#include "platform/Singleton.h"

#include <functional>

namespace fq {

/// The device's own position. Tests put a simulated one in its place.
class Geolocation : public Singleton<Geolocation> {
public:
    struct Fix {
        double longitude = 0;
        double latitude = 0;
    };

    /// Updates come for as long as this is kept. A callback may drop it.
    using Watch = std::shared_ptr<void>;

    virtual ~Geolocation() = default;

    /// Whether the device has a source at all, switched on or not.
    virtual bool isSupported() = 0;

    /// The first fix comes as soon as there is one, and later ones every `interval` milliseconds (0 leaves
    /// that to the source). `onDisabled` tells that the source is switched off or refused to the app, after
    /// which nothing more comes. Both are called in later turns of the event loop.
    [[nodiscard]] virtual Watch watch(int interval, std::function<void(const Fix&)> onFix,
                                      std::function<void()> onDisabled) = 0;
};

} // namespace fq
