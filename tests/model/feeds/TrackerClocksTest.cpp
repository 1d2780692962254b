#include "model/RaceFixture.h"
#include "model/feeds/RaceDocuments.h"
#include "support/CategoryLog.h"

namespace fq::test {
namespace {

enum class Sport { Run, Triathlon, Fondo };
/// What a tracker's fixes say of the times, beside their own stamps.
enum class Times { All, NoStart, NoDurations, Neither };

constexpr double Lag = 2 * Second; // What a fix spends on its way.

/// Fixes every five seconds, or as often as it says, of an athlete moving steadily, all of them alike in what
/// is wrong with them.
struct Stretch {
    double from, to; ///< Minutes since the start, by the true clock. One fix when they are equal.
    double miles;    ///< Where the fixes put the athlete at `from`.
    double mph = 8;
    double stampsOff = 0; ///< Milliseconds by which the tracker's stamps, and the moments it tells, are off.
    double swing = 0;     ///< Miles by which the fixes stray from the course of the athlete, forth and back.
    double timesOff = 0;  ///< Milliseconds by which the durations that the fixes tell are too long.
    bool everyOther = false; ///< Whether only every other fix's durations are off, from the first on.
    bool trueStart = false;  ///< Whether the start that the fixes tell is right, whatever their stamps.
    double lag = Lag;
    std::optional<double> lagTo = {}; ///< The lag at `to`, when it changes evenly from `lag`.
    double jitter = 0;                ///< Milliseconds by which the lag strays, more and less by turns.
    std::optional<double> phone = {}; ///< Where the phone's clock is set before the first of the fixes.
    std::optional<Times> times = {};  ///< What these fixes tell, when not what the row's do.
    bool placed = true;               ///< Whether they tell a distance.
    double every = 5.0 / 60;          ///< Minutes between two fixes.
    double asleep = 0; ///< Minutes for which the phone sleeps before the first: no timer fires, no fix comes.
};

struct Row {
    const char* name;
    Sport sport;
    std::vector<Stretch> fixes;
    double phoneOff = 0;              ///< Milliseconds by which this device's clock is off at first.
    std::optional<double> truth = {}; ///< Where the athlete is shown in the end, when not at the last fix.
    Times times = Times::All;
    std::optional<int> refused = {}; ///< How many of the fixes may be refused at most.
};

constexpr double Every = 5.0 / 60; // Minutes.
const double RaceStart = ManualClock::Start - Hour;

XmlPtr parse(const QString& xml)
{
    return XmlDocument::parse(xml.toUtf8());
}

/// A stretch of true fixes in which every tenth is stamped that far off.
std::vector<Stretch> everyTenthOff(double from, double to, double miles, double off)
{
    std::vector<Stretch> stretches;
    for (double at = from; at + 9 * Every <= to + 1e-9; at += 10 * Every) {
        const double there = miles + 8 * (at - from) / 60;
        stretches.push_back({at, at + 8 * Every, there});
        stretches.push_back({at + 9 * Every, at + 9 * Every, there + 8 * 9 * Every / 60, 8, off});
    }
    const double after = stretches.back().from + Every;
    stretches.push_back({after, after + Every, miles + 8 * (after - from) / 60});
    return stretches;
}

/// A followed athlete on a ten-mile run, a long triathlon or a gran fondo that began at `RaceStart`, as real
/// races' clocks and trackers go wrong. The true clock runs with this device's uptime; the phone's wall clock
/// is off from it as the row says, and is set as the row says.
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

    double trueNow() const { return static_cast<double>(clock.uptime()) + _trueEpoch; }
    void setPhone(double off) { clock.setNow(trueNow() + off); }

    /// Starts the true clock a second before the moment, on this device's uptime.
    void startAt(double minutes) { _trueEpoch = RaceStart + minutes * Minute - Second - clock.uptime(); }

    /// Lets the phone sleep while the true clock runs on: uptime should run on too.
    void sleep(double ms)
    {
        const qint64 up = clock.uptime();
        clock.sleep(static_cast<qint64>(ms));
        _trueEpoch += ms - static_cast<double>(clock.uptime() - up);
    }

    /// Lets the race clock run until the true moment, unless that has passed.
    void runUntil(double moment)
    {
        const double wait = moment - trueNow();
        if (wait > 0)
            advance(static_cast<qint64>(std::ceil(wait)));
    }

