#include "model/RaceFixture.h"
#include "support/CategoryLog.h"
#include "support/Disk.h"
#include "support/ProxyEnvironment.h"
#include "support/served/ServedWorld.h"
#include "support/served/SlowLookups.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fq::test {
namespace {

using demo::RaceSite;

constexpr qint64 Tick = 5 * Second;

struct CrowdedWorld : ServedWorld {
    CrowdedWorld() : ServedWorld({.athletes = 60, .routePoints = 600}) {}
};

/// Stands between the app and the race server: as a plain proxy does (absolute-form GETs only, with its own
/// credentials, and no tunnel), or as the race server under another address.
class Relay : public QTcpServer {
public:
    enum class As { Proxy, Server };
    static inline const QByteArray Credentials = "fan:s3cret";

    Relay(As as, const QString& origin, const QHostAddress& address, quint16 port = 0)
        : _as(as), _origin(origin)
    {
        EXPECT_TRUE(listen(address, port)) << errorString().toStdString();
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* client = nextPendingConnection())
                connect(client, &QTcpSocket::readyRead, this, [this, client] { receive(*client); });
        });
    }

    int relayed = 0;
    int refused = 0; ///< Tunnels, and requests in origin-form to the proxy.
    int asked = 0;   ///< Requests without its credentials, which it asks for.

private:
    void receive(QTcpSocket& client)
    {
        QByteArray& head = _heads[&client];
        head += client.readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = head.first(head.indexOf("\r\n")).split(' ');
        QByteArray path = words.value(1);
        if (_as == As::Proxy) {
            const QUrl target(QString::fromLatin1(path));
            const bool plainGet = words.value(0) == "GET" && target.scheme() == u"http";
            if (!plainGet
                || !head.contains("\r\nProxy-Authorization: Basic " + Credentials.toBase64() + "\r\n")) {
                ++(plainGet ? asked : refused);
                client.write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                             "realm=\"relay\"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                client.disconnectFromHost();
                return;
            }
            path = target.path(QUrl::FullyEncoded).toLatin1();
            if (target.hasQuery())
                path += "?" + target.query(QUrl::FullyEncoded).toLatin1();
        }
        ++relayed;
        client.write(fetch(words.value(0) + " " + path + " HTTP/1.1\r\n" + fieldsOf(head)));
        client.disconnectFromHost();
        _heads.erase(&client);
    }

    /// The request's fields for the origin: its own Host, and no word for a proxy or about the connection.
    QByteArray fieldsOf(const QByteArray& head) const
    {
        QByteArray fields;
        for (const QByteArray& line : head.split('\n').mid(1)) {
            const QByteArray name = line.left(line.indexOf(':')).toLower();
            if (!line.trimmed().isEmpty() && name != "host" && name != "connection"
                && !name.startsWith("proxy-"))
                fields += line + "\n";
        }
        return fields + "Host: " + QUrl(_origin).authority().toLatin1() + "\r\nConnection: close\r\n\r\n";
    }

    /// The origin's whole answer. The race server has threads of its own, so waiting here holds up nothing
    /// that it needs.
    QByteArray fetch(const QByteArray& request) const
    {
        QTcpSocket origin;
        origin.connectToHost(QUrl(_origin).host(), quint16(QUrl(_origin).port()));
        if (!origin.waitForConnected(5000))
            return {};
        origin.write(request);
        QByteArray answer;
        while (origin.waitForReadyRead(5000))
            answer += origin.readAll();
        return answer + origin.readAll();
    }

    As _as;
    QString _origin;
    std::map<QTcpSocket*, QByteArray> _heads;
};

