#include "BigRace.h"
#include "Targets.h"
#include "support/processes/Programs.h"
#include "support/screen/ScreenWorld.h"
#include "views/TodaysStageMapView.h"

#include <QElapsedTimer>
#include <QThread>

#include <random>

namespace fq::bench {
namespace {

/// Routes as organisers upload raw recordings: every point strays up to 35 m from side to side.
constexpr int Jitter = 35;
constexpr std::array Jittery{20'000, 300'000, 1'000'000};

std::string named(const char* what, int points)
{
    return std::string(what) + ' ' + std::to_string(points);
}

std::vector<Row> jitteryRows()
{
    std::vector<Row> rows;
    for (const int points : Jittery) {
        const std::string rebuild = "mapRebuild/" + std::to_string(points) + '/' + std::to_string(Jitter);
        rows.push_back({.work = "map: a zoom, at the slowest level, " + named("jittery points:", points),
                        .figure = {rebuild, "zoom"},
                        .atMost = 8,
                        .also = Beside{.figure = {rebuild, "zoom drawn"}, .unit = "ms drawn"}});
        rows.push_back(
            {.work = "map: a pan along one axis, at the slowest level, " + named("jittery:", points),
             .figure = {rebuild, "pan"},
             .atMost = 8});
    }
    for (const int points : Jittery) {
        rows.push_back(
            {.work = "map tab's first frame, " + named("jittery:", points) + ", against 200",
             .figure = {"mapTab", named("first", points)},
             .atMost = 1.25,
             .times = Figure{"mapTab", "first 200"},
             .unit = "s",
             .also = Beside{.figure = {"mapTab", named("route", points)}, .unit = "s to the route"}});
        rows.push_back({.work = "memory the map adds, " + named("jittery:", points) + ", less with 200",
                        .figure = {"mapTab", named("extra", points)},
                        .atMost = 10,
                        .unit = "MB"});
    }
    rows.push_back({.work = "peak memory, 300000 jittery points, against 200",
                    .figure = {"mapTab", "peak 300000"},
                    .atMost = 1.3,
                    .times = Figure{"mapTab", "peak 200"},
                    .unit = "MB"});
    return rows;
}

const Targets targets{
    {.work = "map: a pan step, against one with 200 points",
     .figure = "mapPan/20000",
     .atMost = 1.5,
     .times = "mapPan/200"},
    {.work = "map: a zoom, at the slowest level", .figure = {"mapRebuild/20000/0", "zoom"}, .atMost = 8},
    {.work = "map: a pan along one axis, at the slowest level",
     .figure = {"mapRebuild/20000/0", "pan"},
     .atMost = 8},
    {.work = "map: that pan, with 6 m of GPS noise in the route",
     .figure = {"mapRebuild/20000/6", "pan"},
     .atMost = 8},
};
const Targets jittery(jitteryRows());

/// The Map tab on the triathlon, with a full set of followed athletes and no tiles.
class MapWorld : public test::ScreenWorld {
public:
    explicit MapWorld(int routePoints, int jitter = 0)
        : ScreenWorld({.athletes = 2 * Followed, .routePoints = routePoints, .routeJitter = jitter})
    {
        settings.streetTiles.urlTemplate.clear();
        view = &show<TodaysStageMapView>();
        loadRace(1);
        for (int i = 0; i < Followed; ++i)
            entrant(i)->setFavorite(true);
        advance(1);
        awaitLines();
    }

    void pan(double x, double y)
    {
        const QPointF center = view->mapBase->boundingRect().center() + QPointF(x, y);
        view->mapBase->setLocation(view->mapBase->screenXYToLocation(center.x(), center.y()));
        prepareFrame();
    }

    std::array<MapCourseSegmentOverlay*, 3> lines() const
    {
        return {view->swimOverlay, view->bikeOverlay, view->runOverlay};
    }

    /// What the next frame would have the items do before it is drawn.
    void prepareFrame()
    {
        clock.setNow(clock.now() + 16);
        view->mapBase->map()->childItems().constFirst()->ensurePolished();
        for (auto* line : lines()) {
            line->ensurePolished();
            // A layer that has been moved has not been rebuilt.
            if (line->sprite().position().isNull())
                line->childItems().constFirst()->ensurePolished();
        }
    }

    /// Until the lines that are being prepared elsewhere are in place.
    void awaitLines()
    {
        waitUntil([this] { return std::ranges::none_of(lines(), &MapCourseOverlay::preparing); });
        prepareFrame();
    }

