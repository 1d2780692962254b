#pragma once

#include "platform/EventDispatcher.h"
#include "platform/Singleton.h"

namespace fq {

/// What the system tells a running app, and what the app asks of it. Tests put a fake in its place.
class LifeCycle : public EventDispatcher, public Singleton<LifeCycle> {
public:
    /// The app is suspended or minimised. A window that has only lost the focus is not in the background.
    static constexpr EventType<> Deactivate{"deactivate"};
    static constexpr EventType<> Activate{"activate"};
    /// Sent after `watchNetwork`, where the system reports such changes.
    static constexpr EventType<> NetworkChange{"networkChange"};

    /// The most frames drawn in a second.
    virtual double frameRate() const = 0;
    virtual void setFrameRate(double rate) = 0;
    /// Keeps the screen on until the app ends.
    virtual void keepAwake() = 0;
    virtual void watchNetwork() = 0;
    virtual void exit() = 0;
};

} // namespace fq
