/*
 * Drives the stage map view as a user would, through its menu, buttons, taps, drags and pinches,
 * against a test server, a fake clock and a fake geolocation. Tests open the view, mostly with a
 * race loaded, and then check what is drawn and where places fall on screen. Most of the rules
 * concern who controls the map's centre: the course, a followed athlete, the first position fix or
 * the user's fingers. Others cover the loading of routes, drawing while hidden, and messages about
 * tiles and positions.
 */
#include "model/Sovrell.h"
#include "platform/Files.h"
#include "platform/device/DeviceGeolocation.h"
#include "support/Fixture.h"
#include "support/screen/MapSupport.h"
#include "views/TodaysStageMapView.h"

namespace fq::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

const QString GpsAlert = "Your phone's GPS feature seems to be disabled.";

class StageMapViewTest : public Fixture<ScreenWorld> {
protected:
    StageMapViewTest() { settings.streetTiles.urlTemplate.clear(); }

    void open() { view = &show<TodaysStageMapView>(); }

    /// The triathlon, with one athlete tracked, who is on the bike.
    AthletePtr openWithCyclist()
    {
        open();
        loadRace(1);
        // Being a favourite is what gets an athlete tracked; the others in the race get no pin to
        // follow.
        entrant(2)->setFavorite(true);
        advance(1);
        return entrant(2);
    }

    void choose(const QString& entry)
    {
        tap("Map options");
        tap(entry);
    }

    // Relies on the menu's texts coming after those already on screen: it counts these first and
    // takes the rest. Cancel is among the entries returned, and closes the menu again.
    QStringList menu()
    {
        const qsizetype others = texts().size();
        tap("Map options");
        QStringList entries = texts().mid(others);
        tap("Cancel");
        return entries;
    }

    OpenStreetMap& map() { return *view->mapBase; }
    QPointF pixelOf(const GpsPoint& place) { return map().locationToScreenXY(place); }
    // Made from the map's size at the time of the call, so it has to be asked for again after a
    // resize.
    auto isCentral() { return IsWithin(0.01, map().boundingRect().center()); }

    // Checks that the course is centred and as large as a whole zoom level allows. One level
    // deeper doubles the size, so a share of 0.5 or less of the space within the margins would
    // mean that the next level fits too.
    void expectCourseFitted()
    {
        const GpsBounds& box = *view->stagey()->course.bounds;
        const QRectF course(pixelOf(GpsPoint(box.minLongitude, box.maxLatitude)),
                            pixelOf(GpsPoint(box.maxLongitude, box.minLatitude)));
        EXPECT_THAT(course.center(), isCentral());
        const double share =
            std::max(course.width() / (map().width() - 40), course.height() / (map().height() - 40));
        EXPECT_THAT(share, testing::AllOf(testing::Gt(0.5), testing::Le(1)));
    }

    /// The colours of the lines that show.
    QStringList lines()
    {
        // Lets routes that are still loading arrive, so a test that wants the state before that
        // has to look at the overlay itself.
        settle();
        QStringList colors;
        for (const auto* line :
             {view->routeOverlay, view->swimOverlay, view->bikeOverlay, view->runOverlay}) {
            if (line->isVisible() && !line->sprite().lines().empty())
                colors.append(line->sprite().lines().front().color.name());
        }
        return colors;
    }

    StageMapView* view = nullptr;
};

TEST_F(StageMapViewTest, ShowsTodaysStageOfEachRaceAndNothingWithoutOne)
{
    open();
    EXPECT_THAT(texts(), testing::IsSupersetOf({"FERNAQUIL", "races", "© OpenStreetMap contributors"}));
    EXPECT_THAT(menu(), ElementsAre("Show Entire Course", "Show My Location", "Show Satellite", "Cancel"));

    loadRace(1);
    EXPECT_THAT(lines(), ElementsAre("#fe8a15", "#fe6015", "#fe8a15"));
    expectCourseFitted();

    // This route comes after its stage.
    Sovrell::instance().loadConfig(server.url() + "/config-stagerace.xml");
    EXPECT_THAT(lines(), ElementsAre("#fe8a15"));
    EXPECT_EQ(std::ssize(view->markersOverlay->markers()), view->stagey()->course.markers->size());
    expectCourseFitted();

    Sovrell::instance().unload();
    // Unloading has to clear the lines and markers of the last stage, not just stop updating them.
    EXPECT_THAT(lines(), ElementsAre());
    EXPECT_THAT(view->markersOverlay->markers(), ElementsAre());
}

