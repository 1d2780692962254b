#pragma once

#include "views/map/base/IMap.h"

#include <QPolygonF>

namespace fq {

/// A route in a map's projection, worked out once, from which the line for any view is one cheap pass.
class ProjectedRoute {
public:
    /// The line strays no further than this many pixels from the route.
    static constexpr double Tolerance = 0.25;

    ProjectedRoute(const Route& route, const IMap& map);

    /// The line in pixels, cut off at the edges of the area and without the points that would not show.
    /// The cutting is what keeps the coordinates small enough for the single precision of drawing.
    QList<QPolygonF> partsWithin(const QRectF& area, const QTransform& toScreen) const;

    static double distanceToStretch(QPointF point, QPointF from, QPointF to);

private:
    struct Point {
        QPointF place;
        double weight; ///< How far the line would stray without it.
    };

    void weigh(std::size_t first, std::size_t last, double ceiling);

    std::vector<Point> _points;
};

} // namespace fq