    /// One fix, as the tracker stamps it, which comes when it has spent `lag` on its way. Gives its stamp.
    double deliver(const Row& row, const Stretch& stretch, double minutes, double miles, double lag,
                   double timesOff)
    {
        const double made = RaceStart + minutes * Minute;
        runUntil(made + lag);
        const Times times = stretch.times.value_or(row.times);
        QString rider = tag("imei", 1) + tag("riderState", state(row.sport, miles))
                        + tag("timeUTC", made + stretch.stampsOff);
        if (stretch.placed)
            rider += tag("distance", miles);
        if (times == Times::All || times == Times::NoDurations)
            rider += tag("startTimeUTC", RaceStart + (stretch.trueStart ? 0 : stretch.stampsOff));
        if (times == Times::All || times == Times::NoStart) {
            rider += tag("totalTime", minutes * Minute + timesOff);
            if (row.sport == Sport::Run)
                rider += tag("runTime", minutes * Minute + timesOff);
        }
        loader.imeiSuccessCallbackWithData(parse(tag("r", tag("rider", rider)))->root());
        return made + stretch.stampsOff;
    }

    TriGpsLoader loader;

private:
    double _trueEpoch = 0;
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

        // The phone's clock, set either way, moves no athlete and no time.
        {"the phone's clock set back ten minutes",
         Sport::Run,
         {{50, 52, 6.67}, {.from = 52.08, .to = 55, .miles = 6.94, .phone = -10 * Minute}}},
        {"the phone's clock set back an hour, with fixes that tell no durations",
         Sport::Run,
         {{50, 52, 6.67}, {.from = 52.08, .to = 53, .miles = 6.94, .phone = -H}},
         0,
         {},
         Times::NoDurations},
        {"a phone two minutes slow, set right",
         Sport::Run,
         {{50, 52, 6.67}, {.from = 52.08, .to = 54, .miles = 6.94, .phone = 0}},
         -2 * Minute},

        // Times without durations run one second a second, however long the answers take.
        {"fixes without durations, whose answers take half a second",
         Sport::Run,
         {{.from = 50, .to = 51.6, .miles = 6.67, .lag = 500}},
         0,
         {},
         Times::NoDurations},
        {"fixes without durations, on a quick network",
         Sport::Run,
         {{.from = 50, .to = 53, .miles = 6.67, .lag = 5}},
         0,
         {},
         Times::NoDurations},

        // A time told wrong is outvoted by the true ones after it.
        {"one fix whose total and run times are two hours too long",
         Sport::Run,
         {{50, 52, 6.67}, {.from = 52.04, .to = 52.04, .miles = 6.94, .timesOff = 2 * H}, {52.1, 53, 6.95}}},
        {"...and fixes that tell no start",
         Sport::Run,
         {{50, 52, 6.67}, {.from = 52.04, .to = 52.04, .miles = 6.94, .timesOff = 2 * H}, {52.1, 53, 6.95}},
         0,
         {},
         Times::NoStart},
        {"a first fix whose times are two hours too long, and fixes that tell no start",
         Sport::Run,
         {{.from = 50, .to = 50, .miles = 6.67, .timesOff = 2 * H}, {50.08, 52, 6.68}},
         0,
         {},
         Times::NoStart},
        {"a first fix stamped two hours ahead, then true fixes without durations",
         Sport::Run,
         {{.from = 40, .to = 40, .miles = 5.33, .stampsOff = 2 * H}, {40.08, 42, 5.34}},
         0,
         {},
         Times::NoDurations},
        {"a first fix stamped thirty hours ahead, then true fixes without durations",
         Sport::Run,
         {{.from = 40, .to = 40, .miles = 5.33, .stampsOff = 30 * H}, {40.08, 42, 5.34}},
         0,
         {},
         Times::NoDurations},
        {"a start first told during a long glitch",
         Sport::Run,
         {{.from = 40, .to = 42, .miles = 5.33, .times = Times::NoStart},
          {.from = 42.04, .to = 43.5, .miles = 5.61, .stampsOff = 30 * H},
          {43.55, 45, 5.81}}},

        // The race clock runs from the stage's start for a day, whatever the date.
        {"a stage that started at 16:00 UTC, past midnight", Sport::Fondo, {{505, 510, 84, 10}}},

