#include "model/RaceFixture.h"
#include "model/feeds/RaceDocuments.h"

namespace fq::test {
namespace {

enum class Sport { Run, Triathlon, Fondo };
/// What a tracker's fixes say of the times, beside their own stamps.
enum class Times { All, NoStart, NoDurations };

/// Fixes every five seconds of an athlete moving steadily, all of them alike in what is wrong with them.
struct Stretch {
    double from, to; ///< Minutes since the start, by the true clock. One fix when they are equal.
    double miles;    ///< Where the fixes put the athlete at `from`.
    double mph = 8;
    double stampsOff = 0; ///< Milliseconds by which the tracker's stamps are off.
    double swing = 0;     ///< Miles by which the fixes stray from the course of the athlete, forth and back.
};

struct Row {
    const char* name;
    Sport sport;
    std::vector<Stretch> fixes;
    double phoneOff = 0;              ///< Milliseconds by which this device's clock is off.
    std::optional<double> truth = {}; ///< Where the athlete is shown in the end, when not at the last fix.
    Times times = Times::All;
};

constexpr double Every = 5.0 / 60; // Minutes.
constexpr double Lag = 2 * Second; // What a fix spends on its way.
const double RaceStart = ManualClock::Start - Hour;

XmlPtr parse(const QString& xml)
{
    return XmlDocument::parse(xml.toUtf8());
}

/// A followed athlete on a ten-mile run, a long triathlon or a gran fondo that began an hour ago, as real
/// races' clocks and trackers go wrong.
class TrackerClocksTest : public RaceFixture {
protected:
    static TourPtr readRace(Sport sport)
    {
        const auto stage = [](const char* type, const QString& routes) {
            return tag("stages", stageXml(1, tag("type", type) + tag("course", routes)));
        };
        const QString stages = sport == Sport::Run ? stage("run", routeXml("run", 0, 10))
                               : sport == Sport::Fondo
                                   ? stage("fondo", routeXml("route", 0, 100))
                                   : stage("triathlon", routeXml("swim", 0, 1.2) + routeXml("bike", 1.2, 57.2)
                                                            + routeXml("run", 57.2, 70.3));
        TourPtr race = RaceDocuments::readRace(parse(tag("tour", tag("id", 7) + stages))->root());
        race->tourLoaded();
        race->updateTodaysStage();
        return race;
    }

    static QString state(Sport sport, double miles)
    {
        if (sport == Sport::Run)
            return "run";
        if (sport == Sport::Fondo)
            return "bike";
        return miles < 1.2 ? "swim" : miles < 57.2 ? "bike" : "run";
    }

    /// One fix, as the tracker stamps it and this device's clock sees it come.
    void deliver(const Row& row, double minutes, double miles, double stampsOff)
    {
        const double when = RaceStart + minutes * Minute;
        clock.setNow(when + Lag + row.phoneOff);
        QString rider = tag("imei", 1) + tag("riderState", state(row.sport, miles))
                        + tag("timeUTC", when + stampsOff) + tag("distance", miles);
        if (row.times != Times::NoStart)
            rider += tag("startTimeUTC", RaceStart + stampsOff);
        if (row.times != Times::NoDurations)
            rider += tag("totalTime", minutes * Minute);
        loader.imeiSuccessCallbackWithData(parse(tag("r", tag("rider", rider)))->root());
    }

