/*
 * Turns a plan of legs into points that carry position, distance and expected time, and looks up
 * places between them. The constructor traces each road, shifts and rounds its points, and has
 * measure add the distance and time since the point before, across leg boundaries too. Neither
 * running total ever falls, and find relies on that for its binary search.
 */
#include "race-server/Course.h"

#include "race-server/Chance.h"
#include "race-server/Units.h"

#include <algorithm>
#include <cmath>

namespace fq::demo {
namespace {

constexpr int FewestLegPoints = 6;
constexpr double FeetPerMetre = 3.2808399;
constexpr double FeetPerMile = 5280;
constexpr double MetresPerDegree = 111'320;

double rounded(double value, double stepsPerUnit)
{
    return std::round(value * stepsPerUnit) / stepsPerUnit;
}

/// The app's own formula, constants included; any other would put a fed position off its fed distance.
double milesBetween(const Place& a, const Place& b)
{
    // Without this, a cosine rounded to just under 1 would put about 0.3 foot between identical
    // positions. A difference in elevation alone also counts as no distance.
    if (a.latitude == b.latitude && a.longitude == b.longitude)
        return 0;
    constexpr double DegreesPerRadian = 57.2958;
    constexpr double EarthRadiusFeet = 20925524.9;
    const double from = a.latitude / DegreesPerRadian;
    const double to = b.latitude / DegreesPerRadian;
    const double across = b.longitude / DegreesPerRadian - a.longitude / DegreesPerRadian;
    const double cosine = std::sin(from) * std::sin(to) + std::cos(from) * std::cos(to) * std::cos(across);
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const double feet = EarthRadiusFeet * std::acos(std::clamp(cosine, -1.0, 1.0));
    return std::hypot(feet, (b.elevation - a.elevation) * FeetPerMetre) / FeetPerMile;
}

void measure(Place& place, const Place& previous, const Sport& sport)
{
    const double miles = milesBetween(previous, place);
    const double grade =
        miles > 0 ? (place.elevation - previous.elevation) * FeetPerMetre / (miles * FeetPerMile) : 0;
    // On a 5% climb the bike keeps exp(-13 * 0.05) = 0.52 of its 21 mph, about 11 mph. The lower
    // limit keeps the speed above zero on steep slopes, so par stays finite.
    const double speed = sport.levelSpeed * std::clamp(std::exp(-sport.gradeCost * grade), 0.3, 1.8);
    place.distance = previous.distance + miles;
    place.par = previous.par + miles / speed * Hour;
}

} // namespace

Course::Course(std::span<const LegPlan> plan, int points, int jitter)
{
    int drawn = 0;
    // Returns degrees for a shift of up to half of jitter metres either way. Draws alternate
    // between east and north, so each point must take exactly two, in that order. The jitter also
    // serves as the seed.
    const auto stray = [&](double scale) {
        const double draw = chance(jitter, drawn / 2, drawn % 2) - 0.5;
        ++drawn;
        return jitter == 0 ? 0 : draw * jitter / MetresPerDegree / scale;
    };
    int left = points;
    Place previous;
    for (const LegPlan& part : plan) {
        // The last leg takes what is left, so points lost to the cast are not missing from the
        // total.
        const int share = &part == &plan.back() ? left : static_cast<int>(points * part.shareOfPoints);
        const int count = std::max(share, FewestLegPoints);
        left -= count;

        Leg& leg = _legs.emplace_back(Leg{part.sport, {}});
        leg.points.reserve(count);
        for (const landscape::Spot spot : trace(part.road, count)) {
            // Rounded before it is measured, because the app only sees what the document holds.
            const double latitude = landscape::latitude(spot);
            // A degree of longitude shrinks with the cosine of the latitude, so the same shift in
            // metres needs more degrees.
            const double across = stray(std::cos(latitude / 180 * M_PI));
            Place place{rounded(landscape::longitude(spot) + across, 1e6), rounded(latitude + stray(1), 1e6),
                        rounded(landscape::elevation(spot), 100)};
            // Only the very first place of the course is skipped and keeps distance and par 0.
            if (!_legs.front().points.empty())
                measure(place, previous, part.sport);
            previous = leg.points.emplace_back(place);
        }
    }
}

Place Course::find(double Place::*measure, double value) const
{
    // Written as a negation so that NaN also ends up at the start.
    if (!(value > 0))
        return start();
    for (const Leg& leg : _legs) {
        // Finds the first point strictly beyond the value. Repeated points are passed over, so b
        // exceeds a below and the division is never by zero.
        const auto after = std::ranges::upper_bound(leg.points, value, {}, measure);
        if (after == leg.points.end())
            continue;
        // The value falls in a gap between two legs, and the later leg's first point stands for
        // it.
        if (after == leg.points.begin())
            return *after;
        const Place& a = *(after - 1);
        const Place& b = *after;
        // With a at 1.0 and b at 1.4 miles, a value of 1.1 gives t = 0.25.
        const double t = (value - a.*measure) / (b.*measure - a.*measure);
        const auto between = [&](double Place::*field) { return std::lerp(a.*field, b.*field, t); };
        return {between(&Place::longitude), between(&Place::latitude), between(&Place::elevation),
                between(&Place::distance), between(&Place::par)};
    }
    return finish();
}

} // namespace fq::demo
