#pragma once

#include "platform/LifeCycle.h"
#include "platform/Timer.h"

#include <QPointer>
#include <QWindow>

namespace fq {

/// The life cycle of the app in its one window.
class DeviceLifeCycle final : public QObject, public LifeCycle {
public:
    explicit DeviceLifeCycle(QWindow& window);

    double frameRate() const override { return _frameRate; }
    void setFrameRate(double rate) override;
    void keepAwake() override;
    void watchNetwork() override;
    void exit() override;

private:
    static constexpr double FullFrameRate = 60;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateState();
    void releaseFrame();

    QPointer<QWindow> _window;
    bool _inBackground = false;
    double _frameRate = FullFrameRate;
    Timer _rest; ///< Runs after a frame, for as long as a lowered rate allows no other.
    bool _frameHeld = false;
};

} // namespace fq