        // Far behind, and back again.
        {"ninety seconds of fixes two miles behind, then true fixes",
         Sport::Run,
         {{50, 52, 6.67}, {52.04, 53.54, 4.94}, {53.6, 55, 7.15}}},
        {"far-behind fixes that gain a mile each",
         Sport::Fondo,
         {{60, 62, 25, 25}, {62.04, 63.2, 5, 720}},
         0,
         25 + 25 * 2.0 / 60},
        {"a minute of fixes without a distance",
         Sport::Run,
         {{50, 52, 6.67}, {.from = 52.04, .to = 53.5, .miles = 0, .placed = false}},
         0,
         6.67 + 8 * 2.0 / 60},

        // Stamps that no clock can have written, and steps of the tracker's clock.
        {"a stamp of 1e22 ms after a normal fix",
         Sport::Run,
         {{40, 42, 5.33},
          {.from = 42.04, .to = 42.04, .miles = 5.61, .stampsOff = 1e22},
          {42.1, 42.6, 5.61}}},
        {"the tracker's clock set back 170 s during three minutes' silence",
         Sport::Run,
         {{40, 42, 5.33}, {.from = 45, .to = 47, .miles = 6, .stampsOff = -170 * Second}}},
        {"the tracker's clock set back 9.5 minutes during ten minutes' silence",
         Sport::Run,
         {{40, 42, 5.33}, {.from = 52, .to = 54, .miles = 6.93, .stampsOff = -9.5 * Minute}}},
        {"a server that falls back an hour, soon after, with a fast gran fondo rider",
         Sport::Fondo,
         {{60, 60.5, 25, 25}, {.from = 60.58, .to = 61.2, .miles = 25.24, .mph = 25, .stampsOff = -H}}},
        {"one fix a day ahead on every tenth fix", Sport::Run, everyTenthOff(40, 45, 5.33, Day)},
        {"one glitched fix served three times",
         Sport::Run,
         {{40, 42, 5.33},
          {.from = 42.04, .to = 42.04, .miles = 5.61, .stampsOff = 2 * H},
          {.from = 42.04, .to = 42.04, .miles = 5.61, .stampsOff = 2 * H, .lag = 7 * Second},
          {.from = 42.04, .to = 42.04, .miles = 5.61, .stampsOff = 2 * H, .lag = 12 * Second},
          {42.3, 42.4, 5.64}}},
        {"three stamps each wrong its own way",
         Sport::Run,
         {{40, 42, 5.33},
          {.from = 42.04, .to = 42.04, .miles = 5.61, .stampsOff = -5 * H},
          {.from = 42.12, .to = 42.12, .miles = 5.62, .stampsOff = H},
          {.from = 42.2, .to = 42.2, .miles = 5.63, .stampsOff = 3 * H},
          {42.3, 42.4, 5.64}}},

        // Answers whose lag changes.
        {"a lag that shrinks from a minute to two seconds over a minute",
         Sport::Run,
         {{.from = 50, .to = 51, .miles = 6.67, .lag = Minute, .lagTo = 2 * Second}}},
        {"lags that jitter by seconds",
         Sport::Run,
         {{.from = 50, .to = 51.95, .miles = 6.67, .lag = 4 * Second, .jitter = 3 * Second}}},

