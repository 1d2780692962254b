/*
 * Invents a whole race from its id, options and starting moment, then tells where an entrant is at
 * a given time. The constructor lays out the stages first, sets their start times from the first
 * stage's par, and enters the athletes last, because enter() reads that stage's course. An
 * entrant's splits are settled there. progress() changes nothing and works from the splits and the
 * course alone.
 */
#include "race-server/Race.h"

#include "race-server/Chance.h"
#include "race-server/Units.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fq::demo {
namespace {

// An imei is this, plus the race's id times ImeisPerRace, plus the index: entrant 7 of race 2 gets
// 350002000000007. All have 15 digits, so sorting them as text sorts them by number.
constexpr qint64 FirstImei = 350'000'000'000'000;
constexpr qint64 ImeisPerRace = 1'000'000'000;

// An athlete's time for a leg, as a multiple of par.
constexpr double Fastest = 0.78;
constexpr double Slowest = 1.3;

constexpr double LongestWait = 30 * Minute;
constexpr double LongestRest = 20 * Minute;

/// The app's race clock runs only on the stage's own day, so the race is held where it is now midday.
int middayTimezone(double time)
{
    // At 18:40 UTC this gives 60 * (12 - 18) = -360 minutes, which makes it 12:40 at the race.
    // Minutes past the hour are dropped, so local time falls between 12:00 and 13:00.
    return 60 * (12 - static_cast<int>((time - floorTo(time, Day)) / Hour));
}

/// How long an entrant has been racing when the server starts; negative while waiting.
double headStart(int index, const std::vector<double>& legTimes, double draw)
{
    // The time for all legs before this one, plus a share of the leg itself. A leg past the end
    // counts as the last, which lets races of one leg use the same calls. There must be at least
    // one leg.
    const auto into = [&](std::size_t leg, double share) {
        leg = std::min(leg, legTimes.size() - 1);
        return std::accumulate(legTimes.begin(), legTimes.begin() + static_cast<int>(leg), 0.0)
               + share * legTimes[leg];
    };
    const double whole = into(legTimes.size(), 1);
    if (index == 0)
        return -10 * Minute;
    // In a triathlon these are a quarter into the first leg, halfway through the second and three
    // quarters through the third. With a single leg they are at those same shares of it.
    if (index <= 3)
        return into(index - 1, 0.25 * index);
    if (index == 4)
        return whole + 5 * Minute;

    constexpr double Waiting = 0.1;
    constexpr double Home = 0.08;
    // The draw is cut into three bands. 0.05 means 15 minutes still to wait, 0.51 means half the
    // athlete's whole time is done, and 0.96 means home for 10 minutes.
    if (draw < Waiting)
        return -LongestWait * draw / Waiting;
    if (draw > 1 - Home)
        return whole + LongestRest * (1 - draw) / Home;
    return whole * (draw - Waiting) / (1 - Home - Waiting);
}

} // namespace

Race::Race(Id raceId, RaceOptions options, double startedAt)
    : id(raceId), edition(QString("%1-%2-%3-%4")
                              .arg(id)
                              .arg(options.routePoints)
                              .arg(options.routeJitter)
                              .arg(startedAt, 0, 'f', 0)),
      timezone(middayTimezone(startedAt))
{
    // Must come before anything that calls today(), which needs a first stage.
    layOut(options.routePoints, options.routeJitter);

    // Early enough for the slowest to be home already.
    const double gun =
        floorTo(startedAt - Slowest * today().course.finish().par - LongestRest - Minute, 5 * Minute);
    // The first stage starts at the gun, the others at the same time on the following days.
    for (Stage& stage : stages)
        stage.startTime = gun + (stage.number - 1) * Day;

    for (int index = 0; index < options.athletes; ++index)
        entrants.push_back(enter(index, startedAt));
}

void Race::layOut(int points, int jitter)
{
    // The reference it returns points into stages and lasts until the next stage is added, so use
    // it at once.
    const auto addStage = [&](const QString& stageName, const char* stageType, const char* description,
                              const char* sponsor, const std::vector<LegPlan>& plan) -> Stage& {
        const int number = static_cast<int>(stages.size()) + 1;
        // Stage ids join race and number: stage 2 of race 3 is 302.
        return stages.emplace_back(Stage{100 * id + number, number, stageName, stageType, description,
                                         sponsor, Course(plan, points, jitter)});
    };

    switch (id) {
    case Triathlon:
        name = "Heron Point Triathlon";
        type = "triathlon";
        addStage(name, "triathlon", "Swim, bike and run from the south beach", "",
                 {{Swim, Road::Buoys, 0.05}, {Bike, Road::PlainsLoop, 0.7}, {Foot, Road::LakePath}});
        break;
    case Run:
        name = "Meadowlark Foothills Run";
        type = "run";
        addStage(name, "run", "One lap of the lake and the foothills", "", {{Foot, Road::FoothillsLoop}})
            .addFeedZone("Water Station", 0.5);
        break;
    case StageRace:
        name = "Tour of the Thin Air";
        type = "stagerace";
        teams = inventTeams();
        addStage("Stage 1", "stage", "Longmont to Boulder", "Pikawool", {{Bike, Road::HighRoad}});
        addStage("Stage 2", "stage", "Boulder to Golden", "Oatvane", {{Bike, Road::Canyons}});
        addStage("Stage 3", "stage", "Lyons to Estes Park", "Rimbrook", {{Bike, Road::ParkRoad}});
        addStage("Stage 4", "stage", "Estes Park to Loveland", "Sunquill", {{Bike, Road::ValleyRoad}});
        // Runs once all stages are in place, when the vector no longer moves them.
        for (Stage& stage : stages) {
            stage.addPrimes();
            stage.addFeedZone("Feed Zone", 0.45);
        }
        break;
    }
}

