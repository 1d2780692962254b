#include "BigRace.h"
#include "Targets.h"

#include "race-server/RaceServer.h"
#include "support/processes/Programs.h"

#include <QThread>

namespace fq::bench {
namespace {

using benchmark::State;
using test::AppProgram;

const Targets targets{
    {.work = "peak memory, big race, hostile server against a healthy one",
     .figure = {"hostileServer", "peak"},
     .atMost = 1.25,
     .times = Figure{"healthyServer", "peak"},
     .unit = "MB"},
    {.work = "peak memory, big race, parameters whose head never ends, against a healthy server",
     .figure = {"endlessHead", "peak"},
     .atMost = 1.1,
     .times = Figure{"healthyServer", "peak"},
     .unit = "MB"},
    {.work = "processor, big race, parameters whose head never ends, against a healthy server",
     .figure = {"endlessHead", "processor"},
     .atMost = 1.25,
     .times = Figure{"healthyServer", "processor"},
     .unit = "s"},
};

/// Long enough for several ticks of every followed device and a poll of every minute feed.
constexpr int WatchedSeconds = 70;

/// The big triathlon with 50 followed on its data tab, served by a server that the setup may make misbehave.
void followOn(State& state, const std::function<void(demo::RaceServer&)>& misbehave)
{
    const Following world(Followed);
    demo::RaceServer server({.race = BigRace, .logRequests = false});
    misbehave(server);
    for (auto _ : state) {
        AppProgram app(server.url(), world.folders.storage());
        app.openRace("heron");
        app.openTab(AppProgram::Data);
        QThread::sleep(WatchedSeconds);
        state.counters["peak"] = app.peakMegabytes();
        state.counters["processor"] = app.processorSeconds();
    }
    server.restoreAll();
}

void healthyServer(State& state)
{
    followOn(state, [](demo::RaceServer&) {});
}
BENCHMARK(healthyServer)->Iterations(1)->Repetitions(1);

/// The parameters never end, and each device document is 31 MB of a fix padded out.
void hostileServer(State& state)
{
    followOn(state, [](demo::RaceServer& server) {
        const QString race = QString("/races/%1/xml/").arg(demo::RaceSite::Triathlon);
        server.flood(race + "params/params.xml");
        const QByteArray imei = server.site().entrants(demo::RaceSite::Triathlon).at(1).imei.toUtf8();
        const QByteArray fix = "<riders><rider><imei>" + imei + "</imei><timeUTC>1</timeUTC></rider>";
        server.answer(race + "live/3*", fix + QByteArray(31 << 20, ' ') + "</riders>");
    });
}
BENCHMARK(hostileServer)->Iterations(1)->Repetitions(1);

/// The parameters answer a header line that never ends, as fast as the app reads it.
void endlessHead(State& state)
{
    followOn(state, [](demo::RaceServer& server) {
        server.floodHead(QString("/races/%1/xml/params/params.xml").arg(demo::RaceSite::Triathlon));
    });
}
BENCHMARK(endlessHead)->Iterations(1)->Repetitions(1);

} // namespace
} // namespace fq::bench
