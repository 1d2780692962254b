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
    const std::size_t firstMinute = nginx.requests().size();
    const qint64 connections = nginx.connections();

    advance(Minute);
    EXPECT_LE(nginx.connections() - connections, 1);
    // Each device's fix changes every 30 s and is polled every 5 s, so most of its polls are answered 304.
    const std::vector<Nginx::Request> requests = nginx.requests();
    QSet<QString> protocols, unchanged;
    for (auto request = requests.begin() + qsizetype(firstMinute); request != requests.end(); ++request) {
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
    EXPECT_GT(nginx.connections(), qint64(nginx.requests().size() / 5));
}

INSTANTIATE_TEST_SUITE_P(Protocols, NginxTest,
                         testing::Values(Nginx::Protocol::Http2, Nginx::Protocol::Http1),
                         [](const auto& info) {
                             return info.param == Nginx::Protocol::Http2 ? "Http2" : "Http1";
                         });

} // namespace
} // namespace fq::test
