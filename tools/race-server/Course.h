#pragma once

#include "race-server/Roads.h"

#include <span>
#include <vector>

namespace fq::demo {

/// A kind of leg, and how fast a middling athlete covers it.
struct Sport {
    const char* name;
    double levelSpeed; ///< mph
    double gradeCost;  ///< how sharply a slope changes that
};

inline constexpr Sport Swim{"swim", 2, 0};
inline constexpr Sport Bike{"bike", 21, 13};
inline constexpr Sport Foot{"run", 7, 4};

/// A place on a course.
struct Place {
    double longitude = 0;
    double latitude = 0;
    double elevation = 0; ///< metres
    double distance = 0;  ///< miles from the start
    double par = 0;       ///< ms in which a middling athlete gets here
};

/// One sport's share of a course. It begins where the leg before it ends.
struct Leg {
    Sport sport;
    std::vector<Place> points;

    double par() const { return points.back().par - points.front().par; }
};

struct LegPlan {
    Sport sport;
    Road road;
    double shareOfPoints = 1;
};

/// A generated route, measured exactly as the app will measure it.
class Course {
public:
    /// Has `points` points in all, unless that leaves a leg too few to keep a shape. Each strays at random
    /// within a square `jitter` metres wide.
    Course(std::span<const LegPlan> plan, int points, int jitter = 0);

    const std::vector<Leg>& legs() const { return _legs; }
    const Place& start() const { return _legs.front().points.front(); }
    const Place& finish() const { return _legs.back().points.back(); }
    double length() const { return finish().distance; }

    Place atDistance(double miles) const { return find(&Place::distance, miles); }
    Place atPar(double ms) const { return find(&Place::par, ms); }

private:
    Place find(double Place::*measure, double value) const;

    std::vector<Leg> _legs;
};

} // namespace fq::demo
