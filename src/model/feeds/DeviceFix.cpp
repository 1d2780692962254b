#include "model/feeds/DeviceFix.h"

#include "model/Stagey.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "utilities/general/Conversions.h"
#include "utilities/xml/XmlUtil.h"

#include <array>
#include <cmath>

namespace fq::DeviceFix {
namespace {

/// How far ahead of this device's clock a fix may be stamped. Phones and trackers keep network and
/// satellite time, so more than this is a tracker's error, such as a GPS week roll-over.
constexpr double MaxLead = 5 * 60 * 1000;

using Field = double Athlete::*;

/// Where an athlete keeps the figures of one leg. A leg, the state of being on it and a stage that
/// consists of it all go by the same text.
struct Leg {
    const QString& type;
    int state;
    QStringView timeElement;
    Field start, time, distance, toGo, speed;
    double maxSpeed; ///< Mph, well beyond any record on the leg, averaged between two fixes.
};

constexpr std::array Legs{
    Leg{CourseSegment::Type_Swim, Athlete::State_SWIM, u"swimTime", &Athlete::startTimeUTC,
        &Athlete::swimTime, &Athlete::swimDistance, &Athlete::swimDistanceToGo, &Athlete::swimSpeed, 15},
    Leg{CourseSegment::Type_Bike, Athlete::State_BIKE, u"bikeTime", &Athlete::bikeStartTimeUTC,
        &Athlete::bikeTime, &Athlete::bikeDistance, &Athlete::bikeDistanceToGo, &Athlete::bikeSpeed, 80},
    Leg{CourseSegment::Type_Run, Athlete::State_RUN, u"runTime", &Athlete::runStartTimeUTC, &Athlete::runTime,
        &Athlete::runDistance, &Athlete::runDistanceToGo, &Athlete::runSpeed, 30},
};
/// Races that are not triathlons are ridden.
constexpr const Leg& UntypedLeg = Legs[1];

constexpr std::array<std::pair<QStringView, Field>, 4> Moments{{
    {u"startTimeUTC", &Athlete::startTimeUTC},
    {u"bikeStartTimeUTC", &Athlete::bikeStartTimeUTC},
    {u"runStartTimeUTC", &Athlete::runStartTimeUTC},
    {u"finishTimeUTC", &Athlete::finishTimeUTC},
}};

/// A number that is not finite would stick in the athlete for good, so it counts as absent.
double number(const XmlElement& rider, QStringView name, double fallback = 0)
{
    return XmlUtil::getChildFiniteNumber(rider, name, fallback);
}

/// The leg that makes up the whole stage, if one does.
const Leg* onlyLeg(const Stagey& stage)
{
    const auto found = std::ranges::find_if(Legs, [&](const Leg& leg) { return leg.type == stage.type; });
    return found == Legs.end() ? nullptr : &*found;
}

/// The fastest that an athlete may go between two distances: that of the fastest leg on the way.
double maxSpeedBetween(double from, double to, const Stagey& stage)
{
    const Course& course = stage.course;
    double fastest = 0;
    for (const Leg& leg : Legs) {
        const double start = course.getSegmentStartDistanceByType(leg.type);
        const double length = course.getSegmentLengthByType(leg.type);
        if (length > 0 && from < start + length && to > start)
            fastest = std::max(fastest, leg.maxSpeed);
    }
    if (fastest > 0)
        return fastest;
    const Leg* only = onlyLeg(stage);
    return (only ? *only : UntypedLeg).maxSpeed;
}

void setProgress(Athlete& athlete, const Leg& leg, double distance, double toGo)
{
    const double time = athlete.*leg.time;
    athlete.*leg.distance = distance;
    athlete.*leg.toGo = toGo;
    athlete.*leg.speed = time == 0 ? 0 : Conversions::hoursToMilliseconds(distance / time);
}

void applyTimes(const XmlElement& rider, Athlete& athlete, const Stagey& stage)
{
    for (const auto& [name, moment] : Moments) {
        if (athlete.*moment == 0)
            athlete.*moment = number(rider, name);
    }
    // The race clock runs ahead of the fixes, so a time that is still running is never set back.
    for (const Leg& leg : Legs) {
        const double fed = number(rider, leg.timeElement);
        athlete.*leg.time = athlete.state == leg.state ? std::max(athlete.*leg.time, fed) : fed;
    }
    const bool finished = athlete.state == Athlete::State_FINISH;
    const double total = number(rider, u"totalTime");
    athlete.setTotalTime(finished ? total : std::max(athlete.totalTime(), total));

    if (const Leg* leg = finished ? onlyLeg(stage) : nullptr) {
        athlete.*leg->start = athlete.startTimeUTC;
        athlete.*leg->time = total;
        setProgress(athlete, *leg, stage.course.length, 0);
    }
}

void applyPosition(const XmlElement& rider, Athlete& athlete, const Course& course)
{
    GpsState& gps = *athlete.gpsState();
    if (const double distance = number(rider, u"distance"); distance > gps.distance) {
        course.coursePointAtDistanceUsingPoint(distance, gps);
        for (const Leg& leg : Legs) {
            setProgress(athlete, leg, course.getSegmentDistance(distance, leg.type),
                        course.getSegmentDistanceToGo(distance, leg.type));
        }
        gps.distance = distance;
        athlete.distanceTimeUTC = number(rider, u"timeUTC");
    }
    gps.latitude = number(rider, u"latitude", gps.latitude);
    gps.longitude = number(rider, u"longitude", gps.longitude);
    gps.setTimeUTC(number(rider, u"timeUTC"));
    gps.setSpeed(number(rider, u"speed"));
}

} // namespace

void placeAtStart(Athlete& athlete, const Course& course)
{
    course.coursePointAtDistanceUsingPoint(0, *athlete.gpsState());
    for (const Leg& leg : Legs)
        athlete.*leg.toGo = course.getSegmentLengthByType(leg.type);
}

bool isNewer(const XmlElement& rider, const Athlete& athlete)
{
    return number(rider, u"timeUTC") > athlete.gpsState()->timeUTC();
}

bool isPossible(const XmlElement& rider, const Athlete& athlete, const Stagey& stage)
{
    const double time = number(rider, u"timeUTC");
    if (time > Clock::instance().now() + MaxLead) {
        qCWarning(logFixes).noquote() << "Dropped a fix of device" << athlete.imei << "from the future";
        return false;
    }
    const double from = athlete.gpsState()->distance;
    const double to = number(rider, u"distance");
    if (athlete.distanceTimeUTC == 0 || to <= from || time <= athlete.distanceTimeUTC)
        return true;
    const double speed = (to - from) / Conversions::millisecondsToHours(time - athlete.distanceTimeUTC);
    if (speed <= maxSpeedBetween(from, to, stage))
        return true;
    qCWarning(logFixes).noquote() << "Dropped a fix of device" << athlete.imei << "at" << qRound(speed)
                                  << "mph";
    return false;
}

bool apply(const XmlElement& rider, Athlete& athlete, const Stagey& stage)
{
    const QString defaultState = onlyLeg(stage) ? stage.type : Athlete::StateString_START;
    athlete.state = Athlete::stateStringToState(XmlUtil::getChildString(rider, u"riderState", defaultState));
    if (athlete.state == Athlete::State_START) {
        athlete.currentTime = athlete.currentDistance = athlete.currentAverageSpeed = 0;
        athlete.currentDistanceToGo = stage.course.getSegmentLengthByIndex(0);
        return false;
    }

    applyTimes(rider, athlete, stage);
    applyPosition(rider, athlete, stage.course);
    if (const auto leg = std::ranges::find(Legs, athlete.state, &Leg::state); leg != Legs.end()) {
        athlete.currentTime = athlete.*leg->time;
        athlete.currentDistance = athlete.*leg->distance;
        athlete.currentAverageSpeed = athlete.*leg->speed;
        athlete.currentDistanceToGo = athlete.*leg->toGo;
    }
    athlete.stepTimes();
    athlete.currentTime = Athlete::stepped(athlete.currentTime);
    return true;
}

} // namespace fq::DeviceFix
