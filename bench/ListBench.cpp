#include "BigRace.h"
#include "Targets.h"

#include "support/screen/ScreenWorld.h"
#include "views/TourAthletesView.h"

namespace fq::bench {
namespace {

using benchmark::State;

constexpr double Frame = 16;

const Targets targets{
    {.work = "10,000 athletes: a search keystroke", .figure = "keystroke", .atMost = Frame},
    {.work = "10,000 athletes: a tap", .figure = "athleteTap", .atMost = Frame},
    {.work = "10,000 athletes: a scroll step of 120 pixels", .figure = "scrollStep", .atMost = Frame},
};

/// The athlete picker on the big race. Each step is timed up to and including the layout of its frame.
struct Picker : test::ScreenWorld {
    Picker() : ScreenWorld(BigRace)
    {
        loadRace(demo::RaceSite::Triathlon);
        view = &show<TourAthletesView>();
        screenshot();
    }

    TourAthletesView* view = nullptr;
};

void keystroke(State& state)
{
    Picker picker;
    const QStringList typed{"m", "ma", "mar", "ma", "s", "é"};
    qsizetype i = 0;
    for (auto _ : state) {
        picker.view->part("searchText")->setProperty("text", typed[i++ % typed.size()]);
        picker.settle();
    }
}
BENCHMARK(keystroke);

/// In real time, because the tap waits for the favourite to reach the disk.
void athleteTap(State& state)
{
    Picker picker;
    for (auto _ : state) {
        picker.view->list()->rowClicked(3);
        picker.World::settle();
    }
}
BENCHMARK(athleteTap)->UseRealTime();

void scrollStep(State& state)
{
    Picker picker;
    QQuickItem* rows = picker.find("rows");
    int step = 0;
    for (auto _ : state) {
        rows->setProperty("contentY", 120 * (++step % 4000));
        picker.settle();
    }
}
BENCHMARK(scrollStep);

} // namespace
} // namespace fq::bench