TEST_F(StageMapViewTest, HoldsTheRouteOfAPushedStageUntilItIsPoppedAndAsksForADroppedOneAgain)
{
    Sovrell::instance().loadConfig(server.url() + "/config-stagerace.xml");
    show<BaseView>();
    const StagePtr stage = Sovrell::instance().tour()->stages->at(1);
    navigator().pushView(classOf<StageMapView>(), stage);
    view = static_cast<StageMapView*>(navigator().activeView());
    // Setting the same stage again must not acquire its route twice, or one release on leaving
    // would not be enough.
    view->setStagey(stage);
    EXPECT_THAT(lines(), ElementsAre("#fe8a15"));
    EXPECT_EQ(stage->course.acquireCount(), 1);

    stage->addAthlete(std::make_shared<Athlete>());
    // Even an athlete right at the start is not shown or offered here: the menu keeps the four
    // entries that it has without athletes.
    stage->athletes->at(0)->location()->copy(*stage->course.start->location());
    EXPECT_FALSE(view->ridersOverlay->isVisible());
    EXPECT_EQ(menu().size(), 4);

    stage->course.unloadRoute();
    // Looked at before anything settles, so the line is seen to go. The next line lets the route
    // load again.
    EXPECT_FALSE(view->routeOverlay->isVisible());
    EXPECT_THAT(lines(), ElementsAre("#fe8a15"));

    // Started so that leaving the view has two things to give back, the route and the position
    // watch.
    choose("Show My Location");
    tap("Back");
    EXPECT_EQ(stage->course.acquireCount(), 0);
    EXPECT_EQ(geolocation.watchers(), 0);
}

TEST_F(StageMapViewTest, FitsTheCourseWhenFirstSeenButNotAgainOnReturn)
{
    open();
    navigator().setActive(false);
    // The race arrives while the view is hidden and only 50 pixels high. A fit made now would be
    // wrong for the size at which the course is first seen.
    resize(400, 50);
    loadRace(1);
    resize(900, 700);
    navigator().setActive(true);
    nextFrame(window());
    expectCourseFitted();

    tap("Zoom in");
    const double zoom = map().zoom();
    navigator().setActive(false);
    navigator().setActive(true);
    // The user's zoom has to survive both the return and a new size.
    resize(400, 800);
    EXPECT_EQ(map().zoom(), zoom);
}

TEST_F(StageMapViewTest, OffersToFollowOnlyAthletesNearTheStart)
{
    const AthletePtr cyclist = openWithCyclist();
    entrant(3)->setFavorite(true);
    entrant(4)->setFavorite(true);
    advance(1);
    const double start = view->stagey()->course.start->location()->latitude;
    // Dividing by 69.2 turns miles into degrees of latitude. The cyclist is 250 miles north of the
    // start and is left out; the next athlete, at 150, is still offered.
    cyclist->location()->latitude = start + 250 / 69.2;
    entrant(3)->location()->latitude = start + 150 / 69.2;
    // Takes Show My Location out of the menu, which is why the expected entries lack it.
    geolocation.supported = false;
    EXPECT_THAT(menu(), ElementsAre("Show Entire Course", "Follow " + entrant(3)->fullName(),
                                    "Follow " + entrant(4)->fullName(), "Show Satellite", "Cancel"));
    choose("Follow " + entrant(4)->fullName());
    EXPECT_EQ(view->followAthlete(), entrant(4));
}

