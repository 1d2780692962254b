#pragma once

#include <cmath>

namespace fq::demo {

// Times are milliseconds, as in the feeds.
inline constexpr double Second = 1000;
inline constexpr double Minute = 60 * Second;
inline constexpr double Hour = 60 * Minute;
inline constexpr double Day = 24 * Hour;

inline double floorTo(double time, double unit)
{
    return std::floor(time / unit) * unit;
}

} // namespace fq::demo
