#include "model/RaceFixture.h"
#include "support/served/ServedWorld.h"

namespace fq::test {
namespace {

using demo::RaceSite;

constexpr qint64 Tick = 5 * Second;

struct CrowdedWorld : ServedWorld {
    CrowdedWorld() : ServedWorld({.athletes = 60, .routePoints = 600}) {}
};

/// The model over real HTTP, against the race server.
class LiveRaceTest : public Fixture<CrowdedWorld> {
protected:
    AthletePtr follow(int entrant)
    {
        auto athlete =
            driver.tour()->getAthleteByBib(server.site().entrants(RaceSite::Triathlon).at(entrant).imei);
        athlete->setFavorite(true);
        return athlete;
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

} // namespace
} // namespace fq::test