/// A listener at that address that takes no connection: its backlog is full, so what comes next goes
/// unanswered, as on a network where one address family's path is dead.
class DeadListener {
public:
    DeadListener(const QHostAddress& address, quint16 port)
    {
        const bool six = address.protocol() == QAbstractSocket::IPv6Protocol;
        sockaddr_storage where{};
        socklen_t size = 0;
        if (six) {
            auto& in6 = reinterpret_cast<sockaddr_in6&>(where);
            in6.sin6_family = AF_INET6;
            in6.sin6_port = htons(port);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&in6.sin6_addr, &bytes, sizeof bytes);
            size = sizeof in6;
        } else {
            auto& in4 = reinterpret_cast<sockaddr_in&>(where);
            in4.sin_family = AF_INET;
            in4.sin_port = htons(port);
            in4.sin_addr.s_addr = htonl(address.toIPv4Address());
            size = sizeof in4;
        }
        const auto* at = reinterpret_cast<const sockaddr*>(&where);
        _listener = ::socket(where.ss_family, SOCK_STREAM, 0);
        const int one = 1;
        if (six)
            ::setsockopt(_listener, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        // The port may be another socket's in this family, in which case the caller tries another.
        _listening = ::bind(_listener, at, size) == 0 && ::listen(_listener, 0) == 0;
        if (!_listening)
            return;
        // Connections that the kernel completes but nobody accepts, until the backlog holds no more.
        for (int& filler : _fillers) {
            filler = ::socket(where.ss_family, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, at, size);
        }
        QThread::msleep(100);
    }
    ~DeadListener()
    {
        for (const int socket : _fillers)
            ::close(socket);
        ::close(_listener);
    }
    Q_DISABLE_COPY_MOVE(DeadListener)

    bool listening() const { return _listening; }

private:
    int _listener = -1;
    bool _listening = false;
    std::array<int, 4> _fillers{};
};

/// The model over real HTTP, against the race server.
class LiveRaceTest : public Fixture<CrowdedWorld> {
protected:
    AthletePtr follow(int entrant, int race = RaceSite::Triathlon)
    {
        // Found anew, as a restart makes another.
        auto athlete =
            Sovrell::instance().tour()->getAthleteByBib(server.site().entrants(race).at(entrant).imei);
        athlete->setFavorite(true);
        return athlete;
    }

    /// Loads the triathlon from the server that the settings name, and says whether its athletes came.
    bool loadsTheTriathlon()
    {
        // Found anew, as a restart makes another.
        Sovrell& driver = Sovrell::instance();
        driver.load();
        settle();
        if (driver.tours->size() == 0)
            return false;
        driver.loadWithTourID(RaceSite::Triathlon);
        settle();
        return driver.tour() != nullptr && driver.tour()->athletes->size() == 60;
    }

    static QString devicePath(const Athlete& athlete) { return "/races/1/xml/live/" + athlete.imei + ".xml"; }

    void expectUpToDate(const Athlete& athlete) const
    {
        const demo::Progress truth = server.site().progress(RaceSite::Triathlon, athlete.imei, clock.now());
        EXPECT_EQ(Athlete::stateToStateString(athlete.state), truth.state);
        EXPECT_NEAR(athlete.location()->distance, truth.distance, 1e-3);
        EXPECT_NEAR(athlete.location()->latitude, truth.latitude, 1e-5);
        EXPECT_EQ(athlete.totalTime(), Athlete::stepped(truth.totalTime));
        EXPECT_EQ(athlete.bikeTime, Athlete::stepped(truth.bikeTime));
    }

    /// A network that answers every address with its login page, in one of the ways that hotels' do.
    enum class Portal { Xhtml, Html, Redirect };

    void raise(Portal portal)
    {
        static const QByteArray xhtml =
            "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 "
            "Strict//EN' "
            "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\n<html "
            "xmlns='http://www.w3.org/1999/xhtml'>"
            "<head><title>Guest Wi-Fi</title></head><body><form action='/login'><input name='room'/></form>"
            "</body></html>";
        static const QByteArray html = "<!DOCTYPE html>\n<html><head><meta charset=utf-8><title>Guest Wi-Fi"
                                       "</title></head><body><form action=/login><input name=room></form>"
                                       "</body></html>";
        switch (portal) {
        case Portal::Xhtml:
            return server.answer("/*", xhtml, "application/xhtml+xml");
        case Portal::Html:
            return server.answer("/*", html, "text/html");
        case Portal::Redirect:
            server.redirect("/*", server.url() + "/portal/login.html");
            return server.answer("/portal/login.html", html, "text/html");
        }
    }

