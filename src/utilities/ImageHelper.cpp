#include "utilities/ImageHelper.h"

#include "model/Team.h"
#include "model/course/CourseMarker.h"
#include "utilities/SponsorHelper.h"

namespace fq::ImageHelper {
namespace {

/// What a marker's picture is called in both sets, without the set's ending.
QString stemFor(const CourseMarker& marker, const QString& otherwise)
{
    static const QStringList Categories{"1", "2", "3", "4", "5", "HC"};
    static const QStringList Types{CourseMarker::Start,  CourseMarker::Finish,   CourseMarker::Climb,
                                   CourseMarker::Sprint, CourseMarker::FeedZone, CourseMarker::Split};
    // A climb of category "HC" gives the type plus "_hc", to which the caller adds "_25" or
    // "_annotation". The comparison is case-sensitive, and a climb of an unlisted category gets
    // the plain climb picture below.
    if (marker.type == CourseMarker::Climb && Categories.contains(marker.category))
        return marker.type + u'_' + marker.category.toLower();
    return Types.contains(marker.type) ? marker.type : otherwise;
}

} // namespace

const QStringList& nationsWithFlags()
{
    // Keep single spaces between the codes, since split would turn a double one into an empty
    // entry.
    static const QStringList Codes =
        QStringLiteral("AHO ARG AUS AUT BEL BLR BRA CAN CHN COL CRC CRO CUB CZE DEN ECU ERI ESP EST FIN FRA "
                       "GBR GER HKG IRI IRL ISR ITA JPN KAZ KGZ KOR LAT LIT LTU LUX MAS MEX MOL NAM NED NOR "
                       "NZL POL POR RSA RUS RWA SLO SPA SUI SVK SWE SWI THA TPE TWN UKR URU USA VEN")
            .split(u' ');
    return Codes;
}

QString imageForNationality(const QString& code)
{
    // "GBR" gives "GBR_flag", while "gbr" is not found and gives XXX_flag.
    return nationsWithFlags().contains(code) ? code + "_flag" : XXX_flag;
}

QString imageForAthlete(const Athlete& /*athlete*/)
{
    return athlete_annotation;
}

QString imageForAthleteAnnotation(const Athlete& /*athlete*/)
{
    return athlete_annotation;
}

QString imageForTeam(const Team& team)
{
    return imageForTeamCode(team.code);
}

QString imageForTeamCode(const QString& code)
{
    const QString jersey = SponsorHelper::imageForTeamJersey(code);
    return jersey.isEmpty() ? XXX : jersey;
}

QString imageForLeader(const QString& kind)
{
    // The answer is empty when there is no delegate or it has no jersey of this kind.
    return SponsorHelper::imageForJersey(kind);
}

QString imageForCourseMarker(const CourseMarker& marker)
{
    return stemFor(marker, "marker") + "_25";
}

QString imageForCourseMarkerAnnotation(const CourseMarker& marker)
{
    return stemFor(marker, CourseMarker::Transition) + "_annotation";
}

} // namespace fq::ImageHelper