TEST_F(StageMapViewTest, FollowsAnAthleteThroughFixesAndZoomsUntilTheUserDrags)
{
    const AthletePtr cyclist = openWithCyclist();
    tap("Zoom in");
    const QQuickItem* pin = view->ridersOverlay->imageForAthlete(cyclist);
    tapOnce(*this, pin->mapToScene(pin->boundingRect().center()));
    EXPECT_EQ(map().zoom(), 10);
    EXPECT_THAT(pixelOf(*cyclist->location()), isCentral());

    tap("Zoom in");
    // The fingers go from 50 to 200 apart, four times as far, which is two levels. From 10 the
    // zoom goes to 11, 13, 14, 15 and back to 14, the value expected below.
    Pinch(window(), {150, 300}, 50).spreadTo(200).release();
    advance(500);
    tap("Zoom in");
    tap("Zoom in");
    tap("Zoom out");
    const double distance = cyclist->location()->distance;
    const QStringList before = texts();
    // Checks the centre at each fix rather than just at the end, so a map that lags behind is
    // noticed.
    Subscription onEachFix = view->stagey()->addEventListener(
        Stagey::AthleteGpsLoaded, [&] { EXPECT_THAT(pixelOf(*cyclist->location()), isCentral()); });
    advance(20000);
    // Ends the check before the drag, after which the athlete is no longer at the centre.
    onEachFix = {};
    // Shows that fixes did arrive; without any, the check in the listener would never have run.
    EXPECT_GT(cyclist->location()->distance, distance);
    EXPECT_NE(texts(), before);
    EXPECT_EQ(map().zoom(), 14);

    drag({100, 300}, {150, 350});
    const GpsPoint center = map().location();
    advance(10000);
    EXPECT_TRUE(map().location().sameAs(center));

    choose("Follow " + cyclist->fullName());
    // Has to end the following that was just chosen, or the next fixes would pull the map off the
    // course.
    choose("Show Entire Course");
    advance(10000);
    expectCourseFitted();
}

TEST_F(StageMapViewTest, ADoubleTapOnAnAthleteZoomsAndFollowingEndsWithTwoFingersOrTheFavourite)
{
    const AthletePtr cyclist = openWithCyclist();
    tap("Zoom in");
    const double zoom = map().zoom();
    const QQuickItem* pin = view->ridersOverlay->imageForAthlete(cyclist);
    QTest::mouseDClick(&window(), Qt::LeftButton, {},
                       pin->mapToScene(pin->boundingRect().center()).toPoint());
    // Leaves time for the first of the two taps to count as a single one, which would wrongly
    // start to follow.
    advance(1000);
    EXPECT_EQ(map().zoom(), zoom + 1);
    EXPECT_EQ(view->followAthlete(), nullptr);

    view->setFollowAthlete(cyclist);
    // The fingers keep their distance and only move, so it is the shift by two fingers that ends
    // the following.
    Pinch(window(), {150, 300}, 50).moveBy({0, 150}).release();
    EXPECT_EQ(view->followAthlete(), nullptr);

    view->setFollowAthlete(cyclist);
    cyclist->setFavorite(false);
    EXPECT_EQ(view->followAthlete(), nullptr);
}

TEST_F(StageMapViewTest, DrawsNothingWhileHiddenAndCatchesUpOnReturn)
{
    const AthletePtr cyclist = openWithCyclist();
    choose("Follow " + cyclist->fullName());
    choose("Show My Location");
    geolocation.report(-105, 40);
    navigator().setActive(false);
    advance(10);
    int frames = 0;
    // Declared after the counter and so destroyed first, which cuts the connection before the
    // counter goes.
    const QObject listener;
    QObject::connect(&window(), &QQuickWindow::afterAnimating, &listener, [&] { ++frames; });
    // Waits in real time, as frames do not follow the fixture's clock, and sets the count back to
    // 0 for the next call.
    const auto framesDrawn = [&] {
        QTest::qWait(50);
        return std::exchange(frames, 0);
    };
    // Frames asked for before the view was hidden may still come, so the count starts once 50 ms
    // pass without one.
    ASSERT_TRUE(waitUntil([&] { return framesDrawn() == 0; }));

    advance(10000);
    geolocation.report(-105.1, 40);
    EXPECT_EQ(framesDrawn(), 0);

    navigator().setActive(true);
    nextFrame(window());
    // The athlete moved on while nothing was drawn; the first frame after the return has to show
    // the new place.
    EXPECT_THAT(pixelOf(*cyclist->location()), isCentral());
}

