/*
 * Computes the terrain from formulas alone: conversions between miles from the beach and degrees,
 * a height for any spot, and the outline of the lake. Nothing is stored, so the same spot gets the
 * same answer for each caller.
 */
#include "race-server/Landscape.h"

#include "race-server/Chance.h"

#include <cmath>
#include <numbers>

namespace fq::demo::landscape {
namespace {

constexpr double BeachLongitude = -105.2285;
constexpr double BeachLatitude = 40.0730;
constexpr double MilesPerDegreeEast = 52.93;
constexpr double MilesPerDegreeNorth = 69.17;
constexpr double LakeLevel = 1578;
constexpr Spot LakeCentre(0, 0.42);
constexpr double LakeHalfWidth = 0.6;

} // namespace

double longitude(Spot spot)
{
    return BeachLongitude + spot.x() / MilesPerDegreeEast;
}

double latitude(Spot spot)
{
    return BeachLatitude + spot.y() / MilesPerDegreeNorth;
}

Spot spotAt(double longitude, double latitude)
{
    return {(longitude - BeachLongitude) * MilesPerDegreeEast,
            (latitude - BeachLatitude) * MilesPerDegreeNorth};
}

double elevation(Spot spot)
{
    // Dividing by miles stretches the noise, so a bump is about that many miles wide.
    const auto bumps = [spot](double miles, int seed) {
        return noise(spot.x() / miles, spot.y() / miles, seed);
    };
    const double hills = 30 + 45 * bumps(2.4, 1) + 10 * bumps(0.8, 2);
    // West is negative x, hence the sign. The climb starts 1.5 miles west of the beach and reaches
    // its full 900 m at 16.
    const double mountains = 900 * ramp(-spot.x(), 1.5, 16) + 190 * ramp(-spot.x(), 2, 8) * bumps(3.1, 3);
    // The hills have no weight within half a mile of the lake's centre and full weight from two
    // miles out.
    return LakeLevel + ramp(milesFromLakeCentre(spot), 0.5, 2) * hills + mountains;
}

double milesFromLakeCentre(Spot spot)
{
    return std::hypot(spot.x() - LakeCentre.x(), spot.y() - LakeCentre.y());
}

std::vector<Spot> shoreline()
{
    constexpr int Corners = 240;
    std::vector<Spot> shore;
    for (int i = 0; i < Corners; ++i) {
        // The angle counts from the beach, where every sine is 0: the shore passes through it.
        const double angle = 2 * std::numbers::pi * i / Corners;
        // A quarter of the way round, at the east end, this is 1 + 0 + 0.08 - 0.035 = 1.045, so
        // the shore lies 0.627 miles out instead of 0.6.
        const double reach =
            1 + 0.09 * std::sin(2 * angle) - 0.08 * std::sin(3 * angle) + 0.035 * std::sin(7 * angle);
        shore.push_back(LakeCentre
                        + reach * Spot(LakeHalfWidth * std::sin(angle), -LakeCentre.y() * std::cos(angle)));
    }
    return shore;
}

} // namespace fq::demo::landscape