    Sovrell& driver = Sovrell::instance();
};

TEST_F(LiveRaceTest, FollowsAnAthleteThroughABadDayAndLeavesNothingBehind)
{
    driver.load();
    settle();
    const TourPtr entry = driver.tours->findIf([](const Tour& tour) { return tour.type == "triathlon"; });
    ASSERT_NE(entry, nullptr);
    driver.loadWithTourID(entry->tour_id);
    settle();
    ASSERT_EQ(driver.tour()->athletes->size(), 60);
    EXPECT_NEAR(driver.tour()->todaysStage()->course.length, server.site().courseLength(RaceSite::Triathlon),
                0.05);

    AthletePtr athlete = follow(0);
    std::vector<int> states{athlete->state};
    // The world jumps ahead between ticks, which spares the test some thousands of them.
    const auto raceUntil = [&](int state) {
        for (int step = 0; step < 200 && athlete->state != state; ++step) {
            clock.setNow(clock.now() + 3 * Minute);
            advance(Tick);
            expectUpToDate(*athlete);
            if (athlete->state != states.back())
                states.push_back(athlete->state);
        }
    };
    raceUntil(Athlete::State_BIKE);

    const double lastSeen = athlete->location()->distance;
    const double timeLastSeen = athlete->totalTime();
    server.fail("/*");
    driver.setNetworkConnected(false);
    advance(2 * Minute);
    EXPECT_EQ(athlete->location()->distance, lastSeen);
    EXPECT_EQ(athlete->totalTime(), timeLastSeen + 2 * Minute) << "the race clock goes on";

    server.restoreAll();
    server.clearRequests();
    driver.setNetworkConnected(true);
    settle();
    EXPECT_EQ(server.requestCount("/races/1/xml/live/athletes.xml"), 1);
    advance(Tick);
    expectUpToDate(*athlete);

    raceUntil(Athlete::State_FINISH);
    EXPECT_THAT(states, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_NEAR(athlete->runDistanceToGo, 0, 0.05);

    server.stall("/races/1/*");
    driver.tour()->tweets();
    driver.tour()->standings();
    driver.tour()->todaysStage()->photos();
    advance(Tick);
    ASSERT_GE(network.openRequests(), 4);
    const std::vector<std::weak_ptr<void>> remains{driver.tour(), driver.tour()->todaysStage(),
                                                   driver.tour()->todaysStage()->course.route()->front(),
                                                   std::exchange(athlete, nullptr)};
    driver.loadWithTourID(RaceSite::Run);
    server.restoreAll();
    settle();
    server.clearRequests();
    advance(20 * Minute);
    ASSERT_NE(driver.tour(), nullptr);
    EXPECT_EQ(driver.tour()->name, "Meadowlark Foothills Run");
    for (const auto& remain : remains)
        EXPECT_TRUE(remain.expired());
    ASSERT_THAT(server.requests(), testing::Not(IsEmpty()));
    for (const auto& request : server.requests())
        EXPECT_TRUE(request.path.startsWith("/races/2/")) << request.path.toStdString();

    driver.unload();
    EXPECT_EQ(clock.runningTimers(), 0);
}

TEST_F(LiveRaceTest, FiveStalledDevicesHoldUpNeitherTheOtherFortyFiveNorTheParameters)
{
    driver.loadWithTourID(RaceSite::Triathlon);
    settle();
    std::vector<AthletePtr> healthy;
    std::vector<AthletePtr> stalled;
    for (int entrant = 0; entrant < 50; ++entrant)
        (entrant % 10 == 1 ? stalled : healthy).push_back(follow(entrant));
    settle();
    for (const AthletePtr& athlete : stalled)
        server.stall(devicePath(*athlete));
    server.clearRequests();

    for (int tick = 1; tick <= 12; ++tick) {
        advance(Tick);
        // A device is not asked again while it is still being asked.
        ASSERT_EQ(network.openRequests(), 5);
        for (const AthletePtr& athlete : healthy) {
            ASSERT_EQ(server.requestCount(devicePath(*athlete)), tick);
            expectUpToDate(*athlete);
        }
    }
    EXPECT_EQ(server.requestCount("/races/1/xml/params/params.xml"), 1);

    server.restoreAll();
    advance(Tick);
    for (const AthletePtr& athlete : stalled)
        expectUpToDate(*athlete);
}

TEST_F(LiveRaceTest, AStageRaceLoadsFromItsConfigurationAndThenFromStoredCopies)
{
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online);
        if (!online)
            server.fail("/races/*");
        driver.loadConfig(server.url() + "/config-stagerace.xml");
        settle();
        const TourPtr race = driver.tour();
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(race->stages->size(), 4);
        EXPECT_EQ(race->teams->size(), server.site().race(RaceSite::StageRace).teams.size());
        EXPECT_NE(race->todaysStage()->course.route(), nullptr);

        race->standings();
        settle();
        EXPECT_EQ(race->gcLeader && race->teamLeader, online);
        EXPECT_EQ(race->todaysStage()->plays()->isEmpty(), !online);
    }
}