        // A glitch or a step within the leeway costs at most the two true fixes after it, however often they
        // come: they outvote the stamp held ahead of them.
        {.name = "one fix stamped four and a half minutes ahead",
         .sport = Sport::Run,
         .fixes = {{50, 52, 6.67}, {52.04, 52.04, 6.94, 8, 4.5 * Minute}, {52.1, 53, 6.95}},
         .refused = 2},
        {.name = "one fix stamped three minutes ahead, with fixes every thirty seconds",
         .sport = Sport::Run,
         .fixes = {{.from = 50, .to = 53, .miles = 6.67, .every = 0.5},
                   {.from = 53.5, .to = 53.5, .miles = 7.14, .stampsOff = 3 * Minute, .every = 0.5},
                   {.from = 54, .to = 58, .miles = 7.2, .every = 0.5}},
         .refused = 2},
        {.name = "one fix 4.5 minutes ahead, from a tracker that told its start only at first",
         .sport = Sport::Run,
         .fixes =
             {{50, 51, 6.67},
              {.from = 51.04, .to = 51.04, .miles = 6.81, .stampsOff = 4.5 * Minute, .times = Times::Neither},
              {.from = 51.1, .to = 52, .miles = 6.82, .times = Times::Neither}},
         .times = Times::NoDurations,
         .refused = 2},
        {.name = "one fix stamped twenty seconds ahead, with fixes every thirty seconds",
         .sport = Sport::Run,
         .fixes = {{.from = 50, .to = 53, .miles = 6.67, .every = 0.5},
                   {.from = 53.5, .to = 53.5, .miles = 7.14, .stampsOff = 20 * Second, .every = 0.5},
                   {.from = 54, .to = 55.5, .miles = 7.2, .every = 0.5}},
         .refused = 0},
        {.name = "the tracker's clock set back three minutes, with fixes every thirty seconds",
         .sport = Sport::Run,
         .fixes = {{.from = 50, .to = 53, .miles = 6.67, .every = 0.5},
                   {.from = 53.5, .to = 58, .miles = 7.14, .stampsOff = -3 * Minute, .every = 0.5}},
         .refused = 2},
        {.name = "the tracker's clock set back four minutes, with fixes that tell no durations",
         .sport = Sport::Run,
         .fixes = {{50, 52, 6.67}, {.from = 52.04, .to = 54, .miles = 6.94, .stampsOff = -4 * Minute}},
         .times = Times::NoDurations,
         .refused = 2},
        {.name = "one fix stamped 5.1 minutes ahead",
         .sport = Sport::Run,
         .fixes = {{50, 52, 6.67}, {52.04, 52.04, 6.94, 8, 5.1 * Minute}, {52.1, 53, 6.95}},
         .refused = 1},
        {.name = "two fixes in a row two hours ahead, at the finish",
         .sport = Sport::Run,
         .fixes = {{40, 42, 5.33}, {42.04, 42.13, 10, 0, 2 * H}, {42.2, 43, 5.63}},
         .refused = 2},
        {.name = "a stretch of fixes that arrive seven minutes late",
         .sport = Sport::Run,
         .fixes = {{50, 52, 6.67}, {.from = 52.08, .to = 55, .miles = 6.94, .lag = 7 * Minute}},
         .refused = 0},
        {.name = "one fix six minutes late after a silence, then fixes that tell no durations",
         .sport = Sport::Run,
         .fixes = {{50, 52, 6.67},
                   {.from = 54, .to = 54, .miles = 6.94, .lag = 6 * Minute},
                   {60.1, 61, 8.02}},
         .times = Times::NoDurations,
         .refused = 0},
        {.name = "a server restarted five hours behind, that told the start only in the first minute",
         .sport = Sport::Run,
         .fixes = {{50, 51, 6.67},
                   {.from = 51.08, .to = 53, .miles = 6.81, .stampsOff = -5 * H, .times = Times::Neither}},
         .times = Times::NoDurations,
         .refused = 2},

        // A fix from yesterday that came first is left behind by the fresh fixes that outvote its clock,
        // however far they are from it.
        {.name = "a stale fix, 26 hours old, first of a gran fondo that has run twelve and a half hours",
         .sport = Sport::Fondo,
         .fixes = {{750, 750, 20, 6, -26.2 * H}, {750.08, 752, 75, 6}},
         .refused = 2},

        // The phone sleeps in a pocket: uptime and the wall clock run on, no timer fires, the tracker
        // reports. The first fix after the wake sets everything right.
        {.name = "the phone asleep for four minutes",
         .sport = Sport::Run,
         .fixes = {{50, 52, 6.67}, {.from = 56, .to = 56, .miles = 7.47, .asleep = 4}},
         .refused = 0},
        {.name = "the phone asleep for six minutes",
         .sport = Sport::Run,
         .fixes = {{50, 52, 6.67}, {.from = 58, .to = 58, .miles = 7.74, .asleep = 6}},
         .refused = 0},
        {.name = "the phone asleep for thirty minutes",
         .sport = Sport::Run,
         .fixes = {{10, 12, 1.33}, {.from = 42, .to = 42, .miles = 5.6, .asleep = 30}},
         .refused = 0},

        // Times told wrong now and then, or no longer told.
        {.name = "every other fix with a total two hours too long, and no start told",
         .sport = Sport::Run,
         .fixes = {{50, 52, 6.67},
                   {.from = 52.04, .to = 54, .miles = 6.94, .timesOff = 2 * H, .everyOther = true}},
         .times = Times::NoStart,
         .refused = 0},
        {.name = "a first fix thirty hours ahead with a true start, then fixes without durations",
         .sport = Sport::Run,
         .fixes = {{.from = 40, .to = 40, .miles = 5.33, .stampsOff = 30 * H, .trueStart = true},
                   {40.08, 42, 5.34}},
         .times = Times::NoDurations},
        {.name = "a tracker that stops telling its durations, which were two minutes long",
         .sport = Sport::Run,
         .fixes = {{.from = 50, .to = 52, .miles = 6.67, .timesOff = 2 * Minute},
                   {.from = 52.04, .to = 53, .miles = 6.94, .times = Times::NoDurations}}},

