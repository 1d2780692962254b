/*
 * Runs the load driver through whole sessions against served documents and a clock moved by hand,
 * from the list of races to unloading. A typical test serves files, starts a load, moves the
 * clock, then compares the recorded events and the fetch counts. The driver is one shared
 * instance, so a second load in a test starts from the state the first one left. events.take()
 * also empties the record, so some tests call it just to drop earlier events.
 */
#include "model/Clients.h"
#include "model/RaceFixture.h"
#include "platform/Files.h"

namespace fq::test {
namespace {

const QString Parameters = "params/params.xml";

class SovrellTest : public RaceFixture {
protected:
    SovrellTest()
    {
        events.watch(driver(), Sovrell::ToursLoaded, Sovrell::ConfigLoaded, Sovrell::ConfigError,
                     Sovrell::GeoLoaded, Sovrell::TourWillUnload, Sovrell::TourUnloaded, Sovrell::TourError,
                     Sovrell::TourLoaded, Sovrell::ParamsChanged);
    }

    void serveParameters(const std::vector<std::pair<QString, QString>>& entries)
    {
        QString xml;
        for (const auto& [key, value] : entries)
            xml += QString("<keyvalue key='%1'>%2</keyvalue>").arg(key, value);
        serve(Parameters, tag("keyvalues", xml));
    }

