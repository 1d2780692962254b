/*
 * Measures a leg or a whole route in one pass over its points.
 */
#include "model/course/CourseSegment.h"

#include "utilities/general/StringUtils.h"

namespace fq {

void CourseSegment::loadRoute(RoutePtr points, const QString& legType)
{
    route = points ? std::move(points) : std::make_shared<Route>();
    type = legType;
    bounds->reset();
    length = totalAscent = totalDescent = 0;

    const CoursePoint* previous = nullptr;
    for (const PointPtr& point : *route) {
        bounds->addGpsPoint(*point);
        if (previous) {
            length += previous->distanceTo(*point);
            // Elevations of 100, 130 and 120 feet give an ascent of 30 and a descent of -10.
            const double step = point->elevation - previous->elevation;
            (step > 0 ? totalAscent : totalDescent) += step;
        }
        // Written into shared points, so the segment loaded last decides where they count from;
        // Course therefore loads the joined route after its legs.
        point->distance = length;
        previous = point.get();
    }
    start = route->empty() ? nullptr : route->front();
    finish = route->empty() ? nullptr : route->back();
}

QString CourseSegment::fancyName() const
{
    return StringUtils::toMixed(type);
}

} // namespace fq
