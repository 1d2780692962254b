#pragma once

#include <QScreen>

namespace fq {

/// The screen density that the app is scaled for. A few phones report one that makes everything too small.
class CustomRuntimeDPIProvider {
public:
    /// The density that layouts are written for.
    static constexpr double AuthoredDPI = 160;

    explicit CustomRuntimeDPIProvider(const QScreen& screen)
        : CustomRuntimeDPIProvider(screen.size() * screen.devicePixelRatio(),
                                   AuthoredDPI * screen.devicePixelRatio())
    {}
    CustomRuntimeDPIProvider(QSize resolution, double platformDPI)
        : _resolution(resolution), _platformDPI(platformDPI)
    {}

    double runtimeDPI() const
    {
        const bool known = _resolution == QSize(540, 960) || _resolution == QSize(960, 540)
                           || _resolution == QSize(480, 800);
        return known ? 240 : _platformDPI;
    }

    /// What is left to do beyond the scaling that Qt does by itself.
    double extraScale() const { return runtimeDPI() / _platformDPI; }

private:
    QSize _resolution;
    double _platformDPI;
};

} // namespace fq