// A feed that names the wrong root for its document would be a portal's page every time.
TEST_F(LiveRaceTest, EveryDocumentOfTheServerIsTheOneThatItsFeedAsksFor)
{
    const CategoryLog log("fernaquil.network");
    clock.setNow(clock.now() + Hour);
    driver.load();
    driver.loadConfig(server.url() + "/config-stagerace.xml");
    settle();
    const TourPtr race = driver.tour();
    ASSERT_NE(race, nullptr);
    const StagePtr stage = race->todaysStage();
    const auto tweets = race->tweets();
    const auto photos = stage->photos();
    const auto videos = stage->videos();
    const Results& results = stage->results();
    const Results& standings = race->standings();
    const AthletePtr athlete = follow(0, RaceSite::StageRace);
    advance(Tick);

    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_FALSE(driver.tours->isEmpty());
    EXPECT_FALSE(driver.getParamStringForKeyWithDefault(Sovrell::AlertKey, {}).isEmpty());
    EXPECT_FALSE(stage->plays()->isEmpty());
    EXPECT_FALSE(tweets->isEmpty() || photos->isEmpty() || videos->isEmpty());
    EXPECT_GT(results.timestamp, 0);
    EXPECT_FALSE(standings.gcLeaders.empty());
    EXPECT_GT(athlete->gpsState()->timeUTC(), 0);
    EXPECT_GT(filesIn(folders.storage() + "/xml").size(), 1) << "copies, and the versions they are of";
}

