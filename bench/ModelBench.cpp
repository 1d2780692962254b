#include "BigRace.h"
#include "Targets.h"

#include "model/feeds/RaceDocuments.h"
#include "model/feeds/TriGpsLoader.h"

#include <QXmlStreamReader>

#include <malloc.h>

namespace fq::bench {
namespace {

using benchmark::State;
using demo::RaceSite;
using test::ManualClock;

constexpr double QuarterFrame = 4;

const Targets targets{
    {.work = "race document, against a bare read",
     .figure = "raceDocument",
     .atMost = 3,
     .times = "bareRead/race"},
    {.work = "race document with a million jittery route points, against a bare read",
     .figure = "raceDocument/million",
     .atMost = 2,
     .times = "bareRead/million"},
    {.work = "the model's route, per point", .figure = {"routeBytes", "per point"}, .unit = "bytes"},
    {.work = "first athletes poll, against a bare read",
     .figure = "firstPoll/single",
     .atMost = 4,
     .times = "bareRead/athletes"},
    {.work = "first poll of twice the athletes",
     .figure = "firstPoll/double",
     .atMost = 2.3,
     .times = "firstPoll/single"},
    {.work = "unchanged poll, against a bare read",
     .figure = "unchangedPoll",
     .atMost = 2,
     .times = "bareRead/athletes"},
    {.work = "athletes with tags as crowded as a document may have, against the plain athletes",
     .figure = "parse/crowded",
     .atMost = 1.5,
     .times = "parse/athletes"},
    {.work = "athletes padded with tags of seven attributes, as many as a document may have, against as many "
             "plain bytes",
     .figure = "parse/dense",
     .atMost = 2,
     .times = "parse/plain"},
    {.work = "refusing 900 tags of 999 attributes, against the plain athletes",
     .figure = "parse/refused",
     .atMost = 1,
     .times = "parse/athletes"},
    {.work = "a clock tick", .figure = "clockTick", .atMost = QuarterFrame},
    {.work = "50 fixes applied", .figure = "fixes", .atMost = QuarterFrame},
    {.work = "snapping and one estimate", .figure = "estimate", .atMost = QuarterFrame},
};

QByteArray document(const QString& file, double now = ManualClock::Start, const RaceSite& site = bigSite())
{
    return site.get("/races/1/xml/" + file, now).value().body;
}

const QByteArray& raceBytes()
{
    static const QByteArray bytes = document("tour.xml");
    return bytes;
}

/// The big race, with a route of 200 points.
const QByteArray& shortRouteBytes()
{
    static const QByteArray bytes =
        document("tour.xml", ManualClock::Start,
                 RaceSite({BigRace.athletes, 200}, ManualClock::Start, test::World::Server));
    return bytes;
}

/// The big race, with a route of a million points as a raw recording has them.
const QByteArray& millionBytes()
{
    static const QByteArray bytes =
        document("tour.xml", ManualClock::Start,
                 RaceSite({BigRace.athletes, 1'000'000, 35}, ManualClock::Start, test::World::Server));
    return bytes;
}

const QByteArray& athletesBytes()
{
    static const QByteArray bytes = document("live/athletes.xml");
    return bytes;
}

const QByteArray& twiceTheAthletesBytes()
{
    static const QByteArray bytes =
        document("live/athletes.xml", ManualClock::Start,
                 RaceSite({2 * BigRace.athletes, BigRace.routePoints}, ManualClock::Start, {}));
    return bytes;
}

/// Where the root element's content begins, past the declaration and the root's own tag.
qsizetype rootContent(const QByteArray& bytes)
{
    return bytes.indexOf('>', bytes.indexOf('<', bytes.indexOf("?>") + 2)) + 1;
}

/// The athletes, with tags of attributes put before them.
QByteArray athletesAfter(int tags, int attributes)
{
    QByteArray tag = "<crowd";
    for (int i = 0; i < attributes; ++i)
        tag += " a" + QByteArray::number(i) + "=''";
    tag += "/>";
    QByteArray bytes = athletesBytes();
    return bytes.insert(rootContent(bytes), tag.repeated(tags));
}

/// As many tags of 1,000 attributes as the bound on the whole document lets through.
const QByteArray& crowdedBytes()
{
    static const QByteArray bytes = athletesAfter(8, 1000);
    return bytes;
}

/// Seven attributes a tag, which pass the bound on the whole document in the most bytes.
const QByteArray& denseBytes()
{
    static const QByteArray bytes = athletesAfter(180'000, 7);
    return bytes;
}

/// The athletes over and over, to the size of the dense document.
const QByteArray& plainBytes()
{
    static const QByteArray bytes = [] {
        QByteArray bytes = athletesBytes();
        const qsizetype root = rootContent(bytes);
        const QByteArray riders = bytes.sliced(root, bytes.lastIndexOf("</") - root);
        while (bytes.size() < denseBytes().size())
            bytes.insert(root, riders);
        return bytes;
    }();
    return bytes;
}

const QByteArray& refusedBytes()
{
    static const QByteArray bytes = athletesAfter(900, 999);
    return bytes;
}

TourPtr readRace(const QByteArray& bytes = raceBytes())
{
    TourPtr race = RaceDocuments::readRace(XmlDocument::parse(bytes)->root());
    race->tourLoaded();
    return race;
}

/// Untimed work before an iteration. Free memory then goes back to the system, so that work and bare read
/// alike pay for fresh pages, and neither gains or loses by what earlier iterations left in the heap.
void startOver(
    State& state, const std::function<void()>& work = [] {})
{
    state.PauseTiming();
    work();
    malloc_trim(0);
    state.ResumeTiming();
}

/// The big triathlon under way, with a live feed whose documents are handed to it.
struct LiveRace : test::World {
    LiveRace()
    {
        const auto& entrants = bigSite().entrants(RaceSite::Triathlon);
        for (int i = 0; i < Followed; ++i) {
            Athlete athlete;
            athlete.setName(entrants[i].name);
            athlete.setFavorite(true);
        }
        reload();
    }

    void reload()
    {
        feed.setTour(readRace());
        feed.tour()->updateTodaysStage();
    }

    void poll(const QByteArray& bytes = athletesBytes())
    {
        feed.athletesSuccessCallbackWithData(XmlDocument::parse(bytes)->root());
    }

    Stagey& stage() const { return *feed.tour()->todaysStage(); }

    TriGpsLoader feed;
};

/// Documents are made when a benchmark first asks for them, as the biggest takes seconds.
using Bytes = const QByteArray& (*)();

void bareRead(State& state, Bytes document)
{
    const QByteArray& bytes = document();
    for (auto _ : state) {
        startOver(state);
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd())
            reader.readNext();
    }
}
BENCHMARK_CAPTURE(bareRead, race, raceBytes);
BENCHMARK_CAPTURE(bareRead, athletes, athletesBytes);
BENCHMARK_CAPTURE(bareRead, million, millionBytes)->Iterations(3);

void parse(State& state, Bytes document, bool accepted)
{
    const QByteArray& bytes = document();
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    for (auto _ : state) {
        startOver(state);
        if (static_cast<bool>(XmlDocument::parse(bytes)) != accepted)
            state.SkipWithError(accepted ? "refused" : "accepted");
    }
}
BENCHMARK_CAPTURE(parse, athletes, athletesBytes, true);
BENCHMARK_CAPTURE(parse, crowded, crowdedBytes, true);
BENCHMARK_CAPTURE(parse, dense, denseBytes, true);
BENCHMARK_CAPTURE(parse, plain, plainBytes, true);
BENCHMARK_CAPTURE(parse, refused, refusedBytes, false);

void raceDocument(State& state, Bytes document)
{
    const QByteArray& bytes = document();
    const test::World world;
    TourPtr race = readRace(bytes);
    for (auto _ : state) {
        startOver(state, [&] { race = nullptr; });
        race = readRace(bytes);
    }
}
BENCHMARK_CAPTURE(raceDocument, race, raceBytes)->Name("raceDocument");
BENCHMARK_CAPTURE(raceDocument, million, millionBytes)->Iterations(3);

/// What the model holds for each point of a route, against the same race with a short route.
void routeBytes(State& state)
{
    const test::World world;
    const auto heldBy = [](const QByteArray& bytes) {
        const auto document = XmlDocument::parse(bytes);
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        const TourPtr race = RaceDocuments::readRace(document->root());
        race->tourLoaded();
        return static_cast<double>(mallinfo2().uordblks - before);
    };
    for (auto _ : state)
        state.counters["per point"] =
            (heldBy(millionBytes()) - heldBy(shortRouteBytes())) / (1'000'000 - 200);
}
BENCHMARK(routeBytes)->Iterations(1)->Repetitions(1);

void firstPoll(State& state, const QByteArray& bytes)
{
    LiveRace live;
    for (auto _ : state) {
        startOver(state, [&] { live.reload(); });
        live.poll(bytes);
    }
    if (live.stage().athletes->size() < Followed)
        state.SkipWithError("the favourites are not tracked");
}
BENCHMARK_CAPTURE(firstPoll, single, athletesBytes());
BENCHMARK_CAPTURE(firstPoll, double, twiceTheAthletesBytes());

void unchangedPoll(State& state)
{
    LiveRace live;
    live.poll();
    for (auto _ : state) {
        startOver(state);
        live.poll();
    }
}
BENCHMARK(unchangedPoll);

/// The dearest tick: everyone is under way, so every time changes.
void clockTick(State& state)
{
    LiveRace live;
    live.poll();
    for (const AthletePtr& athlete : *live.feed.tour()->athletes) {
        athlete->state = Athlete::State_SWIM;
        athlete->startTimeUTC = ManualClock::Start;
    }
    for (auto _ : state)
        live.clock.advance(static_cast<qint64>(Athlete::TimeStep));
}
BENCHMARK(clockTick);

void fixes(State& state)
{
    LiveRace live;
    live.poll();
    std::vector<QByteArray> documents;
    for (const AthletePtr& athlete : *live.stage().athletes)
        documents.push_back(document("live/" + athlete->imei + ".xml"));

    for (auto _ : state) {
        // Forgetting the last fix makes the same document a new one.
        for (const AthletePtr& athlete : *live.stage().athletes)
            athlete->gpsState()->reset();
        for (const QByteArray& bytes : documents)
            live.feed.imeiSuccessCallbackWithData(XmlDocument::parse(bytes)->root());
    }
}
BENCHMARK(fixes);

/// A spectator near the finish waits for an athlete who is half way.
void estimate(State& state)
{
    const LiveRace live;
    Course& course = live.stage().course;
    const CoursePoint spectator = course.coursePointAtDistance(course.length - 1);
    const double athlete = course.length / 2;
    for (auto _ : state) {
        const double target = course.routePointNear(spectator, athlete, 200.0 / 5280).value().distance;
        benchmark::DoNotOptimize(course.estimatedTimeForSegmentFromTo(athlete, target)
                                 / course.estimatedTimeForSegmentFromTo(0, athlete));
    }
}
BENCHMARK(estimate);

} // namespace
} // namespace fq::bench
