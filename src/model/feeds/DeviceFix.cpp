#include "model/feeds/DeviceFix.h"

#include "model/Stagey.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "platform/Numbers.h"
#include "utilities/general/Conversions.h"
#include "utilities/general/StringUtils.h"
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
/// How long after a move back the place left is still one that fixes may carry on from: the far side of an
/// out-and-back is a few minutes' going.
constexpr double MovedFromSpan = 10 * 60 * 1000;
/// The last moment that dates are written for, the end of the year 9999. A later stamp is no clock's.
constexpr double LatestStamp = 253402300799999;

using Field = double Athlete::*;
using Running = FixHistory::Running FixHistory::*;

/// Where an athlete keeps the figures of one leg. A leg, the state of being on it and a stage that
/// consists of it all go by the same text.
struct Leg {
    const QString& type;
    int state;
    QStringView timeElement;
    Field start, time, distance, toGo, speed;
    double maxSpeed; ///< Mph, well beyond any record on the leg, averaged between two fixes.
    Running running;
};

constexpr std::array Legs{
    Leg{CourseSegment::Type_Swim, Athlete::State_SWIM, u"swimTime", &Athlete::startTimeUTC,
        &Athlete::swimTime, &Athlete::swimDistance, &Athlete::swimDistanceToGo, &Athlete::swimSpeed, 15,
        &FixHistory::swim},
    Leg{CourseSegment::Type_Bike, Athlete::State_BIKE, u"bikeTime", &Athlete::bikeStartTimeUTC,
        &Athlete::bikeTime, &Athlete::bikeDistance, &Athlete::bikeDistanceToGo, &Athlete::bikeSpeed, 80,
        &FixHistory::bike},
    Leg{CourseSegment::Type_Run, Athlete::State_RUN, u"runTime", &Athlete::runStartTimeUTC, &Athlete::runTime,
        &Athlete::runDistance, &Athlete::runDistanceToGo, &Athlete::runSpeed, 30, &FixHistory::run},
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

/// A moment the fix tells, 0 when it tells none that a clock can have written.
double momentOf(const XmlElement& rider, QStringView name)
{
    const double moment = number(rider, name);
    return moment > 0 && moment <= LatestStamp ? moment : 0;
}

/// A duration the fix tells, 0 when it tells none that a race can have lasted.
double durationOf(const XmlElement& rider, QStringView name)
{
    const double time = number(rider, name);
    return StringUtils::isPossibleDuration(time) ? time : 0;
}

/// A figure for a log line, whatever its size.
qint64 whole(double value)
{
    return Numbers::toInt64(Numbers::roundHalfUp(value));
}

double uptime()
{
    return static_cast<double>(Clock::instance().uptime());
}

/// The fix's stamp, or none when it has none. One that no clock can have written is logged.
std::optional<double> stampOf(const XmlElement& rider, const Athlete& athlete)
{
    const double stamp = XmlUtil::getChildNumber(rider, u"timeUTC");
    if (std::isfinite(stamp) && stamp <= LatestStamp)
        return stamp > 0 ? std::optional(stamp) : std::nullopt;
    qCWarning(logFixes).noquote() << "Dropped a fix of device" << athlete.imei << "stamped"
                                  << XmlUtil::getChildString(rider, u"timeUTC").left(40)
                                  << "which is no time of any day";
    return std::nullopt;
}

/// Moves the moments that the athlete's times run from by a step of its tracker's clock. Beyond a change of
/// zone the step ends a glitch, whose moments are not to be moved with it: the times' own are forgotten, and
/// the start moments wait to be told again.
void shiftMoments(Athlete& athlete, double step)
{
    FixHistory& history = athlete.fixes;
    const bool zone = std::abs(step) <= MaxZoneStep;
    if (zone) {
        for (const auto& [name, moment] : Moments) {
            if (athlete.*moment != 0)
                athlete.*moment += step;
        }
    }
    for (FixHistory::Running* time : {&history.total, &history.swim, &history.bike, &history.run}) {
        if (zone && time->since)
            *time->since += step;
        else
            time->forget();
    }
}

/// Moves every stamp that the athlete holds by a step of its tracker's clock, and takes the moments again
/// from the fix that made it stand, which tells them by the clock as it now is.
void shiftStamps(Athlete& athlete, double step)
{
    GpsState& gps = *athlete.gpsState();
    const auto shifted = [step](double stamp) { return stamp == 0 ? 0 : stamp + step; };
    gps.setTimeUTC(shifted(gps.timeUTC()));
    athlete.distanceTimeUTC = shifted(athlete.distanceTimeUTC);
    athlete.fixes.shift(step);
    athlete.fixes.retakeMoments = true;
    shiftMoments(athlete, step);
}

/// Whether the fix is later than the last one by the tracker's own clock. A stamp that leaps from that
/// clock, ahead or back, or that is older than the last, is dropped, until enough of them in a row agree:
/// then the clock has stepped, or the fixes held ahead of them were glitched, and the speed check goes on
/// from where the first of them put the athlete.
bool isInStep(const XmlElement& rider, Athlete& athlete)
{
    const std::optional<double> stamp = stampOf(rider, athlete);
    FixHistory& history = athlete.fixes;
    const double last = athlete.gpsState()->timeUTC();
    // The same fix again is no news, and no voice.
    if (!stamp || *stamp == last)
        return false;
    const double arrival = uptime();
    const double offset = *stamp - arrival;
    const double lead = offset - history.offset().value_or(offset);
    if (lead <= FixHistory::Leeway && *stamp > last)
        return true;
    const std::optional<double> step = history.vote(*stamp, offset, arrival, reported(rider, u"distance"));
    if (!step) {
        if (lead > FixHistory::Leeway)
            qCWarning(logFixes).noquote() << "Dropped a fix of device" << athlete.imei
                                          << "whose clock leapt by" << whole(lead / 1000) << "s";
        else if (history.mayLog(arrival))
            qCWarning(logFixes).noquote()
                << "Dropped a fix of device" << athlete.imei << "stamped" << whole((last - *stamp) / 1000)
                << "s before its last; such fixes are logged once a minute";
        return false;
    }
    // A glitch ahead, outvoted, is a step of about 0: the fix counts, though its stamp is not past the
    // glitch's, and takes the glitch's place.
    shiftStamps(athlete, *step);
    if (const auto& first = history.firstVoter())
        history.movedFrom = first;
    return true;
}

/// Whether the fix's stamp and distance can follow, at the stage's top speeds, from a place and stamp, and
/// the uptime at which that came when known: a tracker's clock may have stepped back during a silence.
bool reaches(double stamp, double to, double from, double since, std::optional<double> came,
             const Stagey& stage)
{
    const double passed = std::max(stamp - since, came ? uptime() - *came : 0.0);
    return Conversions::millisecondsToHours(passed) >= leastHours(from, to - Snapping, stage);
}

/// Whether the athlete can have come to the fix's distance from where it is shown, since the last fix that
/// told a distance (which put it no farther), or before any since the start; or from where a move back
/// took him from, a short while ago.
bool isReachable(const XmlElement& rider, Athlete& athlete, const Stagey& stage)
{
    const std::optional<double> to = reported(rider, u"distance");
    const double from = athlete.gpsState()->distance;
    if (!to || *to <= from + Snapping)
        return true;
    FixHistory& history = athlete.fixes;
    const double stamp = number(rider, u"timeUTC");
    if (const auto& left = history.movedFrom) {
        if (stamp - left->stamp > MovedFromSpan)
            history.movedFrom.reset();
        else if (reaches(stamp, *to, left->distance, left->stamp, std::nullopt, stage))
            return true;
    }
    // Before a first move, from the start: the athlete's own, which is on the tracker's clock, or else the
    // stage's, which may not be.
    const double seen = history.distanceStamp;
    const double ownStart =
        athlete.startTimeUTC != 0 ? athlete.startTimeUTC : momentOf(rider, u"startTimeUTC");
    const double since = seen != 0 ? seen : ownStart != 0 ? ownStart : startOf(stage);
    const double hours = Conversions::millisecondsToHours(stamp - since);
    if (since == 0 || (hours <= 0 && seen == 0 && ownStart == 0))
        return true;
    if (reaches(stamp, *to, from, since, seen != 0 ? std::optional(history.distanceArrival) : std::nullopt,
                stage))
        return true;
    if (hours > 0)
        qCWarning(logFixes).noquote()
            << "Dropped a fix of device" << athlete.imei << "at" << whole((*to - from) / hours) << "mph";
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

/// Judges the moment from which a running time runs on: the one that the fix's own figure implies, when that
/// is no longer than the time since the start, give or take the leeway; else the start, when known.
void judgeRunning(FixHistory::Running& time, double stamp, double told, double start, double raceStart)
{
    const double from = start != 0 ? start : raceStart;
    if (told > 0 && (from == 0 || told <= stamp - from + FixHistory::Leeway))
        time.judge(stamp, stamp - told);
    else if (start != 0)
        time.judge(stamp, start);
}

void applyTimes(const XmlElement& rider, Athlete& athlete, const Stagey& stage)
{
    FixHistory& history = athlete.fixes;
    for (const auto& [name, moment] : Moments) {
        const double told = momentOf(rider, name);
        if (athlete.*moment == 0 || (history.retakeMoments && told != 0))
            athlete.*moment = told;
    }
    history.retakeMoments = false;

    const double stamp = number(rider, u"timeUTC");
    const bool finished = athlete.state == Athlete::State_FINISH;
    for (const Leg& leg : Legs) {
        const double told = durationOf(rider, leg.timeElement);
        if (!finished && athlete.state == leg.state)
            judgeRunning(history.*leg.running, stamp, told, athlete.*leg.start, athlete.startTimeUTC);
        else
            athlete.*leg.time = told;
    }
    const double total = durationOf(rider, u"totalTime");
    if (!finished) {
        judgeRunning(history.total, stamp, total, athlete.startTimeUTC, athlete.startTimeUTC);
        return;
    }
    athlete.setTotalTime(total);
    if (const Leg* leg = onlyLeg(stage)) {
        athlete.*leg->start = athlete.startTimeUTC;
        athlete.*leg->time = total;
        setProgress(athlete, *leg, stage.course.length, 0);
    }
}

void applyPosition(const XmlElement& rider, Athlete& athlete, const Stagey& stage)
{
    const Course& course = stage.course;
    GpsState& gps = *athlete.gpsState();
    FixHistory& history = athlete.fixes;
    const double stamp = number(rider, u"timeUTC");
    const double distance = number(rider, u"distance");
    if (const bool outvoted = isOutvoted(distance, stamp, athlete, stage);
        distance > gps.distance || outvoted) {
        if (outvoted) {
            qCInfo(logFixes).noquote() << "Moved device" << athlete.imei << "back, as its fixes agree";
            history.movedFrom = FixHistory::Place{gps.distance, athlete.distanceTimeUTC};
        } else if (history.movedFrom && distance >= history.movedFrom->distance) {
            history.movedFrom.reset();
        }
        course.coursePointAtDistanceUsingPoint(distance, gps);
        for (const Leg& leg : Legs) {
            setProgress(athlete, leg, course.getSegmentDistance(distance, leg.type),
                        course.getSegmentDistanceToGo(distance, leg.type));
        }
        gps.distance = distance;
        athlete.distanceTimeUTC = stamp;
    }
    if (reported(rider, u"distance")) {
        history.distanceStamp = stamp;
        history.distanceArrival = uptime();
    }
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

    FixHistory& history = athlete.fixes;
    const double arrival = uptime();
    const std::optional<double> before = history.offset();
    const double stamp = number(rider, u"timeUTC");
    history.keep(stamp, stamp - arrival, arrival);
    // The fixes of a clock set back during a silence longer than the step all came in step: once the
    // window has let go of the offsets from before, the moments told by the clock before are moved with it.
    if (const double drop = *history.offset() - before.value_or(0); before && drop < -FixHistory::Leeway)
        shiftMoments(athlete, drop);
    applyTimes(rider, athlete, stage);
    athlete.runTimes(arrival, Clock::instance().now());
    applyPosition(rider, athlete, stage);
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