Entrant Race::enter(int index, double startedAt) const
{
    int draws = 0;
    // Numbers the draws as they are made, so an extra call shifts the number of every later draw
    // of this entrant. The order is form, one for each leg, head start, age.
    const auto draw = [&] { return chance(100 + id, index, draws++); };

    const double form = draw();
    std::vector<double> legTimes;
    for (const Leg& leg : today().course.legs()) {
        // Form counts for 70 percent, so a strong athlete tends to be quick on all legs. Form 0.5
        // with a leg draw of 0.5 gives 1.04 times par.
        const double pace = std::lerp(Fastest, Slowest, 0.7 * form + 0.3 * draw());
        legTimes.push_back(floorTo(leg.par() * pace, Second));
    }
    // A negative head start puts the start in the future. There is one split more than there are
    // legs, which progress() relies on when it reads i + 1.
    std::vector splits{floorTo(startedAt - headStart(index, legTimes, draw()), Second)};
    for (const double time : legTimes)
        splits.push_back(splits.back() + time);

    const Person who = person(id, index);
    // Nine age groups, from 20-24 to 60-64: a draw of 0.4 gives 35-39.
    const int age = 20 + 5 * static_cast<int>(9 * draw());
    return {who.name, QString::number(FirstImei + id * ImeisPerRace + index),
            QString("%1%2-%3").arg(who.female ? 'F' : 'M').arg(age).arg(age + 4), splits};
}

const Entrant* Race::findEntrant(const QString& imei) const
{
    // All of one length and in rising order.
    const auto found = std::ranges::lower_bound(entrants, imei, {}, &Entrant::imei);
    // An imei that is not in the race gives null. The pointer leads into entrants and lasts while
    // that vector stays unchanged.
    return found != entrants.end() && found->imei == imei ? &*found : nullptr;
}

Progress Race::progress(const Entrant& entrant, double now) const
{
    now = std::floor(now);
    const Course& course = today().course;
    Progress result{.state = "start"};
    Place place = course.start();

    // Goes through the legs begun so far. Each overwrites state, place and speed, so the latest
    // one counts, while totalTime adds up. Before the start no leg qualifies and the defaults
    // stand.
    for (std::size_t i = 0; i < course.legs().size() && now >= entrant.splits[i]; ++i) {
        const Leg& leg = course.legs()[i];
        const double begun = entrant.splits[i];
        const double duration = entrant.splits[i + 1] - begun;
        const double time = std::min(now - begun, duration);
        // Turns the athlete's own time into par time: someone taking 1.25 times par covers 0.8 ms
        // of par in each ms.
        const double parPerMs = leg.par() / duration;

        result.state = leg.sport.name;
        result.startTimeUTC = entrant.startTime();
        result.totalTime += time;
        if (result.state == Swim.name) {
            result.swimTime = time;
        } else if (result.state == Bike.name) {
            result.bikeTime = time;
            result.bikeStartTimeUTC = begun;
        } else {
            result.runTime = time;
            result.runStartTimeUTC = begun;
        }

        place = course.atPar(leg.points.front().par + time * parPerMs);
        // Speed is measured over the athlete's next five seconds, cut short at the end of the leg
        // so that two sports never mix. 0.02 miles in that time comes out as 14.4 mph.
        const double ahead = std::min(place.par + 5 * Second * parPerMs, leg.points.back().par);
        if (ahead > place.par)
            result.speed =
                (course.atPar(ahead).distance - place.distance) / (ahead - place.par) * parPerMs * Hour;
    }

    // The very moment of finishing counts as finished. The place is set outright, so rounding
    // cannot leave an athlete just short of the line.
    if (now >= entrant.finishTime()) {
        result.state = "finish";
        result.finishTimeUTC = entrant.finishTime();
        result.speed = 0;
        place = course.finish();
    }
    result.distance = place.distance;
    result.latitude = place.latitude;
    result.longitude = place.longitude;
    return result;
}

} // namespace fq::demo
