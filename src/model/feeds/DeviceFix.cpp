#include "model/feeds/DeviceFix.h"

#include "model/Stagey.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "utilities/general/Conversions.h"
#include "utilities/xml/XmlUtil.h"

#include <array>
#include <cmath>
#include <optional>

namespace fq::DeviceFix {
namespace {

/// How long before its stage began a fix can have been stamped, however its server writes its times: by
/// the local time of the farthest zone written as UTC. An earlier one is left from another day.
constexpr double MaxZoneLag = 14 * 60 * 60 * 1000;
/// A step of the tracker's clock up to this is a change of zone or of daylight saving, which the moments
/// already fed have taken too; a larger one ends a glitch, whose moments are not to be trusted to it.
constexpr double MaxZoneStep = 26 * 60 * 60 * 1000;
/// Miles that a reported distance strays either way as its fix is put on the course.
constexpr double Snapping = 0.02;
/// Miles behind where the athlete is shown from which a fix tells of another place, not of jitter.
constexpr double FarBehind = 0.25;
/// Fixes in a row, over at least this span, that must agree on a place far behind before the athlete is
/// moved back there: one fix that put him ahead is outvoted, one that lags behind is not.
constexpr int BehindVotes = 3;
constexpr double BehindSpan = 60 * 1000;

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

/// The least time, in hours, in which an athlete can go from one distance to another: each leg on the way
/// at its own top speed, and what lies on no leg of a known sport at the stage's.
double leastHours(double from, double to, const Stagey& stage)
{
    const Course& course = stage.course;
    double hours = 0;
    double onLegs = 0;
    for (const Leg& leg : Legs) {
        const double start = course.getSegmentStartDistanceByType(leg.type);
        const double length = course.getSegmentLengthByType(leg.type);
        const double across = std::min(to, start + length) - std::max(from, start);
        if (length > 0 && across > 0) {
            hours += across / leg.maxSpeed;
            onLegs += across;
        }
    }
    const Leg* only = onlyLeg(stage);
    return hours + std::max(0.0, to - from - onLegs) / (only ? *only : UntypedLeg).maxSpeed;
}

/// When the stage began, as its race says; 0 when unknown.
/// When the stage began, as its race says; 0 when that is unknown.
double startOf(const Stagey& stage)
{
    return stage.startForced ? 0 : stage.startTime();
}

/// The element's number, or none when it is absent or not finite.
std::optional<double> reported(const XmlElement& rider, QStringView name)
{
    const double value = number(rider, name, qQNaN());
    return std::isnan(value) ? std::nullopt : std::optional(value);
}

/// Moves every stamp that the athlete holds by a step of its tracker's clock.
void shiftStamps(Athlete& athlete, double step)
{
    GpsState& gps = *athlete.gpsState();
    const auto shifted = [step](double stamp) { return stamp == 0 ? 0 : stamp + step; };
    gps.setTimeUTC(shifted(gps.timeUTC()));
    athlete.distanceTimeUTC = shifted(athlete.distanceTimeUTC);
    athlete.fixes.shift(step);
    if (std::abs(step) <= MaxZoneStep) {
        for (const auto& [name, moment] : Moments)
            athlete.*moment = shifted(athlete.*moment);
    }
}

/// Whether the fix is later than the last one by the tracker's own clock. A stamp that leaps from that
/// clock, ahead or back, is dropped, until enough of them in a row agree that the clock has stepped.
bool isInStep(const XmlElement& rider, Athlete& athlete)
{
    const double stamp = number(rider, u"timeUTC");
    if (!(stamp > 0))
        return false;
    FixHistory& history = athlete.fixes;
    const double last = athlete.gpsState()->timeUTC();
    const double offset = stamp - Clock::instance().now();
    const double lead = offset - history.offset().value_or(offset);
    if (lead > FixHistory::Leeway || (stamp <= last && lead < -FixHistory::Leeway)) {
        const std::optional<double> step = history.vote(stamp, offset);
        if (!step) {
            qCWarning(logFixes).noquote() << "Dropped a fix of device" << athlete.imei
                                          << "whose clock leapt by" << qRound64(lead / 1000) << "s";
            return false;
        }
        shiftStamps(athlete, *step);
    }
    return stamp > athlete.gpsState()->timeUTC();
}

/// Whether the athlete can have come to the fix's distance from where it is shown, since the last fix that
/// told a distance (which put it no farther), or before any since the start.
bool isReachable(const XmlElement& rider, const Athlete& athlete, const Stagey& stage)
{
    const std::optional<double> to = reported(rider, u"distance");
    const double from = athlete.gpsState()->distance;
    if (!to || *to <= from + Snapping)
        return true;
    // Before a first move, from the start: the athlete's own, which is on the tracker's clock, or else the
    // stage's, which may not be.
    const double seen = athlete.fixes.distanceStamp;
    const double ownStart = athlete.startTimeUTC != 0 ? athlete.startTimeUTC : number(rider, u"startTimeUTC");
    const double since = seen != 0 ? seen : ownStart != 0 ? ownStart : startOf(stage);
    const double hours = Conversions::millisecondsToHours(number(rider, u"timeUTC") - since);
    if (since == 0 || (hours <= 0 && seen == 0 && ownStart == 0))
        return true;
    if (hours >= leastHours(from, *to - Snapping, stage))
        return true;
    if (hours > 0)
        qCWarning(logFixes).noquote()
            << "Dropped a fix of device" << athlete.imei << "at" << qRound64((*to - from) / hours) << "mph";
    else
        qCWarning(logFixes).noquote()
            << "Dropped a fix of device" << athlete.imei << "that moved before its start";
    return false;
}

/// Counts the fixes in a row that put the athlete far behind where it is shown, each within reach of the
/// one before, and whether they now outvote the place shown.
bool isOutvoted(double distance, double stamp, Athlete& athlete, const Stagey& stage)
{
    FixHistory& history = athlete.fixes;
    const bool farBehind = distance > 0 && distance < athlete.gpsState()->distance - FarBehind;
    const bool agrees = history.behindCount > 0 && distance >= history.behindDistance - FarBehind
                        && Conversions::millisecondsToHours(stamp - history.behindLast)
                               >= leastHours(history.behindDistance, distance - Snapping, stage);
    if (!farBehind || !agrees)
        history.behindCount = 0;
    if (!farBehind)
        return false;
    if (history.behindCount++ == 0)
        history.behindSince = stamp;
    history.behindDistance = distance;
    history.behindLast = stamp;
    if (history.behindCount < BehindVotes || stamp - history.behindSince < BehindSpan)
        return false;
    history.behindCount = 0;
    return true;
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

void applyPosition(const XmlElement& rider, Athlete& athlete, const Stagey& stage)
{
    const Course& course = stage.course;
    GpsState& gps = *athlete.gpsState();
    const double stamp = number(rider, u"timeUTC");
    const double distance = number(rider, u"distance");
    if (const bool outvoted = isOutvoted(distance, stamp, athlete, stage);
        distance > gps.distance || outvoted) {
        if (outvoted)
            qCInfo(logFixes).noquote() << "Moved device" << athlete.imei << "back, as its fixes agree";
        course.coursePointAtDistanceUsingPoint(distance, gps);
        for (const Leg& leg : Legs) {
            setProgress(athlete, leg, course.getSegmentDistance(distance, leg.type),
                        course.getSegmentDistanceToGo(distance, leg.type));
        }
        gps.distance = distance;
        athlete.distanceTimeUTC = stamp;
    }
    if (reported(rider, u"distance"))
        athlete.fixes.distanceStamp = stamp;
    gps.latitude = number(rider, u"latitude", gps.latitude);
    gps.longitude = number(rider, u"longitude", gps.longitude);
    gps.setTimeUTC(stamp);
    gps.setSpeed(number(rider, u"speed"));
}

} // namespace

void placeAtStart(Athlete& athlete, const Course& course)
{
    course.coursePointAtDistanceUsingPoint(0, *athlete.gpsState());
    for (const Leg& leg : Legs)
        athlete.*leg.toGo = course.getSegmentLengthByType(leg.type);
}

bool admit(const XmlElement& rider, Athlete& athlete, const Stagey& stage)
{
    if (!isInStep(rider, athlete))
        return false;
    if (const double began = startOf(stage); began > 0 && number(rider, u"timeUTC") < began - MaxZoneLag) {
        qCWarning(logFixes).noquote()
            << "Dropped a fix of device" << athlete.imei << "stamped before the stage began";
        return false;
    }
    return isReachable(rider, athlete, stage);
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
    applyPosition(rider, athlete, stage);
    if (const auto leg = std::ranges::find(Legs, athlete.state, &Leg::state); leg != Legs.end()) {
        athlete.currentTime = athlete.*leg->time;
        athlete.currentDistance = athlete.*leg->distance;
        athlete.currentAverageSpeed = athlete.*leg->speed;
        athlete.currentDistanceToGo = athlete.*leg->toGo;
    }
    athlete.stepTimes();
    athlete.currentTime = Athlete::stepped(athlete.currentTime);

    FixHistory& history = athlete.fixes;
    const double now = Clock::instance().now();
    history.keep(number(rider, u"timeUTC") - now);
    history.arrival = now;
    history.totalTime = athlete.totalTime();
    history.swimTime = athlete.swimTime;
    history.bikeTime = athlete.bikeTime;
    history.runTime = athlete.runTime;
    return true;
}

} // namespace fq::DeviceFix