    /// Which stages have been moved to the present.
    auto forced() const
    {
        return each(*race()->stages, [&](const Stagey& day) { return day.startTime() == clock.now(); });
    }
};

TEST_F(SovrellTest, ListsThePublicRacesNewestFirstByText)
{
    const auto entry = [](const char* id, const char* name, double start, const QString& more = {}) {
        return tag("tour", tag("id", id) + tag("name", name) + tag("startTime", start) + more);
    };
    // A race is listed when its status is absent or exactly "public". "Public" and an empty status
    // keep it out, and so do an id that is no number, an empty name or a zero start.
    const QString list =
        entry("1", "Old", 14e11) + entry("2", "New", 16e11, tag("type", "run") + tag("timezone", -300))
        + entry("3", "Ancient", 9e11, tag("status", "public"))
        + entry("4", "Private", 1, tag("status", "Public")) + entry("5", "Blank", 1, tag("status"))
        + entry("abc", "Bad id", 1) + entry("6", "", 1) + entry("7", "No start", 0);
    http.serve(Server + "/races/tours.xml", tag("tours", list).toUtf8());
    driver().load();
    settle();
    const auto& tours = *driver().tours;
    // Start times are ordered as text, largest first: "9..." comes before "16...", which comes
    // before "14...", so the oldest race leads the list.
    EXPECT_THAT(each(tours, &Tour::name), ElementsAre("Ancient", "New", "Old"));
    EXPECT_THAT(each(tours, &Tour::type), ElementsAre("triathlon", "run", "triathlon"));
    EXPECT_THAT(each(tours, &Tour::timezone), ElementsAre(0, -300, 0));
    EXPECT_EQ(tours.at(1)->date.toMSecsSinceEpoch(), 16e11);
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_ToursLoaded"));

    driver().load();
    driver().unload();
    settle();
    // The second load appends the same three races, and unload() neither empties the list nor
    // stops one that is on its way.
    EXPECT_THAT(each(tours, &Tour::tour_id), ElementsAre(3, 3, 2, 2, 1, 1));
}

TEST_F(SovrellTest, OnlyTheLoaderTellsOfARacesListThatFailed)
{
    events.watch(driver().load(), ToursLoader::Error);
    advance(Hour);
    EXPECT_THAT(events.take(), ElementsAre("ToursLoader_Error"));
    EXPECT_EQ(http.requests.size(), 1);

    // Taken for an empty list, it would never be asked for again.
    http.serve(Server + "/races/tours.xml", LoginPage);
    events.watch(driver().load(), ToursLoader::Error);
    settle();
    EXPECT_THAT(events.take(), ElementsAre("ToursLoader_Error"));
}

// Read as a document without entries, it would empty the parameters, and the same alert would show again.
TEST_F(SovrellTest, APageInPlaceOfTheParametersChangesNothing)
{
    serveParameters({{"alert_android", "Rain"}});
    loadRace();
    EXPECT_THAT(events.take(),
                ElementsAre("Sovrell_ConfigLoaded", "Sovrell_TourLoaded", "Sovrell_ParamsChanged"));
    serve(Parameters, LoginPage);
    advance(10 * Minute);
    EXPECT_THAT(events.take(), IsEmpty());
    EXPECT_EQ(driver().getParamStringForKeyWithDefault(Sovrell::AlertKey, "none"), "Rain");
}

TEST_F(SovrellTest, AnnouncesEachStepOfLoadingAndSwitching)
{
    serveRace(stageXml(1));
    serveParameters({{"alert_android", "Rain"}});
    // This call only starts the work, so the race is still null until settle(). No configuration
    // document is served here, yet ConfigLoaded is announced all the same.
    driver().loadWithTourID(7);
    EXPECT_EQ(race(), nullptr);
    settle();
    EXPECT_THAT(events.take(),
                ElementsAre("Sovrell_ConfigLoaded", "Sovrell_TourLoaded", "Sovrell_ParamsChanged"));
    EXPECT_EQ(driver().getParamStringForKeyWithDefault(Sovrell::AlertKey, "none"), "Rain");

    // The old race's parameters are dropped within the call itself, before anything of race 8
    // arrives. No file of race 8 is served, so its load ends in an error and leaves no timer
    // running.
    driver().loadWithTourID(8);
    EXPECT_EQ(driver().getParamStringForKeyWithDefault(Sovrell::AlertKey, "none"), "none");
    settle();
    EXPECT_THAT(events.take(),
                ElementsAre("Sovrell_TourWillUnload", "Sovrell_ParamsChanged", "Sovrell_TouUnloaded",
                            "Sovrell_ConfigLoaded", "Sovrell_TourError"));
    EXPECT_EQ(race(), nullptr);
    EXPECT_EQ(clock.runningTimers(), 0);

    driver().loadConfig(url("missing.xml"));
    settle();
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_ConfigError"));
}

// Without its configuration the app has no race at all, and a network's login page may stand in its way.
TEST_F(SovrellTest, AConfigurationIsAskedForUntilItComesAndItsFailureIsToldOnce)
{
    serveRace(stageXml(1));
    http.serve(url("config.xml"), LoginPage);
    driver().loadConfig(url("config.xml"));
    advance(Minute);
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_ConfigError"));
    EXPECT_EQ(race(), nullptr);
    EXPECT_GE(fetches("config.xml"), 5);

    serve("config.xml", tag("config", tag("TOUR_ID", 7)));
    advance(Minute);
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_ConfigLoaded", "Sovrell_TourLoaded"));
    const int asked = fetches("config.xml");
    advance(Hour);
    EXPECT_EQ(fetches("config.xml"), asked);
}

// A real failure ends the load; a network's login page in place of the race or its teams does not, or the
// race would never come once the network lets the phone through.
TEST_F(SovrellTest, ARaceBehindALoginPageIsAskedForUntilItComesAndItsFailureIsToldOnce)
{
    const QString withTeams = tag("TEAMS_URL", "teams.xml");
    for (const QString file : {"tour.xml", "teams.xml"}) {
        SCOPED_TRACE(file.toStdString());
        serveRace(stageXml(1));
        serve("teams.xml", "<teams/>");
        http.serve(url(file), LoginPage);
        load(withTeams);
        advance(Minute);
        EXPECT_THAT(events.take(), ElementsAre("Sovrell_ConfigLoaded", "Sovrell_TourError"));
        EXPECT_EQ(race(), nullptr);
        // Counted from one minute after the load, so these tries fall about 78 s and 99 s into it.
        // Their gap of 21 s lies between the first wait of 5 s and the longest of 30 s, which is
        // why the 30 s below are enough for one more try.
        EXPECT_THAT(fetchTimes(file, 60), ElementsAre(18, 39)) << "backing off from 5 s to 30 s";

        file == "tour.xml" ? serveRace(stageXml(1)) : serve("teams.xml", "<teams/>");
        advance(30 * Second);
        EXPECT_THAT(events.take(), ElementsAre("Sovrell_TourLoaded"));
        const int asked = fetches(file);
        advance(Hour);
        EXPECT_EQ(fetches(file), asked);
        driver().unload();
        events.take();
    }

    http.remove(url("tour.xml"));
    const int asked = fetches("tour.xml");
    load();
    advance(Hour);
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_ConfigLoaded", "Sovrell_TourError"));
    EXPECT_EQ(fetches("tour.xml"), asked + 1) << "a missing race is asked for once";
}

TEST_F(SovrellTest, ARaceWithoutAnAddressFailsAndAsksForNothing)
{
    load(tag("TOUR_URL"));
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_ConfigLoaded", "Sovrell_TourError"));
    EXPECT_EQ(http.requests.size(), 1) << "The configuration only";
    EXPECT_EQ(race(), nullptr);
}

TEST_F(SovrellTest, ASecondPickReplacesARaceThatIsStillLoading)
{
    serveRace({});
    http.serve(Server + "/races/8/xml/tour.xml", "<tour><id>8</id></tour>");
    driver().loadWithTourID(8);
    driver().loadWithTourID(7);
    settle();
    EXPECT_THAT(events.take(),
                ElementsAre("Sovrell_ConfigLoaded", "Sovrell_ConfigLoaded", "Sovrell_TourLoaded"));
    EXPECT_EQ(race()->tour_id, 7);
    EXPECT_EQ(race()->todaysStage(), nullptr);
    EXPECT_EQ(fetches("live/athletes.xml"), 1);
}

TEST_F(SovrellTest, ForcesTheFirstStageThatTheSettingsOrEarlyParametersName)
{
    const QString stages = stageXml(1) + stageXml(2) + stageXml(3);
    // stageID 11 names the first stage, as ids are the number plus 10. The first load is not in
    // debug mode, so the parameters arrive after the race and move nothing.
    serveParameters({{"stageID", "11"}});
    loadRace(stages);
    EXPECT_THAT(forced(), ElementsAre(false, false, false));
    // Id 13 names the third stage and index 1 the second: the id wins. Today's stage stays the
    // first all the same.
    loadRace(stages, tag("STAGE_ID", 13) + tag("STAGE_INDEX", 1));
    EXPECT_THAT(forced(), ElementsAre(false, false, true));
    EXPECT_EQ(race()->todaysStage(), stage(0));
    // Debug mode brings the parameters in before the race, yet index 1 from the settings still
    // goes ahead of their stageID.
    loadRace(stages, tag("DEBUG", "true") + tag("STAGE_INDEX", 1));
    EXPECT_THAT(forced(), ElementsAre(false, true, false));
    // Index 3 lies past the three stages, 0 to 2, so the choice falls through to stageID 11, the
    // first stage.
    loadRace(stages, tag("DEBUG", "false") + tag("STAGE_INDEX", 3));
    EXPECT_THAT(forced(), ElementsAre(true, false, false));
    // Neither setting is given here. The two added stages have no id, and the first of them, at
    // index 3, is the one moved.
    loadRace(stages + tag("stage") + tag("stage"));
    EXPECT_THAT(forced(), ElementsAre(false, false, false, true, false));
}

TEST_F(SovrellTest, InDebugModeTheRaceWaitsThreeSecondsForTheParameters)
{
    http.hold(url(Parameters));
    loadRace(stageXml(1), tag("DEBUG", "true"));
    // The parameters never answer, so the race is asked for once, when the three seconds are up.
    // The four parameter fetches are the one at the start and those at 60, 120 and 180 s: an open
    // request does not hold back the next poll.
    EXPECT_THAT(fetchTimes("tour.xml", 200), ElementsAre(3));
    EXPECT_NE(race(), nullptr);
    EXPECT_EQ(fetches(Parameters), 4);
}

TEST_F(SovrellTest, PollsTheParametersAndAppliesFinishTimes)
{
    const double finish = clock.now();
    // Keys begin with the stage's index, counted from 0. The 5, far earlier than the stage's
    // start, and "soon", which is no number, both leave the finish time at 0.
    serveParameters({{"0_finishTime", "5"},
                     {"1_finishTime", Numbers::toText(finish)},
                     {"2_finishTime", "soon"},
                     {"empty", ""}});
    loadRace(stageXml(1) + stageXml(2) + stageXml(3));
    EXPECT_THAT(each(*race()->stages, &Stagey::finishTime), ElementsAre(0, finish, 0));
    EXPECT_EQ(driver().getParamStringForKeyWithDefault("empty", "x"), "");
    EXPECT_EQ(driver().getParamStringForKeyWithDefault("empty", "x", true), "x");
    events.take();

    advance(Minute);
    http.remove(url(Parameters));
    // Failed polls keep the one-minute rhythm, raise no event and leave the last values readable:
    // the raw 5 is still there, though no stage took it.
    EXPECT_THAT(fetchTimes(Parameters, 180), ElementsAre(60, 120, 180));
    EXPECT_THAT(events.take(), IsEmpty());
    EXPECT_EQ(driver().getParamNumberForKeyWithDefault("0_finishTime", 1), 5);

    // A proper document without entries does replace the parameters, but a finish time already
    // given to a stage stays.
    serveParameters({});
    advance(Minute);
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_ParamsChanged"));
    EXPECT_EQ(stage(1)->finishTime(), finish);

    // Parameters that come before the race apply to it as it loads.
    serveParameters({{"1_finishTime", Numbers::toText(finish)}});
    loadRace(stageXml(1) + stageXml(2), tag("DEBUG", "true"));
    EXPECT_EQ(stage(1)->finishTime(), finish);
}

TEST_F(SovrellTest, ChecksTheCountryBesideTheRace)
{
    const auto checking = [](const char* allowed) {
        return tag("GEO_URL", url("geo")) + tag("GEO_ALLOWED_COUNTRIES", allowed);
    };
    loadRace(stageXml(1), checking("CA"));
    EXPECT_NE(race(), nullptr);
    // The check is retried every two seconds while the race is already there. The next try is due
    // at 6 s, one second after this window of five, hence the 1 below; once answered, it stops.
    EXPECT_THAT(fetchTimes("geo", 5), ElementsAre(2, 4));
    events.take();
    serve("geo", "<geo/>");
    EXPECT_THAT(fetchTimes("geo", 10), ElementsAre(1));
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_GeoLoaded"));
    EXPECT_FALSE(driver().geoOkay);

    // Case and spaces count: "ca" fails against CA, and so does CA against an entry with a space
    // before it. USA passes where US is listed, and an empty list accepts FR.
    const struct {
        const char *allowed, *code;
        bool okay;
    } cases[] = {{"US,CA", "CA", true},  {"US,CA", "FR", false},  {"US,CA", "USA", true},
                 {"US,CA", "ca", false}, {"US, CA", "CA", false}, {"", "FR", true}};
    for (const auto& [allowed, code, okay] : cases) {
        serve("geo", tag("geo", tag("countryCode", code)));
        load(checking(allowed));
        EXPECT_EQ(driver().geoOkay, okay) << allowed << ' ' << code;
    }
}

TEST_F(SovrellTest, SendsEveryWaitingPollWhenTheNetworkReturns)
{
    loadRace(stageXml(1), tag("GEO_ALLOWED_COUNTRIES", "US"));
    race()->tweets();
    race()->standings();
    stage()->videos();
    stage()->photos();
    stage()->results();
    settle();
    http.requests.clear();

    // Only the change from disconnected to connected sends the polls; the first two calls send
    // nothing.
    driver().setNetworkConnected(true);
    driver().setNetworkConnected(false);
    EXPECT_THAT(http.requests, IsEmpty());
    driver().setNetworkConnected(true);
    using testing::Truly;
    const auto file = [](const char* name) {
        return Truly([=](const QString& sent) { return sent.contains(name); });
    };
    EXPECT_THAT(http.requests, ElementsAre(file("standings.xml"), file("results.xml"), file("plays.xml"),
                                           file("photos.xml"), file("videos.xml"), file("athletes.xml"),
                                           file("tweets.xml"), file("params.xml")));
}

TEST_F(SovrellTest, AReturningNetworkIsAskedAheadOfAStoredCopy)
{
    const QString file = "results/stage1results.xml";
    const auto publish = [&](int version) {
        serve("versions.xml",
              QString("<keyvalues><keyvalue key='%1'>%2</keyvalue></keyvalues>").arg(file).arg(version));
        serve(file, QString("<results timestamp='%1'/>").arg(version));
    };
    publish(1);
    loadRace(stageXml(1), tag("USE_VERSIONS_MANAGER", "true"));
    const Results& results = stage()->results();
    settle();

    driver().setNetworkConnected(false);
    publish(2);
    // The server already has version 2, but as long as the driver is told that it is offline, the
    // results stay at version 1. The return of the network alone brings the new file.
    advance(6 * Minute);
    EXPECT_EQ(results.timestamp, 1);
    driver().setNetworkConnected(true);
    settle();
    EXPECT_EQ(results.timestamp, 2);
}

TEST_F(SovrellTest, ARaceFileNamedAfterTheFavouritesLeavesThemAlone)
{
    makeAthlete("Ann")->setFavorite(true);
    const QString favourites = folders.storage() + "/stores/PelomaraFavorites.json";
    const auto stored = Files::read(favourites);
    const QString attack = "stores/PelomaraFavorites.json";
    serve("versions.xml", QString("<v><keyvalue key='%1'>1</keyvalue></v>").arg(attack));
    serve(attack, tag("tour", tag("id", 7) + tag("stages", stageXml(1))));

    // With LOCAL_ROOT at "./", the race file's name leads to the place of the favourites below the
    // storage folder. A copy of the race kept there would overwrite them, so both the file's bytes
    // and the mark after a restart are compared.
    load(tag("USE_VERSIONS_MANAGER", "true") + tag("LOCAL_ROOT", "./") + tag("TOUR_URL", attack));

    EXPECT_NE(race(), nullptr) << "The race comes from the server instead";
    EXPECT_EQ(Files::read(favourites), stored);
    restart();
    EXPECT_TRUE(makeAthlete("Ann")->favorite());
}

TEST_F(SovrellTest, UnloadingStopsTheVersionsManagerToo)
{
    // With the versions manager in use, the race waits for the versions document. Holding that one
    // stops the load at its first step, with a request open for unload() to close.
    http.hold(url("versions.xml"));
    loadRace(stageXml(1), tag("USE_VERSIONS_MANAGER", "true"));
    EXPECT_EQ(fetches("tour.xml"), 0);
    driver().unload();
    EXPECT_EQ(http.openRequests(), 0);
    EXPECT_EQ(clock.runningTimers(), 0);
}

TEST_F(SovrellTest, AnyListenerMayUnloadTheRace)
{
    serve("live/athletes.xml", "<riders><rider><imei>1</imei><name>Ann</name></rider></riders>");
    serve("live/1.xml", "<riders><rider><imei>1</imei><timeUTC>1</timeUTC></rider></riders>");
    serve("plays/stage1plays.xml", "<plays><play><id>1</id></play></plays>");
    serve("results/standings.xml",
          "<results number='1'><overall><standings><rider bib='1'/></standings></overall></results>");
    serveParameters({{"0_finishTime", "1e15"}});
    makeAthlete("Ann")->setFavorite(true);
    serveRace(stageXml(1, tag("type", "run") + tag("course", routeXml("run", 0, 1))));

    const auto unload = [] { driver().unload(); };
    const std::function<Subscription()> listeners[] = {
        [&] { return stage()->addEventListener(Stagey::PlaysLoaded, unload); },
        [&] { return stage()->addEventListener(Stagey::StatsUpdated, unload); },
        [&] { return stage()->addEventListener(Stagey::AthleteAdded, unload); },
        [&] { return stage()->addEventListener(Stagey::AthleteGpsLoaded, unload); },
        [&] { return race()->addEventListener(Tour::AthletesLoaded, unload); },
        [&] { return race()->addEventListener(Tour::StandingsLoaded, unload); },
        [&] { return race()->addEventListener(Tour::AthletesTimeUpdated, unload); },
        [&] {
            // at(0) needs an athlete before the athletes file has come, so one is added by hand.
            race()->athletes->append(makeAthlete("Bo"));
            return race()->athletes->at(0)->addEventListener(Athlete::TimeUpdated, unload);
        },
        [&] {
            unload();
            return Subscription();
        },
    };
    for (const auto& listen : listeners) {
        SCOPED_TRACE(&listen - listeners);
        // Kept outside the callback: the race can be listened to only from TourLoaded on, and the
        // subscription has to last beyond that callback.
        Subscription listener;
        const auto loaded = driver().addEventListener(Sovrell::TourLoaded, [&] {
            race()->standings();
            listener = listen();
        });
        load();
        advance(Minute);
        // This also proves that the event came: without it nothing would have unloaded the race.
        EXPECT_EQ(race(), nullptr);
        EXPECT_EQ(clock.runningTimers(), 0);
    }
}

struct Client : ITourClient, ITodaysStageClient {
    void setTour(const TourPtr& tour) override { tours.push_back(tour); }
    void setStagey(const StagePtr& stage) override { stages.push_back(stage); }

