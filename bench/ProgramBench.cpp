#include "BigRace.h"
#include "Targets.h"

#include "race-server/RaceServer.h"
#include "support/processes/Programs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

namespace fq::bench {
namespace {

using benchmark::State;
using test::AppProgram;
using test::Program;

/// A minute of the app left alone: one whole period of the slowest poll, and twelve ticks of the race clock.
constexpr int QuietSeconds = 60;
/// Over that minute the screen changes on each tick, when a waiting indicator steps or running times move,
/// and for running athletes again when their fixes come in.
constexpr double TickFrames = QuietSeconds / 5.0;
constexpr double FixFrames = 2 * TickFrames;

/// Processor, at most 2 % of a core, and frames, at most those that the screen's changes need.
Row quiet(const char* work, const char* scene, double frames)
{
    return {.work = work,
            .figure = {"quietMinute", std::string(scene) + " load"},
            .atMost = 2,
            .unit = "%",
            .also = Beside{.figure = {"quietMinute", std::string(scene) + " frames"},
                           .atMost = frames,
                           .unit = "frames"}};
}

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
    {.work = "peak memory, big race, against a drawn window",
     .figure = {"everyTab", "peak"},
     .atMost = 1.25,
     .times = Figure{"drawnWindow", "peak"},
     .unit = "MB"},
    quiet("a quiet minute, data tab, five waiting for the start", "waiting", TickFrames),
    quiet("a quiet minute, data tab, five whose devices never answer", "silent", TickFrames),
    quiet("a quiet minute, athletes tab, five running", "athletes", FixFrames),
    quiet("a quiet minute, data tab, five running", "data", FixFrames),
    quiet("a quiet minute, profile tab, five running", "profile", FixFrames),
    quiet("a quiet minute, map tab, five running", "map", FixFrames),
    quiet("a quiet minute, extras tab, five running", "extras", FixFrames),
};

/// Has Qt print a line for each frame, which is how both programs can be timed from outside.
const QStringList LogFrames{"QT_LOGGING_RULES=qt.scenegraph.time.renderloop.debug=true"};
constexpr QByteArrayView FrameLine = "frame rendered";

void awaitFrame(Program& program)
{
    program.setReadChannel(QProcess::StandardError);
    QByteArray log;
    while (!log.contains(FrameLine)) {
        if (!program.waitForReadyRead())
            qFatal("No frame came: %s", log.constData());
        log += program.readAll();
    }
}

void firstFrame(State& state, const char* name, const char* scene)
{
    const test::World world;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        Program program(name, scene ? QStringList{scene} : QStringList{"--storage", world.folders.storage()},
                        LogFrames);
        awaitFrame(program);
        state.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK_CAPTURE(firstFrame, app, "fernaquil", nullptr)->UseManualTime()->Iterations(2);
BENCHMARK_CAPTURE(firstFrame, empty, "yardstick", "empty")->UseManualTime()->Iterations(2);

void yardstick(State& state, const char* scene)
{
    for (auto _ : state) {
        Program program("yardstick", {scene}, LogFrames);
        awaitFrame(program);
        QThread::sleep(1);
        state.counters["peak"] = program.peakMegabytes();
    }
}
BENCHMARK_CAPTURE(yardstick, emptyWindow, "empty")->Name("emptyWindow")->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(yardstick, drawnWindow, "drawn")->Name("drawnWindow")->Iterations(1)->Repetitions(1);

void everyTab(State& state)
{
    const Following world(Followed);
    const test::ServerProgram server(BigRace);
    for (auto _ : state) {
        AppProgram app(server.url, world.folders.storage());
        app.openRace("heron");
        for (const auto tab : {AppProgram::Data, AppProgram::Profile, AppProgram::Map, AppProgram::Extras}) {
            app.openTab(tab);
            QThread::sleep(3);
        }
        state.counters["peak"] = app.peakMegabytes();
    }
}
BENCHMARK(everyTab)->Iterations(1)->Repetitions(1);

/// Whom a spectator follows, and whether their devices answer.
struct Spectator {
    Pick pick;
    bool devicesAnswer = true;
};

// The server stalls the silent ones' devices for every app, so no one is in two of these groups.
constexpr double Margin = 10 * 60'000;
bool running(const demo::Entrant& entrant, double now)
{
    return entrant.startTime() < now && entrant.finishTime() > now + Margin;
}
const Spectator Early{
    [](const demo::Entrant& entrant, double now) { return entrant.startTime() > now + Margin; }};
const Spectator Silent{[](const demo::Entrant& entrant, double now) {
                           return entrant.startTime() < now && !running(entrant, now);
                       },
                       false};
const Spectator Running{running};

/// A spectator who leaves the app on one tab, and the name of the figures measured.
struct Scene {
    const char* name;
    const Spectator& spectator;
    AppProgram::Tab tab;
};

const std::array Scenes{
    Scene{"waiting", Early, AppProgram::Data},        Scene{"silent", Silent, AppProgram::Data},
    Scene{"athletes", Running, AppProgram::Athletes}, Scene{"data", Running, AppProgram::Data},
    Scene{"profile", Running, AppProgram::Profile},   Scene{"map", Running, AppProgram::Map},
    Scene{"extras", Running, AppProgram::Extras},
};

/// Lets that many seconds pass, in which the apps' logs are read as they come.
void pass(int seconds)
{
    const QDeadlineTimer end(seconds * 1000);
    while (!end.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(50);
    }
}

/// Counts the frames and the processor time of a minute in which nobody touches the app, for every scene at
/// once: each app has a window of its own, side by side, and its time is its own.
void quietMinute(State& state)
{
    demo::RaceServer server({.race = BigRace, .logRequests = false});
    // A world at a time, as singletons made on first use would belong to the first; their folders stay.
    const QTemporaryDir kept;
    std::vector<QString> storages;
    for (const Scene& scene : Scenes) {
        QString folder;
        {
            Following world(5, scene.spectator.pick);
            if (!scene.spectator.devicesAnswer) {
                for (const demo::Entrant& entrant : world.picked)
                    server.stall(QString("/races/%1/xml/live/%2.xml")
                                     .arg(demo::RaceSite::Triathlon)
                                     .arg(entrant.imei));
            }
            world.scratch.setAutoRemove(false);
            folder = world.scratch.path();
        }
        storages.push_back(kept.filePath(scene.name));
        QDir().rename(folder, storages.back());
        storages.back() += "/storage";
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<AppProgram>> apps;
        for (std::size_t i = 0; i < Scenes.size(); ++i) {
            apps.push_back(std::make_unique<AppProgram>(server.url(), storages[i], LogFrames));
            apps.back()->moveTo(static_cast<int>(i) * 400, 0);
            apps.back()->openRace("heron");
            apps.back()->openTab(Scenes[i].tab);
        }
        // What the last tab fetches as it opens, and the frames that show it.
        pass(3);
        std::vector<double> before;
        for (const auto& app : apps) {
            app->readAllStandardError();
            before.push_back(app->processorSeconds());
        }
        pass(QuietSeconds);
        for (std::size_t i = 0; i < Scenes.size(); ++i) {
            const std::string name = Scenes[i].name;
            state.counters[name + " load"] = (apps[i]->processorSeconds() - before[i]) / QuietSeconds * 100;
            state.counters[name + " frames"] =
                static_cast<double>(apps[i]->readAllStandardError().count(FrameLine));
        }
    }
}
BENCHMARK(quietMinute)->Iterations(1)->Repetitions(1);

} // namespace
} // namespace fq::bench
