#include "BigRace.h"
#include "Targets.h"

#include "support/screen/NginxWorld.h"
#include "support/served/SlowLookups.h"

#include <QElapsedTimer>

#include <numeric>

namespace fq::bench {
namespace {

using benchmark::State;
using test::Nginx;
using test::NginxWorld;

constexpr qint64 Minute = 60'000;

const Targets targets{
    {.work = "new connections in a minute of fifty followed, after the first, over HTTP/2",
     .figure = {"minuteBehindNginx/http2", "connections"},
     .atMost = 0,
     .unit = ""},
    {.work = "new connections in that minute over HTTP/1.1",
     .figure = {"minuteBehindNginx/http1", "connections"},
     .atMost = 1,
     .unit = ""},
    {.work = "bytes nginx sends in that minute, fixes changing every 30 s, HTTP/2 against HTTP/1.1",
     .figure = {"minuteBehindNginx/http2", "sent"},
     .atMost = 1,
     .times = Figure{"minuteBehindNginx/http1", "sent"},
     .unit = "KB"},
    {.work = "longest stall of the event loop as fetches end by deadline or are dropped during 2 s lookups",
     .figure = {"slowLookups", "stall"},
     .atMost = 100},
};

/// The big triathlon through a real nginx, with fifty followed on the data tab, each tracker reporting every
/// 30 s. The second minute is counted at nginx: the connections that the app opened, and every answer's
/// head and body as sent, before TLS.
void minuteBehindNginx(State& state, Nginx::Protocol protocol)
{
    demo::RaceOptions race = BigRace;
    race.fixSeconds = 30;
    for (auto _ : state) {
        NginxWorld world(protocol, race);
        world.followForAMinute(Followed);
        const std::vector<Nginx::Request> firstMinute = world.nginxLog();
        const std::size_t before = firstMinute.size();
        const qint64 connections = Nginx::connectionsIn(firstMinute);
        world.advance(Minute);
        const auto requests = world.nginxLog();
        const qint64 sent = std::accumulate(
            requests.begin() + qsizetype(before), requests.end(), qint64{0},
            [](qint64 sum, const Nginx::Request& request) { return sum + request.bytesSent; });
        state.counters["connections"] = static_cast<double>(Nginx::connectionsIn(requests) - connections);
        state.counters["sent"] = static_cast<double>(sent) / 1024;
    }
}
BENCHMARK_CAPTURE(minuteBehindNginx, http2, Nginx::Protocol::Http2)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(minuteBehindNginx, http1, Nginx::Protocol::Http1)->Iterations(1)->Repetitions(1);

/// Fetches from servers whose names each take 2 s to look up: in each round one ends by its deadline and one
/// is dropped during its lookup. The longest that either held the event loop.
void slowLookups(State& state)
{
    constexpr int Rounds = 5, Lookup = 2000;
    for (auto _ : state) {
        test::ServedWorld world;
        const test::SlowLookups slow(Lookup);
        qint64 longest = 0;
        const auto measure = [&](const std::function<void()>& call) {
            QElapsedTimer held;
            held.start();
            call();
            longest = std::max(longest, held.elapsed());
        };
        std::vector<Fetch> kept;
        for (int round = 0; round < Rounds; ++round) {
            for (const bool dropped : {false, true}) {
                const QString url =
                    QString("http://%1:%2/a")
                        .arg(test::SlowLookups::name(QString("r%1-%2").arg(round).arg(dropped)))
                        .arg(world.server.port());
                const int begun = test::SlowLookups::begun();
                Fetch fetch = world.network.get(url, {.timeout = 1}, [](const auto&) {});
                test::World::waitUntil([&] { return test::SlowLookups::begun() > begun; });
                measure([&] {
                    if (dropped)
                        fetch = nullptr;
                    else
                        world.clock.advance(1000);
                });
                kept.push_back(fetch);
            }
        }
        state.counters["stall"] = static_cast<double>(longest);
    }
}
BENCHMARK(slowLookups)->Iterations(1)->Repetitions(1);

} // namespace
} // namespace fq::bench
