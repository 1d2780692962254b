#pragma once

#include <QStringList>

namespace fq {

class Athlete;
class CourseMarker;
class Team;

/// Picks the picture for a thing of the race model. A picture is the name of a built-in one, or a URL.
namespace ImageHelper {

inline const QString athlete_annotation = QStringLiteral("athlete_annotation");
/// A team without a jersey of its own.
inline const QString XXX = QStringLiteral("XXX");
/// A nation without a flag of its own.
inline const QString XXX_flag = QStringLiteral("XXX_flag");

/// The nations that have a picture named "CODE_flag".
const QStringList& nationsWithFlags();

QString imageForNationality(const QString& code);
QString imageForAthlete(const Athlete& athlete);
QString imageForAthleteAnnotation(const Athlete& athlete);
QString imageForTeam(const Team& team);
QString imageForTeamCode(const QString& code);
QString imageForLeader(const QString& kind);
/// From the small set, which is 25 px square.
QString imageForCourseMarker(const CourseMarker& marker);
/// From the elevation profile's set.
QString imageForCourseMarkerAnnotation(const CourseMarker& marker);

} // namespace ImageHelper

} // namespace fq
