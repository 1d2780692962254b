/*
 * Finds an athlete's picture, and adds the distance covered to a text, leaving out the joiner as
 * well while that distance is zero.
 */
#include "views/profile/AthleteAnnotation.h"

#include "utilities/ImageHelper.h"
#include "utilities/general/StringUtils.h"

namespace fq {

QString AthleteAnnotation::image() const
{
    return ImageHelper::imageForAthleteAnnotation(*athlete);
}

QString AthleteAnnotation::withDistance(const QString& text, const QString& joiner) const
{
    const double covered = athlete->currentDistance;
    return covered > 0 ? text + joiner + StringUtils::formatDistance(covered, true, false) : text;
}

} // namespace fq