    // The lists come before the subscriptions because members are initialised in this order and
    // useTour() calls setTour() at once, during construction.
    std::vector<TourPtr> tours;
    std::vector<StagePtr> stages;
    Subscriptions forTour = ITourClientUtils::useTour(*this);
    Subscriptions forStage = ITodaysStageClientUtils::useTodaysStage(*this);
};

TEST_F(SovrellTest, HandsClientsEachRaceAndStageUntilTheyLetGo)
{
    Client early;
    loadRace(stageXml(1) + stageXml(2));
    const TourPtr first = race();
    const auto days = first->stages->items();
    Client late;
    late.forTour.clear();
    late.forStage.clear();

    first->setTodaysStage(days[1]);
    load();
    // The old race, kept alive by this pointer, changes its stage after it was replaced; no client
    // may hear of it.
    first->setTodaysStage(days[0]);
    // With no race yet, a tour client is told null at once, while a stage client hears nothing
    // until there is a stage. Replacing the race gives both a null before the new one.
    EXPECT_THAT(early.tours, ElementsAre(nullptr, first, nullptr, race()));
    EXPECT_THAT(early.stages, ElementsAre(days[0], days[1], nullptr, stage()));
    EXPECT_THAT(late.tours, ElementsAre(first));
    EXPECT_THAT(late.stages, ElementsAre(days[0]));
}

} // namespace
} // namespace fq::test
