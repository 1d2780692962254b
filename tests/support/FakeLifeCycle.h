#pragma once

#include "platform/LifeCycle.h"

namespace fq::test {

/// Notes what the app asks of the system. A test sends the system's events itself.
class FakeLifeCycle final : public LifeCycle {
public:
    double frameRate() const override { return _frameRate; }
    void setFrameRate(double rate) override { _frameRate = rate; }
    void keepAwake() override { awake = true; }
    void watchNetwork() override {}
    void exit() override { exited = true; }

    bool awake = false;
    bool exited = false;

private:
    double _frameRate = 60;
};

} // namespace fq::test