        // The place left by a move back is one to carry on from for a while, at the speeds that reach.
        {.name = "after a move back, a far fix twenty minutes later",
         .sport = Sport::Fondo,
         .fixes = {{60, 60, 60, 25}, {60.1, 61.5, 25, 25}, {80, 80, 70, 25}, {80.1, 80.6, 33.33, 25}}},
        {.name = "after a move back, a jump to the finish",
         .sport = Sport::Fondo,
         .fixes = {{60, 60, 60, 25}, {60.1, 61.5, 25, 25}, {62, 62, 100, 25}, {62.1, 62.6, 25.83, 25}}},
        {.name = "daylight saving springs forward, and the third fix on the new clock lies beyond reach",
         .sport = Sport::Run,
         .fixes =
             {{50, 55, 6.67}, {55.08, 55.17, 7.34, 8, H}, {55.25, 55.25, 10, 8, H}, {55.33, 56, 7.38, 8, H}}},
    };
    // Kept, so that what every refusal logs is worked out too.
    const CategoryLog log("fernaquil.fixes");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startAt(row.fixes.front().from);
        setPhone(row.phoneOff);
        double phone = row.phoneOff;
        loader.reset();
        loader.setTour(readRace(row.sport));
        loader.athletesSuccessCallbackWithData(
            parse(tag("r", tag("rider", tag("imei", 1) + tag("name", "ROE Ann"))))->root());
        const AthletePtr ann = loader.tour()->athletes->at(0);

        double minutes = 0;
        double miles = 0;
        double lag = 0;
        double every = Every;
        int recorded = 0;
        int refused = 0;
        const qsizetype logged = log.lines().size();
        for (const Stretch& stretch : row.fixes) {
            if (stretch.phone)
                setPhone(phone = *stretch.phone);
            sleep(stretch.asleep * Minute);
            double swing = stretch.swing;
            double jitter = stretch.jitter;
            bool off = false;
            every = stretch.every;
            for (minutes = stretch.from; minutes <= stretch.to + 1e-9; minutes += every) {
                const double part =
                    stretch.to > stretch.from ? (minutes - stretch.from) / (stretch.to - stretch.from) : 0;
                lag = stretch.lag + (stretch.lagTo.value_or(stretch.lag) - stretch.lag) * part
                      + (jitter = -jitter);
                miles = stretch.miles + stretch.mph * (minutes - stretch.from) / 60 + (swing = -swing);
                off = !off || !stretch.everyOther;
                const double stamp = deliver(row, stretch, minutes, miles, lag, off ? stretch.timesOff : 0);
                refused += ann->gpsState()->timeUTC() != stamp;
                // Once a few fixes have come, a glitch may hold a time up, never set it hours off.
                if (ann->fixes.offset() && ++recorded > FixHistory::Votes) {
                    EXPECT_NEAR(ann->totalTime(), trueNow() - RaceStart, FixHistory::Leeway + lag) << minutes;
                }
            }
        }
        minutes -= every;
        if (row.refused) {
            EXPECT_LE(refused, *row.refused);
            // Nor does a tracker gone wrong write a line at every poll.
            EXPECT_LE(log.lines().size() - logged, *row.refused);
        }

        // Where every fix after the glitches put him.
        EXPECT_NEAR(ann->gpsState()->distance, row.truth.value_or(miles), 0.01);
        // "Updated:" the time of the last by the phone's clock, as far as the lag lets it be known.
        EXPECT_NEAR(ann->lastFixTime(), RaceStart + minutes * Minute + phone, 5 * Second + lag);

        // The times shown run one second a second with the true clock, at the fix and after it.
        for (const qint64 wait : {0LL, 30 * Second}) {
            advance(wait);
            const double elapsed = trueNow() - RaceStart;
            EXPECT_LE(ann->totalTime(), elapsed) << wait;
            EXPECT_GE(ann->totalTime(), elapsed - Athlete::TimeStep - lag - Second) << wait;
            const Times told = row.fixes.back().times.value_or(row.times);
            if (row.sport == Sport::Run && (told == Times::All || told == Times::NoStart)) {
                EXPECT_NEAR(ann->runTime, ann->totalTime(), Athlete::TimeStep) << wait;
            }
        }
    }
}

} // namespace
} // namespace fq::test
