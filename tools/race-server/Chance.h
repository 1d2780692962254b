#pragma once

#include <cstdint>

namespace fq::demo {

/// A number in [0, 1) that looks random but depends only on its arguments, on every machine.
double chance(std::int64_t a, std::int64_t b, std::int64_t c);

/// A smooth surface between -1 and 1 with about one bump to the unit; each seed gives another.
double noise(double x, double y, int seed);

/// Rises smoothly from 0 at `from` to 1 at `to`, and is level outside them.
double ramp(double value, double from, double to);

} // namespace fq::demo
