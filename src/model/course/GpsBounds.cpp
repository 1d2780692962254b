/*
 * Grows a box point by point, from single points, routes or lists of located objects.
 */
#include "model/course/GpsBounds.h"

#include "model/course/ILocationObject.h"
#include "platform/ObservableList.h"

namespace fq {

void GpsBounds::addGpsPoint(const GpsPoint& point)
{
    // Each point is tested against both limits, since the first one has to move the minimum and
    // the maximum off their inverted starting values.
    minLatitude = std::min(minLatitude, point.latitude);
    maxLatitude = std::max(maxLatitude, point.latitude);
    minLongitude = std::min(minLongitude, point.longitude);
    maxLongitude = std::max(maxLongitude, point.longitude);
    minElevation = std::min(minElevation, point.elevation);
    maxElevation = std::max(maxElevation, point.elevation);
}

void GpsBounds::addGpsPoints(const Route& points)
{
    for (const PointPtr& point : points)
        addGpsPoint(*point);
}

void GpsBounds::addObjectsWithLocation(const AbstractList& objects)
{
    for (int i = 0; i < objects.size(); ++i) {
        // Objects of another kind cast to null and are passed over, as are those without a
        // location.
        const auto object = std::dynamic_pointer_cast<ILocationObject>(objects.objectAt(i));
        if (const PointPtr location = object ? object->location() : nullptr)
            addGpsPoint(*location);
    }
}

} // namespace fq
