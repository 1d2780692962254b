#include "model/Athlete.h"
#include "support/CategoryLog.h"
#include "support/Fixture.h"
#include "support/screen/NginxWorld.h"

#include <QSet>

namespace fq::test {
namespace {

class NginxTest : public testing::TestWithParam<Nginx::Protocol>, public NginxWorld {
protected:
    NginxTest() : NginxWorld(GetParam()) {}
};

constexpr qint64 Minute = 60'000;
constexpr int Followed = 50;

// Over HTTP/2 every request shares one connection; over HTTP/1.1 the pool keeps one for each fetch at once.
TEST_P(NginxTest, LoadsTheRaceAndFollowsFiftyOnTheConnectionsItHas)
{
    followForAMinute(Followed);
    QSet<QString> devices;
    for (int i = 0; i < Followed; ++i)
        devices.insert("/races/1/xml/live/" + entrant(i)->imei + ".xml");
    const std::vector<Nginx::Request> firstMinute = nginxLog();
    // Over HTTP/2 the next wave then finds no connection, and waits for the one that its first request opens.
    const bool multiplexed = GetParam() == Nginx::Protocol::Http2;
    if (multiplexed)
        network.dropConnections(nginx.url(GetParam()));

    advance(Minute);
    const std::vector<Nginx::Request> requests = nginxLog();
    EXPECT_LE(Nginx::connectionsIn(requests) - Nginx::connectionsIn(firstMinute), 1)
        << "connections in the second minute";
    if (multiplexed) {
        EXPECT_LE(Nginx::connectionsIn(requests), 2) << "connections in the whole run";
    }
    // Each device's fix changes every 30 s and is polled every 5 s, so most of its polls are answered 304.
    QSet<QString> protocols, unchanged;
    for (auto request = requests.begin() + qsizetype(firstMinute.size()); request != requests.end();
         ++request) {
        protocols.insert(request->protocol);
        if (request->status == 304)
            unchanged.insert(request->path);
    }
    EXPECT_EQ(protocols, QSet<QString>{GetParam() == Nginx::Protocol::Http2 ? "HTTP/2.0" : "HTTP/1.1"});
    EXPECT_TRUE(unchanged.contains(devices)) << (devices - unchanged).values().join(' ').toStdString();

    // Every feed came through nginx, so that its counts are all of the app's.
    qsizetype served = 0;
    for (const demo::LoggedRequest& request : server.requests())
        served += request.path.startsWith("/tiles/") ? 0 : 1;
    EXPECT_EQ(served, qsizetype(requests.size()));
}

/// nginx closes each connection after five requests. Over HTTP/2 it says so with a GOAWAY, which may cross
/// requests already on their way.
class ClosingNginxTest : public testing::Test, public NginxWorld {
protected:
    ClosingNginxTest()
        : NginxWorld(Nginx::Protocol::Http2, {.athletes = 200, .routePoints = 2000, .fixSeconds = 30}, 5)
    {}
};

TEST_F(ClosingNginxTest, NoFixIsLostToAConnectionThatTheServerCloses)
{
    const CategoryLog warnings("fernaquil.network");
    followForAMinute(Followed);
    advance(3 * Minute);

    EXPECT_THAT(warnings.lines(), testing::IsEmpty());
    // Each went on a connection of its own, or on one that was asked again.
    const std::vector<Nginx::Request> requests = nginxLog();
    EXPECT_GT(Nginx::connectionsIn(requests), qint64(requests.size() / 5));
}

INSTANTIATE_TEST_SUITE_P(Protocols, NginxTest,
                         testing::Values(Nginx::Protocol::Http2, Nginx::Protocol::Http1),
                         [](const auto& info) {
                             return info.param == Nginx::Protocol::Http2 ? "Http2" : "Http1";
                         });

} // namespace
} // namespace fq::test
