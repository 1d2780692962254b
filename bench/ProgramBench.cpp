#include "BigRace.h"
#include "Targets.h"

#include "support/processes/Programs.h"

#include <QElapsedTimer>
#include <QThread>

namespace fq::bench {
namespace {

using benchmark::State;
using test::AppProgram;
using test::Program;

const Targets targets{
    {.work = "start to first frame, against an empty window",
     .figure = "firstFrame/app",
     .atMost = 1.25,
     .times = "firstFrame/empty"},
    {.work = "peak memory, big race, against an empty window",
     .figure = {"everyTab", "peak"},
     .atMost = 1.5,
     .times = Figure{"emptyWindow", "peak"},
     .unit = "MB"},
    {.work = "processor, five followed, data tab", .figure = {"dataTab", "load"}, .atMost = 2, .unit = "%"},
};

/// Has Qt print a line for each frame, which is how both programs can be timed from outside.
const QStringList LogFrames{"QT_LOGGING_RULES=qt.scenegraph.time.renderloop.debug=true"};

void awaitFrame(Program& program)
{
    program.setReadChannel(QProcess::StandardError);
    QByteArray log;
    while (!log.contains("frame rendered")) {
        if (!program.waitForReadyRead())
            qFatal("No frame came: %s", log.constData());
        log += program.readAll();
    }
}

void firstFrame(State& state, const char* name)
{
    const test::World world;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        Program program(name, {"--storage", world.folders.storage()}, LogFrames);
        awaitFrame(program);
        state.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK_CAPTURE(firstFrame, app, "fernaquil")->UseManualTime()->Iterations(2);
BENCHMARK_CAPTURE(firstFrame, empty, "empty-window")->UseManualTime()->Iterations(2);

void emptyWindow(State& state)
{
    for (auto _ : state) {
        Program program("empty-window", {}, LogFrames);
        awaitFrame(program);
        QThread::sleep(1);
        state.counters["peak"] = program.peakMegabytes();
    }
}
BENCHMARK(emptyWindow)->Iterations(1)->Repetitions(1);

void everyTab(State& state)
{
    const Following world(Followed);
    const test::ServerProgram server(BigRace);
    for (auto _ : state) {
        AppProgram app(server, world.folders.storage());
        app.openRace("heron");
        for (const auto tab : {AppProgram::Data, AppProgram::Profile, AppProgram::Map, AppProgram::Extras}) {
            app.openTab(tab);
            QThread::sleep(3);
        }
        state.counters["peak"] = app.peakMegabytes();
    }
}
BENCHMARK(everyTab)->Iterations(1)->Repetitions(1);

void dataTab(State& state)
{
    // One whole period of the slowest poll.
    constexpr int Seconds = 60;
    const Following world(5);
    const test::ServerProgram server(BigRace);
    for (auto _ : state) {
        AppProgram app(server, world.folders.storage());
        app.openRace("heron");
        app.openTab(AppProgram::Data);
        QThread::sleep(2);
        const double before = app.processorSeconds();
        QThread::sleep(Seconds);
        state.counters["load"] = (app.processorSeconds() - before) / Seconds * 100;
    }
}
BENCHMARK(dataTab)->Iterations(1)->Repetitions(1);

} // namespace
} // namespace fq::bench