TEST_F(StageMapViewTest, TheLineAndTheMarkersKeepTheirPlacesThroughALongDragAtTheDeepestLevel)
{
    const AthletePtr cyclist = openWithCyclist();
    const Route& route = *view->bikeOverlay->route();
    const CoursePoint& from = *route.at(route.size() / 2);
    const CoursePoint& to = *route.at(route.size() / 2 + 1);
    const GpsPoint place((from.longitude + to.longitude) / 2, (from.latitude + to.latitude) / 2);
    map().setZoom(19);
    map().setLocation(place);
    const QPointF middle = map().boundingRect().center();
    const QPointF along = pixelOf(to) - pixelOf(from);
    // The line's direction turned by a right angle and brought to a length of one pixel, so that
    // offsets along it are pixels from the middle of the line.
    const QPointF across = QPointF(-along.y(), along.x()) / QLineF({}, along).length();
    cyclist->location()->copy(map().screenXYToLocation(middle.x() - 70, middle.y() - 200));
    // Keeps the pin from covering the pixels that are compared, while it is still placed.
    view->ridersOverlay->setOpacity(0);

    // Across several rebuilds, and back to where the line is.
    map().setLocation(map().screenXYToLocation(middle.x() + 36 * 301, middle.y() + 36 * 403));
    for (int i = 0; i < 36; ++i) {
        QTest::mousePress(&window(), Qt::LeftButton, {}, {10, 100});
        QTest::mouseMove(&window(), {311, 503});
        QTest::mouseRelease(&window(), Qt::LeftButton, {}, {311, 503}, 500);
    }
    // The line has to be far from its sprite's origin, or the test would not cover what it is
    // about.
    ASSERT_GT(view->bikeOverlay->sprite().x(), 500);
    ASSERT_THAT(pixelOf(place), isCentral());

    const QQuickItem* pin = view->ridersOverlay->imageForAthlete(cyclist);
    EXPECT_THAT(pin->mapToItem(&map(), {15, 39}), IsWithin(1, middle - QPointF(70, 200)));
    const QImage image = nextFrame(window());
    const auto isLine = [&](double offset) {
        const QPointF pixel = map().mapToScene(middle + across * offset);
        return image.pixelColor(static_cast<int>(pixel.x()), static_cast<int>(pixel.y())) == view->bikeColor;
    };
    // Coloured at 1.5 pixels to either side and bare at 4, so the line is neither shifted nor
    // blurred by the long way.
    EXPECT_THAT((std::array{isLine(-4), isLine(-1.5), isLine(1.5), isLine(4)}),
                ElementsAre(false, true, true, false));
}

TEST_F(StageMapViewTest, SwitchesTheMapTypeWithItsAttribution)
{
    openWithCyclist();
    const double zoom = map().zoom();
    const QColor bare = screenshot().pixelColor(5, 100);
    choose("Show Satellite");
    EXPECT_TRUE(waitUntil([&] { return screenshot().pixelColor(5, 100) != bare; }));
    EXPECT_THAT(texts(), Contains("USGS The National Map"));
    choose("Show Streets");
    // Checked without waiting, unlike the change to satellite, whose pictures have to load first.
    EXPECT_EQ(screenshot().pixelColor(5, 100), bare);
    EXPECT_EQ(map().zoom(), zoom);
}