TEST_F(LiveRaceTest, ALoginPortalIsNoRaceDocumentAndTheRaceComesOnceItLifts)
{
    // Well into the stage, so that the athletes are on their way.
    clock.setNow(clock.now() + Hour);
    driver.load();
    settle();
    int raceErrors = 0;
    const Subscription toldOfRace = driver.addEventListener(Sovrell::TourError, [&] { ++raceErrors; });
    for (const Portal portal : {Portal::Xhtml, Portal::Html, Portal::Redirect}) {
        SCOPED_TRACE(static_cast<int>(portal));
        const CategoryLog log("fernaquil.network");
        const auto said = [&](const QString& path, const QString& document) {
            return log.count(server.url() + path + " is an HTML page, not " + document
                             + ": a network's login page?");
        };
        raise(portal);
        driver.loadConfig(server.url() + "/config-stagerace.xml");
        advance(Minute);
        EXPECT_EQ(driver.tour(), nullptr);
        EXPECT_EQ(said("/config-stagerace.xml", "the configuration"), 1) << "once a minute";
        server.restoreAll();
        // The configuration's next try, which comes within its longest wait, and the race at once after it.
        advance(30 * Second);
        ASSERT_NE(driver.tour(), nullptr);
        const TourPtr race = driver.tour();
        EXPECT_EQ(race->stages->size(), 4);

        const AthletePtr athlete = follow(0, RaceSite::StageRace);
        follow(1, RaceSite::StageRace);
        follow(2, RaceSite::StageRace);
        // What its tracker said at its latest fix, made within the last tick.
        const auto expectCurrent = [&] {
            const double fixed = athlete->gpsState()->timeUTC();
            EXPECT_GE(fixed, clock.now() - Tick);
            const demo::Progress truth = server.site().progress(RaceSite::StageRace, athlete->imei, fixed);
            EXPECT_NEAR(athlete->location()->distance, truth.distance, 1e-3);
            EXPECT_EQ(athlete->totalTime(), Athlete::stepped(truth.totalTime));
        };
        advance(Tick);
        expectCurrent();
        const QStringList copies = filesIn(folders.storage() + "/xml");
        ASSERT_THAT(copies, testing::Not(IsEmpty()));
        const auto figures = [&] {
            return std::tuple(athlete->state, athlete->location()->distance, athlete->gpsState()->timeUTC(),
                              athlete->favorite(), race->athletes->size());
        };
        const auto seen = figures();

        // A stage's route that nothing has asked for yet: a stage of its own for each kind of portal, as the
        // route of one asked for before comes from its stored copy.
        const StagePtr other = race->stages->at(static_cast<int>(portal) + 1);
        ASSERT_NE(other.get(), race->todaysStage().get());
        EXPECT_EQ(other->course.route(), nullptr);

        raise(portal);
        const qsizetype before = log.lines().size();
        // Three trackers, the athletes document and the parameters, asked some fifty times a minute.
        advance(Minute);
        EXPECT_LE(log.lines().size() - before, 2);
        EXPECT_GE(log.count(" is an HTML page, not "), before + 1);
        advance(Minute);
        EXPECT_LE(log.lines().size() - before, 3) << log.lines().mid(before).join("\n").toStdString();
        EXPECT_EQ(
            log.lines().filter(QRegularExpression(R"(login page\? \(and [3-9]\d more since\)$)")).size(), 1);
        EXPECT_EQ(figures(), seen);
        EXPECT_EQ(filesIn(folders.storage() + "/xml"), copies);
        EXPECT_TRUE(race->athletesFailing());
        EXPECT_EQ(other->course.route(), nullptr);

        server.restoreAll();
        advance(Tick);
        expectCurrent();
        advance(Minute);
        EXPECT_FALSE(race->athletesFailing());
        EXPECT_NE(other->course.route(), nullptr) << "its stage document, asked for again";

        // A race picked from the list behind the portal: told once, then loaded once the portal lifts.
        raise(portal);
        raceErrors = 0;
        driver.loadWithTourID(RaceSite::Triathlon);
        const QStringList stored = filesIn(folders.storage());
        advance(Minute);
        EXPECT_EQ(driver.tour(), nullptr);
        EXPECT_EQ(raceErrors, 1);
        EXPECT_EQ(filesIn(folders.storage()), stored);
        server.restoreAll();
        advance(30 * Second);
        ASSERT_NE(driver.tour(), nullptr);
        EXPECT_EQ(driver.tour()->athletes->size(), 60);
        EXPECT_EQ(raceErrors, 1);
        driver.unload();
    }
}

