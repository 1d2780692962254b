#pragma once

#include "views/map/base/IMap.h"

#include <QPolygonF>

#include <functional>

namespace fq {

/// A route in a map's projection, worked out once, from which the line for any view is one cheap pass.
///
/// Once weighed it is only read, so any thread may draw views of it. It holds 12 bytes a point.
class ProjectedRoute {
public:
    /// The line strays no further than this many pixels from the route.
    static constexpr double Tolerance = 0.25;

    ProjectedRoute() = default;
    /// Projected and weighed at once.
    ProjectedRoute(const Route& route, const IMap& map);

    /// Projects up to `count` of the route's points from `first` on, after those projected so far.
    void project(const Route& route, std::size_t first, std::size_t count, const IMap& map);
    /// Needs only the points, so it may run on any thread. Quadratic at worst within runs of a few hundred
    /// points, so linear in the route.
    void weigh();
    std::size_t size() const { return _points.size(); }

    /// When a stretch of line is left out, in pixels: its every point lies `near` the middle of the line
    /// kept, or all that lies within `extent` and within `solid` of it, give or take `slack`, lies as close
    /// to the line kept.
    struct Thinning {
        double near = 0.5;
        double solid = 0;   ///< How far the line is drawn solid,
        double extent = 0;  ///< and how far it shows at all.
        double slack = 0.5; ///< What the line left out may show beyond the line kept.
    };

    /// Leaves out each stretch that the stretches kept before it hide, so that a line that crosses itself
    /// over and over, as a noisy recording does, costs what it covers on screen rather than what it holds.
    /// Costs a pass over the stretches and a set of the cells that the kept ones cover.
    static QList<QPolygonF> thinned(const QList<QPolygonF>& parts, const Thinning& thinning);
    /// The line in pixels, cut off at the edges of the area and without the points that would not show,
    /// thinned as it is cut, and again more coarsely while more than `budget` points are left, which only a
    /// line that fills much of the screen with scribble needs. A line of fewer than `above` stretches is
    /// left as it is. The cutting is what keeps the coordinates small enough for the single precision of
    /// drawing.
    QList<QPolygonF> thinnedWithin(const QRectF& area, const QTransform& toScreen, const Thinning& thinning,
                                   qsizetype budget, qsizetype above = 0) const;
    static qsizetype pointsOf(const QList<QPolygonF>& parts);

    static double distanceToStretch(QPointF point, QPointF from, QPointF to);

private:
    /// Stretch by stretch, and whether each begins where the last one ended.
    using Visit = std::function<void(QPointF from, QPointF to, bool joined)>;
    void forEachStretch(const QRectF& area, const QTransform& toScreen, const Visit& visit) const;
    static QList<QPolygonF> coarser(QList<QPolygonF> parts, Thinning thinning, qsizetype budget);

    /// From the first point, in single precision, which holds a fraction of a pixel at the deepest zoom.
    struct Point {
        float x;
        float y;
        float weight; ///< How far the line would stray without it.

        QPointF place() const { return {x, y}; }
    };

    void weigh(std::size_t first, std::size_t last, float ceiling);

    QPointF _origin;
    std::vector<Point> _points;
};

} // namespace fq
