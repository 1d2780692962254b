/*
 * Walks through the app's frame: splash screen, list of races, loading, tabs, network monitoring,
 * background life and the copying of its data. Each test launches the app, steers the server and
 * the life cycle, and moves the clock by exact amounts to hit both sides of a limit. The helpers
 * tell the screens apart by texts that must be there and others that must not, since one screen
 * can lie over another. The last test leaves the screens aside and asks the sponsor lookups
 * directly.
 */
#include "model/Sovrell.h"
#include "platform/Files.h"
#include "support/Fixture.h"
#include "support/screen/AppWorld.h"
#include "views/SponsorAnswers.h"
#include "views/TourAthletesView.h"

#include <QDir>

namespace fq::test {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

constexpr auto RacesList = "/races/tours.xml";
constexpr auto Loading = "Getting race details...";
constexpr auto Failure = "Race data not available. Check your network connection?";

class ShellTest : public Fixture<AppWorld> {
protected:
    bool showsTabs() { return shows("tabBar") && !shows("RACES"); }
    bool showsRaces() { return shows("RACES") && !shows("tabBar") && !shows("Continue"); }
    bool holdsPreloaderPicture()
    {
        // The picture is a direct child of the app, so a picture deeper in some screen doesn't
        // count.
        return std::ranges::any_of(app().childItems(),
                                   [](QQuickItem* item) { return qobject_cast<Picture*>(item); });
    }
};

TEST_F(ShellTest, LeadsFromTheSplashScreenThroughTheRacesToTheTabsAndBack)
{
    launch();
    EXPECT_TRUE(shows("Version " + Settings::version()));
    EXPECT_TRUE(lifeCycle.awake);
    advance(300);
    tap("Continue");
    // A tap on Continue doesn't act at once: 300 + 699 ms after the launch the splash screen still
    // stands, and it goes at 1000.
    advance(699);
    EXPECT_TRUE(shows("Continue"));
    advance(1);
    ASSERT_TRUE(showsRaces());
    // With no race loaded there is nothing to go back to.
    EXPECT_FALSE(shows("cancel"));

    server.stall("/races/1/xml/tour.xml");
    tap(Triathlon);
    EXPECT_TRUE(shows(Loading));
    EXPECT_FALSE(shows("Okay"));
    // While a race loads, neither the key nor a tap on another race may have an effect. The first
    // pick still has to arrive, as the name below shows.
    press(Qt::Key_Escape);
    tap(RunRace);
    server.restoreAll();
    ASSERT_TRUE(waitUntil([&] { return app().tour() != nullptr; }));
    EXPECT_EQ(app().tour()->name, Triathlon);
    EXPECT_FALSE(shows(Loading));
    EXPECT_THAT(texts(), IsSupersetOf({"Athletes", "Data", "Profile", "Map", "Extras"}));

    const TourPtr race = app().tour();
    tap("Data");
    press(Qt::Key_Escape);
    EXPECT_TRUE(showsTabs()) << "A tab's first screen has no back button";
    tap("races");
    EXPECT_TRUE(showsRaces());
    tap(Triathlon);
    EXPECT_TRUE(showsRaces()) << "The race that is loaded is not loaded again";
    tap("cancel");
    EXPECT_TRUE(shows("Select an athlete in Athletes!"));
    tap("races");
    press(Qt::Key_Back);
    EXPECT_TRUE(showsTabs());
    // Compares the objects, not the names: visiting the list must not replace the loaded race.
    EXPECT_EQ(app().tour(), race);
}

TEST_F(ShellTest, ThePreloaderPictureGoesHalfASecondAfterTheRacesAreIn)
{
    launch();
    advance(499);
    EXPECT_TRUE(holdsPreloaderPicture());
    advance(1);
    EXPECT_FALSE(holdsPreloaderPicture());
}

TEST_F(ShellTest, AsksForTheRacesEveryFiveSecondsUntilTheyCome)
{
    server.fail(RacesList);
    launch();
    EXPECT_TRUE(shows("Can't get the list of races. Trying again..."));
    dismissSplash();
    // The picture goes even though the races haven't come.
    EXPECT_FALSE(holdsPreloaderPicture());
    advance(9000);
    // One request at the launch and two repeats.
    EXPECT_EQ(server.requestCount(RacesList), 3);

    server.restoreAll();
    advance(60000);
    // Just one more request in a whole minute: success ends the repeats. The count of names below
    // shows that the failed tries left no double rows.
    EXPECT_EQ(server.requestCount(RacesList), 4);
    EXPECT_EQ(texts().count(Triathlon), 1);
    EXPECT_FALSE(shows("busyIndicator"));
}

TEST_F(ShellTest, ARaceThatFailedCanBeTappedAgain)
{
    server.fail("/races/1/xml/tour.xml");
    openRace(Triathlon);
    EXPECT_TRUE(shows(Failure));
    EXPECT_FALSE(shows(Loading));
    tap("Okay");
    tap("cancel");
    EXPECT_TRUE(showsRaces());

    // A failed race must not pass for a loaded one, because a tap on the loaded race does nothing.
    server.restoreAll();
    tap(Triathlon);
    EXPECT_TRUE(showsTabs());
}

// The race is asked for again and again behind a network's login page, and comes once the page lets it
// through.
TEST_F(ShellTest, ARaceBehindALoginPortalIsToldOfOnceAndShowsWhenItComes)
{
    const auto raise = [&] {
        // The portal answers each of the race's addresses with a web page, so the trouble shows in
        // the content and not as a failed request.
        server.answer("/races/1/*", "<!DOCTYPE html><html><body>Guest Wi-Fi</body></html>", "text/html");
    };
    raise();
    openRace(Triathlon);
    advance(10000);
    EXPECT_EQ(texts().count(Failure), 1);
    EXPECT_FALSE(shows(Loading));
    tap("Okay");
    advance(60000);
    EXPECT_FALSE(shows(Failure)) << "not again at each try";
    server.restoreAll();
    // Long enough for the next try to come round, with no tap needed.
    advance(30000);
    EXPECT_TRUE(showsTabs());

    // Left open, the alert goes when the race comes.
    tap("races");
    raise();
    tap(Triathlon);
    advance(60000);
    EXPECT_TRUE(shows(Failure));
    server.restoreAll();
    advance(30000);
    EXPECT_TRUE(showsTabs());
    EXPECT_FALSE(shows(Failure));
}

TEST_F(ShellTest, SwitchingRacesResetsTheTabsAndLeavesOneMonitor)
{
    openRace(Triathlon);
    // Weak pointers don't keep their objects alive, so they expire only when the app has let go of
    // the old race everywhere. The athlete is made a favorite to include what holds on to
    // favorites.
    const std::weak_ptr<Tour> first = app().tour();
    const std::weak_ptr<Athlete> athlete = entrant(2);
    entrant(2)->setFavorite(true);
    tap("Data");
    // Puts a second screen on the tab, so that the reset to one is visible.
    app().dataView->pushView(classOf<BaseView>());
    tap("Athletes");

    // Goes to another race and back. Triathlon is then a new object, and the first one has to be
    // gone although the same race is showing.
    for (const QString& race : {RunRace, Triathlon}) {
        tap("races");
        tap(race);
        EXPECT_EQ(app().tour()->name, race);
    }

    EXPECT_EQ(app().dataView->length(), 1);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(athlete.expired());
    server.clearRequests();
    advance(60000);
    // Two requests in 60 seconds are the work of one monitor. One left over from an earlier race
    // would add its own.
    EXPECT_EQ(server.requestCount("/crossdomain.xml"), 2);
    EXPECT_EQ(server.requestCount("/races/2/*"), 0);
}

TEST_F(ShellTest, PollsAtOnceWhenTheNetworkComesBack)
{
    openRace(Triathlon);
    server.fail("/*");
    // The change of network is what triggers the first check. While checks fail they come more
    // often than in normal running: four within these 10 seconds.
    lifeCycle.dispatchEvent(LifeCycle::NetworkChange);
    advance(10000);
    EXPECT_FALSE(Sovrell::instance().networkConnected());
    EXPECT_EQ(server.requestCount("/crossdomain.xml"), 4);

    server.restoreAll();
    server.clearRequests();
    advance(5000);
    EXPECT_TRUE(Sovrell::instance().networkConnected());
    // The live data is asked for as soon as the connection is found again.
    EXPECT_EQ(server.requestCount("/races/1/xml/live/athletes.xml"), 1);
}

TEST_F(ShellTest, LoadsTheRaceOfAConfigurationDocumentInPlaceOfAPick)
{
    server.answer("/no-race.xml", "<config><TOUR_ID>1</TOUR_ID><TOUR_URL></TOUR_URL></config>");
    // The first document doesn't exist on the server, and the second names a race but gives an
    // empty address for it. Both have to end in the same alert.
    for (const char* config : {"/missing.xml", "/no-race.xml"}) {
        launch(server.url() + config);
        dismissSplash();
        EXPECT_TRUE(shows(Failure)) << config;
        EXPECT_FALSE(shows(Loading)) << config;
    }

    launch(server.url() + "/config.xml");
    EXPECT_EQ(app().tour(), nullptr);
    dismissSplash();
    EXPECT_TRUE(showsTabs());
    tap("races");
    // The race from the document counts as loaded, so the list can be left without a pick.
    tap("cancel");
    EXPECT_TRUE(showsTabs());
}

TEST_F(ShellTest, ReportsTheLaunchOfARace)
{
    server.answer("/config.xml",
                  "<config><TOUR_ID>1</TOUR_ID><ANALYTICS_ACCOUNT>7</ANALYTICS_ACCOUNT><ANALYTICS_SERVER>"
                      + server.url().toUtf8() + "/stats/</ANALYTICS_SERVER></config>");
    launch(server.url() + "/config.xml");
    dismissSplash();
    tap("races");

    QStringList names;
    for (const auto& request : server.requests()) {
        if (request.path == "/stats/matomo.php")
            names << request.query.section("action_name=", 1).section('&', 0, 0).replace("%3A", ":");
    }
    EXPECT_THAT(names, ElementsAre("Android:launch", "Android:ToursView"));
}

TEST_F(ShellTest, ExitsAfterFiveUnbrokenMinutesInTheBackground)
{
    launch();
    lifeCycle.dispatchEvent(LifeCycle::Deactivate);
    EXPECT_EQ(lifeCycle.frameRate(), 1);
    // One second short of the five minutes. The return to the foreground has to cancel the
    // countdown, or the app would exit during the next wait.
    advance(299000);
    lifeCycle.dispatchEvent(LifeCycle::Activate);
    EXPECT_EQ(lifeCycle.frameRate(), 60);

    lifeCycle.dispatchEvent(LifeCycle::Deactivate);
    advance(299999);
    // A second Deactivate must not start the time again: 299999 + 1 ms are counted from the first.
    lifeCycle.dispatchEvent(LifeCycle::Deactivate);
    EXPECT_FALSE(lifeCycle.exited);
    advance(1);
    EXPECT_TRUE(lifeCycle.exited);
}

TEST_F(ShellTest, CopiesItsDataOncePerVersionAndAgainAfterAFailedCopy)
{
    const Folders own(scratch.filePath("install"), folders.storage());
    const QString page = own.storage() + "/extras/about.html";
    const QString marker = own.storage() + '/' + Settings::version() + ".txt";
    QDir().mkpath(own.install() + "/extras");
    // A link to a file that doesn't exist: it is found in the folder but can't be read, which
    // makes the copy fail.
    QFile::link(own.install() + "/nowhere", own.install() + "/extras/about.html");
    launch();
    // The marker is written only after a complete copy. Without it the next launch tries again.
    EXPECT_EQ(Files::read(marker), std::nullopt);

    // The link has to go first, so that the write below makes a real file in its place.
    QFile::remove(own.install() + "/extras/about.html");
    Files::write(own.install() + "/extras/about.html", "first");
    launch();
    EXPECT_EQ(Files::read(marker), "dumped");

    Files::write(own.install() + "/extras/about.html", "second");
    launch();
    // The marker for this version is there, so the changed file in the install folder is not
    // copied.
    EXPECT_EQ(Files::read(page), "first");
}

TEST_F(ShellTest, StartsWithoutAUsableStorageFolderAndSaysThatATickCannotBeKeptBeyondTheRun)
{
    QDir(folders.storage()).removeRecursively();
    // With a file where the folder should be, nothing can be created beneath it, so whatever the
    // app tries to store fails.
    Files::write(folders.storage(), "a file in the folder's place");
    openRace(Triathlon);
    const AthletePtr athlete = app().tour()->athletes->at(0);
    tap(athlete->fullName());
    EXPECT_TRUE(shows(TourAthletesView::NotStored));
    tap("Okay");
    tap("Data");
    // The tick still holds for this run, and the other tabs see it.
    EXPECT_FALSE(shows("Select an athlete in Athletes!"));
    // Looks for the item first, so that a missing one fails the check instead of being read
    // through a null pointer.
    EXPECT_TRUE(find("athleteName")
                && find("athleteName")->property("text") == athlete->fullName().trimmed());
}

TEST_F(ShellTest, AnswersTheSponsorLookupsFromTheLoadedRace)
{
    using namespace SponsorHelper;
    launch();
    // Without a race the lookups give empty texts, apart from jersey titles, which have a default.
    EXPECT_EQ(stringForRaceTitle(), "");
    EXPECT_EQ(titleForJersey(GCLeader), "General Classification");
    EXPECT_EQ(sponsorImageForStage(0, true), "");

    const TourPtr race = loadRace(demo::RaceSite::StageRace);
    race->leaderJerseyTitle = "Golden Jersey";
    // The stage at index 1 loses its sponsor and the one at index 2 gets one, so the checks below
    // know which must have a picture.
    race->stages->at(1)->sponsorName.clear();
    race->stages->at(2)->sponsorName = "Acme";
    const QString folder = server.url() + "/races/3/xml/../images/sponsors/";
    EXPECT_EQ(stringForRaceTitle(), StageRace);
    EXPECT_EQ(titleForJersey(GCLeader), "Golden Jersey");
    EXPECT_EQ(titleForJersey(TeamLeader), "Team Competition");
    EXPECT_EQ(titleForJersey("sprint"), "");
    // The index counts from 0 and the file name from 1, so index 2 asks for stage 3. The flag
    // changes only the letters before "@2x".
    EXPECT_EQ(sponsorImageForStage(2, false), folder + "sponsor_stage_3_100x30_wbg@2x.png");
    EXPECT_EQ(sponsorImageForStage(2, true), folder + "sponsor_stage_3_100x30_bbg@2x.png");
    // One below the first stage, the stage without a sponsor, and one past the last.
    for (const int index : {-1, 1, race->stages->size()})
        EXPECT_EQ(sponsorImageForStage(index, true), "") << index;
    EXPECT_EQ(imageForTeamJersey("ABC"), placeholder_jersey);
    EXPECT_EQ(imageForTeamJersey("team_jersey"), imageForJersey(TeamLeader));

    // A screen may call its page what it likes: the answers are asked in lower case.
    struct Recording : SponsorAnswers {
        QString sponsorImageForPage(const QString& page, bool /*onBlack*/) const override { return page; }
    } recording;
    // Keeps the app's own answers, to be put back at the end: the delegate outlives this test,
    // while recording is local to it.
    const ISponsorHelper* const shell = std::exchange(delegate, &recording);
    EXPECT_EQ(sponsorImageForPage("Map", false), "map");
    delegate = shell;
}

} // namespace
} // namespace fq::test