TEST_F(LiveRaceTest, LoadsThroughAPlainProxyThatRefusesTunnels)
{
    Relay proxy(Relay::As::Proxy, server.url(), QHostAddress::LocalHost);
    const ProxyEnvironment environment(
        "http_proxy",
        QString("http://%1@127.0.0.1:%2").arg(Relay::Credentials).arg(proxy.serverPort()).toLatin1());

    EXPECT_TRUE(loadsTheTriathlon());
    EXPECT_GT(proxy.relayed, 2);
    EXPECT_EQ(proxy.refused, 0);
    EXPECT_EQ(proxy.asked, 1) << "once, to learn how it takes its credentials";
}

/// A proxy that starts asking for credentials: each request it refuses is one, not one asked again without
/// its validators, and the log says that the proxy asks.
TEST_F(LiveRaceTest, AProxyThatAsksForCredentialsCostsNoMoreRequestsThanOneThatIsGivenThem)
{
    const CategoryLog warnings("fernaquil.network");
    ASSERT_TRUE(loadsTheTriathlon());
    for (int entrant = 0; entrant < 3; ++entrant)
        follow(entrant);
    advance(Minute);
    Relay proxy(Relay::As::Proxy, server.url(), QHostAddress::LocalHost);
    const auto aMinuteThrough = [&](const QString& credentials) {
        const ProxyEnvironment environment(
            "http_proxy",
            ("http://" + credentials + "127.0.0.1:" + QString::number(proxy.serverPort())).toLatin1());
        proxy.relayed = proxy.refused = proxy.asked = 0;
        advance(Minute);
        EXPECT_EQ(proxy.refused, 0);
        return proxy.relayed + proxy.asked;
    };

    const int given = aMinuteThrough(Relay::Credentials + "@");
    const int asked = aMinuteThrough("");

    EXPECT_GT(given, 12 * 3);
    EXPECT_LE(asked, given);
    EXPECT_GE(warnings.count(QString("the proxy 127.0.0.1:%1 asks for credentials").arg(proxy.serverPort())),
              asked);
}

/// A resolver that takes seconds over each name: the race loads all the same, and its fixes come.
TEST_F(LiveRaceTest, LoadsAndFollowsWhereTheServersNameIsSlowToLookUp)
{
    const ProxyEnvironment environment;
    const SlowLookups slow(2000);
    restart();
    settings.server = settings.geoServer =
        "http://" + SlowLookups::name("races") + ":" + QString::number(server.port());
    ASSERT_TRUE(loadsTheTriathlon());
    const AthletePtr athlete = follow(0);
    advance(Tick);
    expectUpToDate(*athlete);
    EXPECT_GE(SlowLookups::begun(), 1);
}

/// Whichever address of `localhost` the client tries first, one that never answers costs it a moment.
TEST_F(LiveRaceTest, LoadsWithinSecondsWhereOneAddressOfTheNameIsDead)
{
    const ProxyEnvironment environment;
    for (const auto& [dead, alive] : {std::pair{QHostAddress::LocalHostIPv6, QHostAddress::LocalHost},
                                      {QHostAddress::LocalHost, QHostAddress::LocalHostIPv6}}) {
        restart();
        // One port, free in both families.
        std::optional<Relay> relay;
        std::optional<DeadListener> listener;
        for (int tries = 0; tries < 20 && !(listener && listener->listening()); ++tries) {
            listener.reset();
            relay.emplace(Relay::As::Server, server.url(), alive);
            listener.emplace(dead, relay->serverPort());
        }
        ASSERT_TRUE(listener->listening());
        settings.server = settings.geoServer = QString("http://localhost:%1").arg(relay->serverPort());
        QElapsedTimer took;
        took.start();
        EXPECT_TRUE(loadsTheTriathlon()) << QHostAddress(dead).toString().toStdString();
        EXPECT_LT(took.elapsed(), 5000) << QHostAddress(dead).toString().toStdString();
        EXPECT_GT(relay->relayed, 2);
    }
}

} // namespace
} // namespace fq::test
