/*
 * Composes a marker's texts from its name, distance and elevation, with the type deciding which of
 * them appear. Each method tests the types it treats specially and ends in a default, so a type
 * not named here shows its bare name on the profile and has no details.
 */
#include "views/profile/CourseMarkerAnnotation.h"

#include "utilities/ImageHelper.h"
#include "utilities/general/StringUtils.h"

namespace fq {

QString CourseMarkerAnnotation::image() const
{
    return ImageHelper::imageForCourseMarkerAnnotation(*courseMarker);
}

QString CourseMarkerAnnotation::profileLabel() const
{
    if (is(CourseMarker::Start) || is(CourseMarker::Climb))
        return name() + Joiner + elevationText();
    if (is(CourseMarker::Finish))
        return name() + Joiner + distanceText() + Joiner + elevationText();
    if (is(CourseMarker::Sprint))
        return name() + Joiner + distanceText();
    // Splits and types not named above read the same in both lengths.
    return shortProfileLabel();
}

QString CourseMarkerAnnotation::shortProfileLabel() const
{
    if (is(CourseMarker::Start))
        return {};
    return is(CourseMarker::Split) ? distanceText() : name();
}

QString CourseMarkerAnnotation::suffix() const
{
    if (is(CourseMarker::Climb))
        return QStringLiteral(" KOM");
    return is(CourseMarker::Sprint) ? QStringLiteral(" Sprint") : QString();
}

QString CourseMarkerAnnotation::details() const
{
    if (is(CourseMarker::Climb)) {
        const QString& category = courseMarker->category;
        // The joiner belongs to the category, so a climb without one gives distance, joiner,
        // elevation and not two joiners in a row.
        return distanceText() + Joiner + (category.isEmpty() ? QString() : "Category " + category + Joiner)
               + elevationText();
    }
    return is(CourseMarker::Sprint) || is(CourseMarker::Split) ? distanceText() : QString();
}

QString CourseMarkerAnnotation::distanceText() const
{
    return StringUtils::formatDistance(location()->distance, true, false);
}

QString CourseMarkerAnnotation::elevationText() const
{
    return StringUtils::formatElevation(location()->elevation, true, false);
}

} // namespace fq
