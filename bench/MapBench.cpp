#include "BigRace.h"
#include "Targets.h"
#include "support/screen/ScreenWorld.h"
#include "views/TodaysStageMapView.h"

#include <QElapsedTimer>

#include <random>

namespace fq::bench {
namespace {

const Targets targets{
    {.work = "map: a pan step, against one with 200 points",
     .figure = "mapPan/20000",
     .atMost = 1.5,
     .times = "mapPan/200"},
    {.work = "map: a zoom, at the slowest level", .figure = {"mapRebuild/0", "zoom"}, .atMost = 8},
    {.work = "map: a pan along one axis, at the slowest level",
     .figure = {"mapRebuild/0", "pan"},
     .atMost = 8},
    {.work = "map: that pan, with 3 m of GPS noise in the route",
     .figure = {"mapRebuild/3", "pan"},
     .atMost = 8},
};

/// The Map tab on the triathlon, with a full set of followed athletes and no tiles.
class MapWorld : public test::ScreenWorld {
public:
    explicit MapWorld(int routePoints) : ScreenWorld({.athletes = 2 * Followed, .routePoints = routePoints})
    {
        settings.streetTiles.urlTemplate.clear();
        view = &show<TodaysStageMapView>();
        loadRace(1);
        for (int i = 0; i < Followed; ++i)
            entrant(i)->setFavorite(true);
        advance(1);
    }

    void pan(double x, double y)
    {
        const QPointF center = view->mapBase->boundingRect().center() + QPointF(x, y);
        view->mapBase->setLocation(view->mapBase->screenXYToLocation(center.x(), center.y()));
        prepareFrame();
    }

    /// What the next frame would have the items do before it is drawn.
    void prepareFrame()
    {
        clock.setNow(clock.now() + 16);
        view->mapBase->map()->childItems().constFirst()->ensurePolished();
        for (const auto* line : {view->swimOverlay, view->bikeOverlay, view->runOverlay}) {
            // A layer that has been moved has not been rebuilt.
            if (line->sprite().position().isNull())
                line->childItems().constFirst()->ensurePolished();
        }
    }

    StageMapView* view = nullptr;
};

void mapPan(benchmark::State& state)
{
    MapWorld world(static_cast<int>(state.range()));
    world.view->mapBase->setZoom(14);
    // To and fro, but never back to where the lines were built.
    world.pan(50, 50);
    double way = 1;
    for ([[maybe_unused]] auto step : state) {
        way = -way;
        world.pan(7 * way, 5 * way);
    }
}
BENCHMARK(mapPan)->Arg(200)->Arg(BigRace.routePoints);

/// The argument is how many metres each point is off at most. Noise leaves fewer points that can be left out.
void mapRebuild(benchmark::State& state)
{
    MapWorld world(BigRace.routePoints);
    OpenStreetMap& map = *world.view->mapBase;
    Course& course = world.view->stagey()->course;
    std::minstd_rand random;
    std::uniform_real_distribution<double> noise(-1, 1);
    const double degrees = static_cast<double>(state.range()) / 111'000;
    for (const PointPtr& point : *course.route()) {
        point->latitude += degrees * noise(random);
        point->longitude += degrees * noise(random);
    }
    course.setCourseSegments(course.segments);
    map.setLocation(*course.start->location());
    world.settle();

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
    double pan = 0;
    for ([[maybe_unused]] auto sweep : state) {
        for (int level = 0; level <= TileMap::MaxLevel; ++level) {
            const auto zoomThere = [&] {
                map.setZoom(level);
                world.prepareFrame();
            };
            zoom = std::max(zoom, timeOf([&] { map.setZoom(level ^ 1); }, zoomThere));
            pan = std::max(pan, timeOf([&] { world.pan(-7, 0); }, [&] { world.pan(7, 0); }));
        }
    }
    state.counters["zoom"] = zoom;
    state.counters["pan"] = pan;
}
BENCHMARK(mapRebuild)->Arg(0)->Arg(3)->Iterations(1)->Repetitions(3);

} // namespace
} // namespace fq::bench
