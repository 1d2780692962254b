#pragma once

#include "model/course/GpsBounds.h"

#include <QString>

namespace fq {

/// One leg of a course, or its whole route. Lengths are miles; ascent and descent are feet.
class CourseSegment {
public:
    static inline const QString Type_Swim = QStringLiteral("swim");
    static inline const QString Type_Bike = QStringLiteral("bike");
    static inline const QString Type_Run = QStringLiteral("run");
    static inline const QString Type_Route = QStringLiteral("route");

    CourseSegment() = default;
    CourseSegment(RoutePtr points, const QString& type) { initWithRoute(std::move(points), type); }

    void initWithRoute(RoutePtr points, const QString& legType) { loadRoute(std::move(points), legType); }
    /// Measures the points, and rewrites the `distance` of each to count from the first.
    void loadRoute(RoutePtr points, const QString& legType);

    QString fancyName() const;

    RoutePtr route = std::make_shared<Route>();
    QString type;
    double length = 0;
    PointPtr start;
    PointPtr finish;
    const std::shared_ptr<GpsBounds> bounds = std::make_shared<GpsBounds>();
    double totalAscent = 0;
    double totalDescent = 0; ///< 0 or negative.
};

using SegmentPtr = std::shared_ptr<CourseSegment>;

} // namespace fq