    StageMapView* view = nullptr;
};

void mapPan(benchmark::State& state)
{
    MapWorld world(static_cast<int>(state.range()));
    world.view->mapBase->setZoom(14);
    world.awaitLines();
    // To and fro, but never back to where the lines were built.
    world.pan(50, 50);
    double way = 1;
    for ([[maybe_unused]] auto step : state) {
        way = -way;
        world.pan(7 * way, 5 * way);
    }
}
BENCHMARK(mapPan)->Arg(200)->Arg(BigRace.routePoints);

/// The arguments are the route's points, and how many metres from side to side each strays. Such noise
/// leaves fewer points that can be left out.
void mapRebuild(benchmark::State& state)
{
    MapWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    OpenStreetMap& map = *world.view->mapBase;
    map.setLocation(*world.view->stagey()->course.start->location());
    world.settle();
    world.awaitLines();

    const auto timeOf = [](const auto& prepare, const auto& work) {
        double fastest = INFINITY;
        for (int attempt = 0; attempt < 5; ++attempt) {
            prepare();
            QElapsedTimer timer;
            timer.start();
            work();
            fastest = std::min(fastest, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        return fastest;
    };
    double zoom = 0;
    double drawn = 0;
    double pan = 0;
    for ([[maybe_unused]] auto sweep : state) {
        for (int level = 0; level <= TileMap::MaxLevel; ++level) {
            const auto zoomThere = [&] {
                map.setZoom(level);
                world.prepareFrame();
            };
            zoom = std::max(zoom, timeOf([&] { map.setZoom(level ^ 1); }, zoomThere));
            // A line prepared elsewhere takes long enough to time once.
            map.setZoom(level ^ 1);
            world.awaitLines();
            QElapsedTimer timer;
            timer.start();
            zoomThere();
            world.awaitLines();
            drawn = std::max(drawn, static_cast<double>(timer.nsecsElapsed()) / 1e6);
            pan = std::max(pan, timeOf([&] { world.pan(-7, 0); }, [&] { world.pan(7, 0); }));
        }
    }
    state.counters["zoom"] = zoom;
    state.counters["zoom drawn"] = drawn;
    state.counters["pan"] = pan;
}
BENCHMARK(mapRebuild)
    ->Args({BigRace.routePoints, 0})
    ->Args({BigRace.routePoints, 6})
    ->Args({Jittery[0], Jitter})
    ->Args({Jittery[1], Jitter})
    ->Args({Jittery[2], Jitter})
    ->Iterations(1)
    ->Repetitions(1);

/// How many pixels of the map have one of the course's colours, which none of the tiles has.
int routePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < 730; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count +=
                colour.red() > 0xE0 && colour.green() > 0x50 && colour.green() < 0xA0 && colour.blue() < 0x40;
        }
    }
    return count;
}

/// The whole app, opening the map tab on the big race with routes of each size: how soon it shows, how soon
/// the route is on it, and what memory it takes.
void mapTab(benchmark::State& state)
{
    const Following world(Followed);
    for ([[maybe_unused]] auto _ : state) {
        std::map<int, double> added;
        for (const int points : {200, Jittery[0], Jittery[1], Jittery[2]}) {
            const test::ServerProgram server({.athletes = BigRace.athletes,
                                              .routePoints = points,
                                              .routeJitter = points == 200 ? 0 : Jitter});
            test::AppProgram app(server.url, world.folders.storage());
            app.openRace("heron");
            QThread::sleep(3);
            const double before = app.residentMegabytes();
            const double peakBefore = app.peakMegabytes();
            app.resetPeak();
            QElapsedTimer elapsed;
            elapsed.start();
            app.openTab(test::AppProgram::Map, 5);
            state.counters[named("first", points)] = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
            test::World::waitUntil([&] { return routePixels(app.screenshot()) > 1500; });
            state.counters[named("route", points)] = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
            QThread::sleep(3);
            added[points] = app.peakMegabytes() - before;
            state.counters[named("added", points)] = added[points];
            state.counters[named("extra", points)] = added[points] - added[200];
            state.counters[named("peak", points)] = std::max(peakBefore, app.peakMegabytes());
        }
    }
}
BENCHMARK(mapTab)->Iterations(1)->Repetitions(1);

} // namespace
} // namespace fq::bench
