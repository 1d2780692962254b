/*
 * Times how long a round of fixes keeps the app's thread busy on the profile tab, and counts the
 * frames that a hidden profile still asks for. Both benchmarks build a `LiveProfile`, which has
 * drawn the view once before measuring starts, and then call `moveAll` once per iteration. The
 * rows in `targets` find the results by benchmark name, argument and counter, so these must change
 * together.
 */
#include "BigRace.h"
#include "Targets.h"

#include "model/Tour.h"
#include "support/screen/ScreenWorld.h"
#include "views/TodaysStageProfileView.h"
#include "views/profile/StageProfileView.h"

#include <QElapsedTimer>
#include <QTest>

namespace fq::bench {
namespace {

using benchmark::State;

constexpr double HalfFrame = 8;

const Targets targets{
    {.work = "profile redraw, 50 athletes moved", .figure = "profileRedraw/20000", .atMost = HalfFrame},
    {.work = "profile redraw, 20,000 route points against 200",
     .figure = "profileRedraw/20000",
     .atMost = 1.5,
     .times = "profileRedraw/200"},
    {.work = "hidden profile, frames for 20 fixes",
     .figure = {"hiddenProfile", "frames"},
     .atMost = 0,
     .unit = "frames"},
};

/// The profile tab at 400 by 800, with the followed athletes spread along the triathlon.
struct LiveProfile : test::ScreenWorld {
    explicit LiveProfile(int routePoints) : ScreenWorld({.athletes = Followed, .routePoints = routePoints})
    {
        for (int i = 0; i < Followed; ++i)
            stage->addAthlete(entrant(i));
        moveAll();
        screenshot();
    }

    /// The dearest fix: every icon moves and every label changes.
    void moveAll()
    {
        // Runs through 0.2, 0.3 and so on to 1.0, then 0.1, so two calls in a row never leave an
        // athlete in the same place.
        const double ahead = 0.1 * (++fixes % 10 + 1);
        double distance = 0;
        for (const AthletePtr& athlete : *stage->athletes) {
            athlete->location()->distance = athlete->currentDistance = distance + ahead;
            distance += stage->course.length / (Followed + 1);
        }
        stage->athleteGpsLoaded(*stage->athletes);
    }

    StagePtr stage = loadRace(demo::RaceSite::Triathlon)->todaysStage();
    TodaysStageProfileView& screen = show<TodaysStageProfileView>();
    int fixes = 0;
};

/// From the fix until the scene has been handed to the renderer, which is when the app's thread is free.
void profileRedraw(State& state)
{
    LiveProfile live(static_cast<int>(state.range(0)));
    QElapsedTimer timer;
    // Atomic, and set over a direct connection, because the signal can come from the render
    // thread. A queued call would read the timer too late.
    std::atomic<qint64> nanoseconds = 0;
    const QObject listener;
    QObject::connect(
        &live.window(), &QQuickWindow::afterSynchronizing, &listener,
        [&] { nanoseconds = timer.nsecsElapsed(); }, Qt::DirectConnection);
    for (auto _ : state) {
        timer.start();
        live.moveAll();
        // Forces a frame and waits for it, so `nanoseconds` belongs to this fix when it is read
        // below.
        live.window().grabWindow();
        state.SetIterationTime(static_cast<double>(nanoseconds) / 1e9);
    }
    // A view that drew nobody would look fast, so it counts as an error instead.
    if (live.screen.profileView()->riders.size() != Followed)
        state.SkipWithError("the athletes are not shown");
}
BENCHMARK(profileRedraw)->Arg(200)->Arg(BigRace.routePoints)->UseManualTime()->Iterations(20);

void hiddenProfile(State& state)
{
    constexpr int FrameTime = 20;
    LiveProfile live(200);
    live.screen.setVisible(false);
    // Frames still due from showing and hiding the view pass here, before counting starts.
    QTest::qWait(10 * FrameTime);
    int frames = 0;
    const QObject listener;
    QObject::connect(&live.window(), &QQuickWindow::afterAnimating, &listener, [&] { ++frames; });
    for (auto _ : state) {
        live.moveAll();
        QTest::qWait(FrameTime);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(hiddenProfile)->Iterations(20)->Repetitions(1);

} // namespace
} // namespace fq::bench