TEST_F(StageMapViewTest, SaysSoWhereTheAttributionIsWhileTilesCannotBeHad)
{
    settings.streetTiles = {server.url() + "/tiles/street/{z}/{x}/{y}.png", "© Streets", 18};
    server.fail("/tiles/*", 503);
    openWithCyclist();
    // One text of two lines. The list is searched for whole texts, so the attribution alone is
    // found only once the message has gone.
    const QString failing = OpenStreetMap::NoTiles + "\n© Streets";
    EXPECT_TRUE(waitUntil([&] { return texts().contains(failing); }));

    server.restore("/tiles/*");
    // The loader tries again on the fixture's clock, so the test moves the clock on by that delay.
    advance(TileLoader::FirstRetryDelay);
    EXPECT_TRUE(waitUntil([&] { return texts().contains("© Streets"); }));
    EXPECT_FALSE(texts().contains(failing));
}

TEST_F(StageMapViewTest, OnlyTheVeryFirstFixCentresTheMap)
{
    openWithCyclist();
    choose("Show My Location");
    EXPECT_EQ(geolocation.lastInterval, 60000);
    geolocation.report(-105.3, 40.2);
    // The second fix moves the dot but not the map, which stays on the first.
    geolocation.report(-105.31, 40.21);
    settle();
    EXPECT_THAT(pixelOf(GpsPoint(-105.3, 40.2)), isCentral());
    const QQuickItem& dot = *view->userOverlay->markers().front()->image;
    EXPECT_THAT(dot.mapToItem(&map(), dot.boundingRect().center()),
                IsWithin(1, pixelOf(GpsPoint(-105.31, 40.21))));
    EXPECT_TRUE(dot.isVisible());

    choose("Hide My Location");
    EXPECT_FALSE(dot.isVisible());
    EXPECT_EQ(geolocation.watchers(), 0);
    choose("Show My Location");
    // Switching off and on again does not make this a first fix, so the centre stays where it was.
    geolocation.report(-105, 40);
    EXPECT_THAT(pixelOf(GpsPoint(-105.3, 40.2)), isCentral());
}

TEST_F(StageMapViewTest, SaysSoWhenThePositionIsSwitchedOff)
{
    open();
    geolocation.disabled = true;
    choose("Show My Location");
    EXPECT_THAT(texts(), Contains(GpsAlert));
    tap("Okay");
    EXPECT_FALSE(view->userOverlay->isVisible());
    // After the failure the entry must offer to show the position again, not to hide it.
    EXPECT_THAT(menu(), Contains("Show My Location"));
}

TEST_F(StageMapViewTest, ShowsThePositionFromAnNmeaLog)
{
    const QString log = scratch.filePath("walk.nmea");
    // NMEA writes degrees and minutes together: 4004.500 is 40 degrees and 4.5 minutes, or 40.075,
    // and 10513.500 W is -105.225. The two digits after the star are a checksum of the sentence,
    // so a changed sentence needs a new one.
    ASSERT_TRUE(Files::write(log, "$GPRMC,170000.00,A,4004.500,N,10513.500,W,0.0,0.0,140729,,*28\r\n"
                                  "$GPGGA,170000.00,4004.500,N,10513.500,W,1,08,0.9,1580.0,M,,M,,*5D\r\n"));
    DeviceGeolocation device(log);
    openWithCyclist();
    choose("Show My Location");
    ASSERT_TRUE(waitUntil([&] { return view->userOverlay->user->location()->latitudeLonValid(); }));
    EXPECT_THAT(pixelOf(GpsPoint(-105.225, 40.075)), isCentral());
    // The local device is destroyed before the fixture's view, so the view stops watching while
    // the device still exists.
    choose("Hide My Location");
}

TEST_F(StageMapViewTest, AnUnreadableLogOrASystemWithoutAServiceCountsAsSwitchedOff)
{
    // Points the system bus at a socket that does not exist, so that the case without a log finds
    // no service on any machine.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + scratch.filePath("no-bus").toUtf8());
    open();
    for (const QString& log : {scratch.filePath("missing.nmea"), QString()}) {
        DeviceGeolocation device(log);
        choose("Show My Location");
        ASSERT_THAT(texts(), Contains(GpsAlert));
        tap("Okay");
    }
}

} // namespace
} // namespace fq::test
