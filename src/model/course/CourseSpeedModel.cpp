#include "model/Athlete.h"
#include "model/Stagey.h"
#include "model/course/Course.h"
#include "platform/Numbers.h"
#include "utilities/general/Conversions.h"

#include <array>
#include <cmath>

namespace fq {
namespace {

/// Miles per hour on the bike, for each grade from -15 % to +14 %.
constexpr std::array BikeSpeeds{65.85, 63.79, 61.68, 59.5,  57.25, 54.92, 52.5,  50.0,  47.4,  44.68,
                                41.85, 38.9,  35.82, 32.62, 29.33, 26.1,  22.72, 19.64, 16.88, 14.53,
                                12.59, 11.02, 9.75,  8.71,  7.86,  7.15,  6.56,  6.05,  5.61,  4.9};
constexpr int SteepestDescent = -15;
constexpr int SteepestClimb = 14;
static_assert(BikeSpeeds.size() == SteepestClimb - SteepestDescent + 1);

constexpr double SwimSpeed = 3.2;
constexpr double FlatRunSpeed = 10;
constexpr double RunFactorUphill = 0.97;
constexpr double RunFactorDownhill = 1.015;
constexpr double FinishZone = 0.05;
constexpr double Step = 0.1;
constexpr double Hair = 1e-9;
/// Ten thousand miles: more than any course, and what ends the walk for a distance that is absurd.
constexpr int MaxSteps = 100'000;

bool isTriathlon(const Course& course)
{
    return course.stage && course.stage->type == Stagey::Type_Triathlon;
}

/// The sport at a distance, by the stage's type, or in a triathlon by its leg there.
int sportAt(const Course& course, double distance)
{
    if (const SegmentPtr leg = isTriathlon(course) ? course.getSegmentByDistance(distance) : nullptr) {
        if (leg->type == CourseSegment::Type_Swim)
            return Athlete::State_SWIM;
        if (leg->type == CourseSegment::Type_Bike)
            return Athlete::State_BIKE;
    }
    const QString type = course.stage ? course.stage->type : QString();
    if (type == Stagey::Type_Bike)
        return Athlete::State_BIKE;
    return type == Stagey::Type_Swim ? Athlete::State_SWIM : Athlete::State_RUN;
}

} // namespace

double Course::gradeAtDistance(double distance) const
{
    const std::size_t index = indexBeforeDistance(distance);
    if (!hasPoints() || index + 1 == _route->size())
        return 0;
    const CoursePoint& a = *(*_route)[index];
    const CoursePoint& b = *(*_route)[index + 1];
    const double run = Conversions::milesToFeet(b.distance - a.distance);
    const double rise = b.elevation - a.elevation;
    // Distances along the route include the rise, so it is taken out again.
    const double horizontal = std::sqrt(run * run - rise * rise);
    return horizontal > 0 ? Numbers::roundHalfUp(rise / horizontal * 100) : 0;
}

int Course::distanceToAthleteState(double distance) const
{
    if (distance == 0)
        return Athlete::State_START;
    const int sport = sportAt(*this, distance);
    if (isTriathlon(*this) && sport != Athlete::State_RUN)
        return sport;
    return distance < length - FinishZone ? sport : Athlete::State_FINISH;
}

double Course::estimatedBikeSpeedForDistance(double distance) const
{
    const int grade = std::clamp(Numbers::toInt(gradeAtDistance(distance)), SteepestDescent, SteepestClimb);
    return BikeSpeeds[grade - SteepestDescent];
}

double Course::estimatedRunSpeedForDistance(double distance) const
{
    const double grade = gradeAtDistance(distance);
    return FlatRunSpeed * std::pow(grade > 0 ? RunFactorUphill : RunFactorDownhill, std::abs(grade));
}

double Course::estimatedSpeedAtDistance(double distance) const
{
    // At the start and in the finish zone the athlete goes at the pace of the sport there: a run's first
    // tenth of a mile is no swim, and its last yards are run too.
    switch (sportAt(*this, distance)) {
    case Athlete::State_SWIM:
        return SwimSpeed;
    case Athlete::State_BIKE:
        return estimatedBikeSpeedForDistance(distance);
    default:
        return estimatedRunSpeedForDistance(distance);
    }
}

double Course::estimatedTimeForSegmentFromTo(double from, double to) const
{
    // Up to the line, and the last step only as far as it goes.
    const double end = std::min(to, length);
    double total = 0;
    double at = from;
    for (int steps = 0; at < end && steps < MaxSteps; ++steps) {
        const double speed = estimatedSpeedAtDistance(at);
        if (!(speed > 0))
            break;
        // Adding up tenths leaves a whole step a hair short, which is still whole.
        const double left = end - at;
        total += left < Step - Hair ? Numbers::roundHalfUp(Conversions::hoursToMilliseconds(left / speed))
                                    : std::floor(Conversions::hoursToMilliseconds(Step / speed));
        at += Step;
    }
    return total;
}

} // namespace fq