    TriGpsLoader loader;
};

TEST_F(TrackerClocksTest, NoClockThatIsOffAndNoOneGlitchedFixHidesFreezesOrMisplacesTheAthlete)
{
    constexpr double H = Hour;
    const Row rows[] = {
        // Clocks that are off, steadily or by a step: every fix counts.
        {"a server that writes local time as UTC, an hour ahead", Sport::Run, {{55, 60, 7.33, 8, H}}},
        {"two hours ahead", Sport::Run, {{55, 60, 7.33, 8, 2 * H}}},
        {"a tracker six minutes fast", Sport::Run, {{55, 60, 7.33, 8, 6 * Minute}}},
        {"a phone ten minutes slow", Sport::Run, {{55, 60, 7.33}}, -10 * Minute},
        {"a phone an hour fast", Sport::Run, {{55, 60, 7.33}}, H},
        {"a phone an hour fast, and fixes without a start",
         Sport::Run,
         {{55, 60, 7.33}},
         H,
         {},
         Times::NoStart},
        {"a phone an hour fast, and fixes without times",
         Sport::Run,
         {{55, 60, 7.33}},
         H,
         {},
         Times::NoDurations},
        {"a server five hours behind that falls back an hour",
         Sport::Run,
         {{50, 55, 6.67, 8, -5 * H}, {55, 60, 7.33, 8, -6 * H}}},
        {"daylight saving springs forward", Sport::Run, {{50, 55, 6.67}, {55, 60, 7.33, 8, H}}},
        {"a stamp from the year 9999 among true ones",
         Sport::Run,
         {{40, 42, 5.33},
          {42.04, 42.04, 5.61, 8, 253402300799000.0 - ManualClock::Start},
          {42.1, 42.6, 5.61}}},

        // One fix that would put the athlete ahead: dropped, or outvoted by the true ones after it.
        {"a first move to the finish after a cold start, then true fixes from 5 km",
         Sport::Run,
         {{23, 23, 10}, {23.3, 25, 3.11}}},
        {"a stop of fifteen minutes at mile 5, a fix at the finish, then true fixes",
         Sport::Run,
         {{35.5, 37.5, 4.73}, {37.5, 52.5, 5, 0}, {52.55, 52.55, 10}, {52.6, 53.1, 5}}},
        {"a loop whose first moving fix is put at the end of the last lap",
         Sport::Run,
         {{0.5, 0.5, 10}, {1, 1.5, 0.13}}},
        {"a swimmer silent 43 minutes, whose first fix after is a cold start at the finish",
         Sport::Triathlon,
         {{10, 12, 0.33, 2}, {55, 55, 70.3}, {55.1, 55.6, 6.87, 20}}},
        {"a tracker left with yesterday's last fix",
         Sport::Run,
         {{40, 40, 9.5, 0, -24 * H}, {40.5, 41, 5.4}}},
        {"a single jump to the finish mid-race",
         Sport::Run,
         {{40, 42, 5.33}, {42.04, 42.04, 10}, {42.1, 42.6, 5.61}}},
        {"a fix a lap of 2.5 miles ahead",
         Sport::Run,
         {{30, 32, 4}, {32.04, 32.04, 6.77}, {32.1, 32.6, 4.28}}},
        {"a fix on the far side of an out-and-back",
         Sport::Run,
         {{20, 22, 2.67}, {22.04, 22.04, 7.07}, {22.1, 22.6, 2.95}}},
        {"a few fixes on the near side of an out-and-back",
         Sport::Run,
         {{50, 52, 6.67}, {52.04, 52.25, 3.07, 0}, {52.3, 52.8, 6.98}}},
        {"every other fix on the near side of an out-and-back",
         Sport::Run,
         {{50, 52, 6.67}, {52.04, 53.5, 5, 8, 0, 1.97}, {53.55, 53.8, 7.14}}},
        {"a minute of fixes scattered far behind",
         Sport::Run,
         {{50, 52, 6.67}, {52.04, 53.2, 3.25, 0, 0, 1.25}, {53.25, 53.75, 7.1}}},
        {"a gran fondo rider at 100 mph",
         Sport::Fondo,
         {{60, 61, 25, 25}, {62, 62, 27.1, 25}, {62.1, 62.6, 25.88, 25}}},

        // Fixes that are right, however far they move the athlete.
        {"a swim silence that ends 3 miles into the bike",
         Sport::Triathlon,
         {{10, 12, 0.33, 2}, {47, 49, 4.2, 20}}},
        {"a transition", Sport::Triathlon, {{33, 36, 1.1, 2}, {38, 40, 1.5, 20}}},
        {"a gran fondo rider at 25 mph", Sport::Fondo, {{60, 62, 25, 25}}},

        // Jitter never moves the athlete back.
        {"a stop at mile 5 whose fixes say a tenth of a mile less",
         Sport::Run,
         {{35.5, 37.5, 4.73}, {37.6, 40, 4.9, 0}},
         0,
         5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        loader.reset();
        loader.setTour(readRace(row.sport));
        loader.athletesSuccessCallbackWithData(
            parse(tag("r", tag("rider", tag("imei", 1) + tag("name", "ROE Ann"))))->root());
        const AthletePtr ann = loader.tour()->athletes->at(0);

        double minutes = 0;
        double miles = 0;
        for (const Stretch& stretch : row.fixes) {
            double swing = stretch.swing;
            for (minutes = stretch.from; minutes <= stretch.to + 1e-9; minutes += Every) {
                miles = stretch.miles + stretch.mph * (minutes - stretch.from) / 60 + (swing = -swing);
                deliver(row, minutes, miles, stretch.stampsOff);
            }
        }
        const double arrived = clock.now();
        EXPECT_NEAR(ann->gpsState()->distance, row.truth.value_or(miles), 0.01);
        EXPECT_NEAR(ann->fixes.deviceTime(ann->gpsState()->timeUTC()), arrived, 5 * Second);

        // The race clock runs on from the fix, by the time that has passed since.
        advance(5 * Second);
        EXPECT_NEAR(ann->totalTime(), (minutes - Every) * Minute + 5 * Second, 5 * Second);
    }
}

} // namespace
} // namespace fq::test
