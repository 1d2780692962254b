/*
 * Keeps a marker's place as a shared point and builds the label from it.
 */
#include "model/course/CourseMarker.h"

#include "utilities/general/StringUtils.h"

namespace fq {

CourseMarker::CourseMarker(QString name, QString type, const PointPtr& location)
    : name(std::move(name)), type(std::move(type))
{
    setLocation(location);
}

void CourseMarker::setLocation(const PointPtr& location)
{
    // A null location becomes a fresh point at zero, because label() and Course read the point
    // without a check.
    _location = location ? location : std::make_shared<CoursePoint>();
}

QString CourseMarker::label() const
{
    return name + ": " + StringUtils::formatDistance(_location->distance, true, true) + ", "
           + StringUtils::formatElevation(_location->elevation, true, true);
}

} // namespace fq
