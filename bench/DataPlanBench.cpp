#include "BigRace.h"
#include "Targets.h"

#include "model/ConfigValues.h"
#include "race-server/RaceSite.h"
#include "support/screen/AppWorld.h"

namespace fq::bench {
namespace {

using benchmark::State;
using test::AppWorld;

constexpr double MB = 1024 * 1024;
constexpr qint64 Minute = 60'000;
constexpr qint64 Hour = 60 * Minute;

const Targets targets{
    {.work = "a day of five followed, received against what changed",
     .figure = {"dataPlanDay/validating", "received"},
     .atMost = 1.5,
     .times = Figure{"dataPlanDay/validating", "changed"},
     .unit = "MB"},
    {.work = "the same day, from a server without gzip or validators",
     .figure = {"dataPlanDay/bare", "received"},
     .times = Figure{"dataPlanDay/bare", "changed"},
     .unit = "MB"},
    {.work = "a minute with every interval 0, requests against every interval at its floor",
     .figure = {"minuteOfIntervals/zero", "requests"},
     .atMost = 1,
     .times = Figure{"minuteOfIntervals/floor", "requests"},
     .unit = "",
     .also = Beside{.figure = "minuteOfIntervals/zero", .unit = "ms"}},
    {.work = "a minute with every interval at its floor",
     .figure = {"minuteOfIntervals/floor", "requests"},
     .unit = "",
     .also = Beside{.figure = "minuteOfIntervals/floor", .unit = "ms"}},
    {.work = "a minute of a name a thousand share, requests against fifty names",
     .figure = {"minuteOfFollowing/namesakes", "requests"},
     .atMost = 1.1,
     .times = Figure{"minuteOfFollowing/fifty", "requests"},
     .unit = "",
     .also = Beside{.figure = "minuteOfFollowing/namesakes", .unit = "ms"}},
    {.work = "a minute of fifty followed athletes",
     .figure = {"minuteOfFollowing/fifty", "requests"},
     .unit = "",
     .also = Beside{.figure = "minuteOfFollowing/fifty", .unit = "ms"}},
};

/// Only the work of the measured stretch counts towards the benchmark's time.
class Stopwatch {
public:
    explicit Stopwatch(State& state) : _state(state) { _state.PauseTiming(); }
    ~Stopwatch() { _state.ResumeTiming(); }
    Q_DISABLE_COPY_MOVE(Stopwatch)

    /// Times that stretch of simulated time in the benchmark's figure.
    void measure(AppWorld& world, qint64 ms) const
    {
        _state.ResumeTiming();
        world.advance(ms);
        _state.PauseTiming();
    }

private:
    State& _state;
};

/// Eight hours of the big triathlon with five followed: four on the data tab, four on the map. A server with
/// gzip and validators is told of every change; what it sends past that is the cost of the app's polls.
void dataPlanDay(State& state, bool bare)
{
    for (auto _ : state) {
        const Stopwatch watch(state);
        AppWorld world(BigRace, bare);
        world.openRace(AppWorld::Triathlon);
        for (int i = 0; i < 5; ++i)
            world.entrant(i)->setFavorite(true);
        world.tap("Data");
        watch.measure(world, 4 * Hour);
        world.tap("Map");
        watch.measure(world, 4 * Hour);
        const demo::Traffic traffic = world.server.traffic();
        state.counters["received"] = static_cast<double>(traffic.sentBytes) / MB;
        state.counters["changed"] = static_cast<double>(traffic.changedBytes) / MB;
        state.counters["requests"] = static_cast<double>(traffic.requests);
    }
}
BENCHMARK_CAPTURE(dataPlanDay, validating, false)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(dataPlanDay, bare, true)->Iterations(1)->Repetitions(1);

/// A configuration document for the triathlon that sets every interval to the same text.
QByteArray configWithIntervals(const std::function<QString(const char* key, double floor)>& interval)
{
    using Floor = ConfigValues::Floor;
    const std::pair<const char*, double> keys[] = {
        {"IMEI_DELAY", Floor::Device},      {"ATHLETES_DELAY", Floor::Live},
        {"PARAMS_DELAY", Floor::Live},      {"VERSIONS_DELAY", Floor::Live},
        {"PLAYS_DELAY", Floor::Commentary}, {"PLAYS_MAX_DELAY", Floor::Commentary},
        {"PHOTOS_DELAY", Floor::Other},     {"VIDEOS_DELAY", Floor::Other},
        {"RESULTS_DELAY", Floor::Other},    {"STANDINGS_DELAY", Floor::Other},
        {"TWITTER_DELAY", Floor::Other},
    };
    QString document = QString("<config><TOUR_ID>%1</TOUR_ID>").arg(demo::RaceSite::Triathlon);
    for (const auto& [key, floor] : keys)
        document += QString("<%1>%2</%1>").arg(key, interval(key, floor));
    return (document + "</config>").toUtf8();
}

/// A minute of the big triathlon, five followed on the data tab, loaded through a configuration document
/// whose intervals are all 0, or all at their floors.
void minuteOfIntervals(State& state, bool zero)
{
    for (auto _ : state) {
        const Stopwatch watch(state);
        AppWorld world(BigRace);
        world.server.answer("/config.xml", configWithIntervals([zero](const char*, double floor) {
                                return zero ? QString("0") : QString::number(floor);
                            }));
        world.launch(world.server.url() + "/config.xml");
        world.dismissSplash();
        world.advance(10'000);
        for (int i = 0; i < 5; ++i)
            world.entrant(i)->setFavorite(true);
        world.tap("Data");
        const qint64 before = world.server.traffic().requests;
        watch.measure(world, Minute);
        state.counters["requests"] = static_cast<double>(world.server.traffic().requests - before);
    }
}
BENCHMARK_CAPTURE(minuteOfIntervals, zero, true)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(minuteOfIntervals, floor, false)->Iterations(1)->Repetitions(1);

/// A minute of the big triathlon on the data tab, following one name that a thousand riders carry, or fifty
/// riders each with a name of their own.
void minuteOfFollowing(State& state, bool namesakes)
{
    for (auto _ : state) {
        const Stopwatch watch(state);
        AppWorld world(BigRace);
        const auto& entrants = world.server.site().entrants(demo::RaceSite::Triathlon);
        if (namesakes) {
            QString riders;
            for (std::size_t i = 0; i < 1000; ++i)
                riders +=
                    QString("<rider><imei>%1</imei><name>ROE Namesake</name></rider>").arg(entrants[i].imei);
            world.server.answer(QString("/races/%1/xml/live/athletes.xml").arg(demo::RaceSite::Triathlon),
                                ("<riders>" + riders + "</riders>").toUtf8());
        }
        world.openRace(AppWorld::Triathlon);
        for (int i = 0; i < (namesakes ? 1 : 50); ++i)
            world.entrant(i)->setFavorite(true);
        world.tap("Data");
        world.advance(10'000);
        const qint64 before = world.server.traffic().requests;
        watch.measure(world, Minute);
        state.counters["requests"] = static_cast<double>(world.server.traffic().requests - before);
    }
}
BENCHMARK_CAPTURE(minuteOfFollowing, namesakes, true)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(minuteOfFollowing, fifty, false)->Iterations(1)->Repetitions(1);

} // namespace
} // namespace fq::bench
