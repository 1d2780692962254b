/*
 * Finds where an outside position lies on the route. Each stretch first passes a cheap box test,
 * then the position is projected onto it, and hits that lie close together along the course are
 * merged into one candidate per pass. routePointNear() picks from those candidates by distance
 * along the course.
 */
#include "model/course/Course.h"

#include <cmath>

namespace fq {
namespace {

/// Near points that lie further apart than this along the course belong to different passes.
constexpr double PassWindow = 0.25;

/// A box that holds every place within some miles of a point. It spares nearly all stretches of a route
/// the trigonometry, and errs on the large side so that it changes no result.
class Surroundings {
public:
    Surroundings(const GpsPoint& centre, double miles)
        : _centre(centre),
          _latitudeReach((miles * 1.01 + 0.001) / GpsPoint::EarthRadiusMiles * GpsPoint::DegreesPerRadian)
    {
        // A degree of longitude shrinks towards the poles, so the reach is worked out at the box's
        // latitude furthest from the equator. One mile around latitude 60 reaches about 0.0146
        // degrees of latitude and 0.0292 of longitude. Near a pole, or for a very wide box, the
        // reach stays 360 and only latitude rules stretches out.
        const double furthest = std::abs(centre.latitude) + _latitudeReach;
        if (furthest < 80 && _latitudeReach < 1)
            _longitudeReach = _latitudeReach / std::cos(furthest / GpsPoint::DegreesPerRadian);
    }

    bool misses(const GpsPoint& a, const GpsPoint& b) const
    {
        if (outside(a.latitude, b.latitude, _centre.latitude, _latitudeReach))
            return true;
        // Longitudes of 179.9 and -179.9 differ by 359.8 yet are neighbours, so the longitude test
        // is left out there.
        const bool acrossDateLine = std::abs(a.longitude - _centre.longitude) > 180
                                    || std::abs(b.longitude - _centre.longitude) > 180;
        return !acrossDateLine && outside(a.longitude, b.longitude, _centre.longitude, _longitudeReach);
    }

private:
    static bool outside(double a, double b, double centre, double reach)
    {
        // Both ends must lie beyond the same side. A stretch with one end on either side may cross
        // the box and is kept.
        return std::min(a, b) > centre + reach || std::max(a, b) < centre - reach;
    }

    GpsPoint _centre;
    double _latitudeReach;
    double _longitudeReach = 360;
};

} // namespace

std::shared_ptr<GpsPoint> Course::pointToPointOnLine(const GpsPoint& p, const GpsPoint& a, const GpsPoint& b)
{
    // Keeps the division below from having a zero divisor.
    if (a.sameAs(b))
        return a.clone();
    const double dx = b.longitude - a.longitude;
    const double dy = b.latitude - a.latitude;
    // The share of the way from a to b, with degrees treated as a flat plane. From (0, 0) to (2,
    // 0), the point (0.5, 1) gives t = 0.25 and lands on (0.5, 0).
    const double t =
        ((p.longitude - a.longitude) * dx + (p.latitude - a.latitude) * dy) / (dx * dx + dy * dy);
    if (t < 0)
        return a.clone();
    if (t > 1)
        return b.clone();
    return std::make_shared<GpsPoint>(a.longitude + t * dx, a.latitude + t * dy);
}

std::optional<CoursePoint> Course::nearestPointOnLineSegment(const CoursePoint& a, const CoursePoint& b,
                                                             const GpsPoint& p)
{
    const double span = a.distanceTo(b);
    if (span == 0)
        return std::nullopt;
    const auto q = pointToPointOnLine(p, a, b);
    if (q->distanceTo(a) > span || q->distanceTo(b) > span)
        return std::nullopt;
    // The weight of a: a quarter of the way along, f is 0.75, and elevations of 100 and 200 feet
    // give 125.
    const double f = 1 - a.distanceTo(*q) / span;
    return CoursePoint(q->longitude, q->latitude, a.elevation * f + b.elevation * (1 - f),
                       a.distance * f + b.distance * (1 - f));
}

std::vector<CoursePoint> Course::snapToRouteCandidates(const GpsPoint& p, double maxDistance)
{
    const RoutePtr points = route();
    const Surroundings surroundings(p, maxDistance);
    std::vector<CoursePoint> candidates; // The last is the best of the current pass so far.
    double bestDistance = 0;
    for (std::size_t i = 1; points && i < points->size(); ++i) {
        const CoursePoint& a = *(*points)[i - 1];
        const CoursePoint& b = *(*points)[i];
        if (surroundings.misses(a, b))
            continue;
        // Without a usable projection, the nearer end of the stretch stands in.
        const CoursePoint nearest =
            nearestPointOnLineSegment(a, b, p).value_or(a.distanceTo(p) < b.distanceTo(p) ? a : b);
        const double away = nearest.distanceTo(p);
        // Written as a negation so that a NaN distance is dropped too.
        if (!(away < maxDistance))
            continue;
        // Hits at 3.0 miles (0.02 away), 3.1 (0.01 away) and 8.0 leave two candidates: 3.1
        // replaces 3.0, and 8.0 starts a new pass.
        if (candidates.empty() || nearest.distance > candidates.back().distance + PassWindow)
            candidates.push_back(nearest);
        else if (away < bestDistance)
            candidates.back() = nearest;
        else
            continue;
        bestDistance = away;
    }
    return candidates;
}

std::optional<CoursePoint> Course::routePointNear(const GpsPoint& p, double afterDistance, double maxDistance)
{
    // Takes the first pass beyond `afterDistance`, not the closest one: with candidates at 3.1 and
    // 8.0, an `afterDistance` of 3.1 gives 8.0.
    for (const CoursePoint& candidate : snapToRouteCandidates(p, maxDistance)) {
        if (candidate.distance > afterDistance)
            return candidate;
    }
    return std::nullopt;
}

} // namespace fq
