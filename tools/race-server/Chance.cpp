/*
 * Makes repeatable random-looking numbers: the same integers give the same chance, and noise
 * blends the chances at four grid corners smoothly through ramp.
 */
#include "race-server/Chance.h"

#include <algorithm>
#include <cmath>

namespace fq::demo {

double chance(std::int64_t a, std::int64_t b, std::int64_t c)
{
    std::uint64_t bits = 0;
    for (const std::int64_t part : {a, b, c}) {
        // Without the added 1, a leading part of zero would leave the bits at zero.
        bits = (bits + static_cast<std::uint64_t>(part) + 1) * 0x9E3779B97F4A7C15U;
        bits ^= bits >> 31U;
    }
    // The top 53 bits fit a double exactly, so the result stays below 1.
    return static_cast<double>((bits * 0x9E3779B97F4A7C15U) >> 11U) * 0x1p-53;
}

double noise(double x, double y, int seed)
{
    const auto column = static_cast<std::int64_t>(std::floor(x));
    const auto row = static_cast<std::int64_t>(std::floor(y));
    const double across = ramp(x - std::floor(x), 0, 1);
    const auto edge = [&](std::int64_t line) {
        return std::lerp(chance(seed, column, line), chance(seed, column + 1, line), across);
    };
    return 2 * std::lerp(edge(row), edge(row + 1), ramp(y - std::floor(y), 0, 1)) - 1;
}

double ramp(double value, double from, double to)
{
    const double t = std::clamp((value - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace fq::demo
