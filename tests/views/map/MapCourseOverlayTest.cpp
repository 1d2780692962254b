/*
 * Lays a course line over a map of 400 by 400 pixels and checks it by the colours of rendered
 * frames, by the points in its sprite and by how often it was built. Routes are given in pixels or
 * as a generated mountain road and turned into locations, which later pans and zooms move across
 * the view. Long routes are prepared away from the main thread, so a test must wait with awaitLine
 * or awaitAllWork before it judges the finished drawing. Tests that look at the drawing earlier do
 * so to see what stands in for it meanwhile.
 */
#include "views/map/overlays/MapCourseOverlay.h"
#include "support/Fixture.h"
#include "support/screen/MapSupport.h"
#include "views/map/OpenStreetMap.h"

#include <QDeadlineTimer>
#include <QThreadPool>

#include <random>

namespace fq::test {
namespace {

// Counts how often the sprite is asked to be built, whatever the build returns, so that a test can
// tell a moved drawing from a new one.
struct CountingOverlay : MapCourseSegmentOverlay {
    bool buildSprite(MapSprite& graphics) override
    {
        ++builds;
        return MapCourseSegmentOverlay::buildSprite(graphics);
    }
    int builds = 0;
};

class MapCourseOverlayTest : public Fixture<ScreenWorld> {
protected:
    MapCourseOverlayTest()
    {
        // Without street tiles the blue of the window is what shows wherever the line is not.
        settings.streetTiles.urlTemplate.clear();
        window().setColor(Qt::blue);
        map.setParentItem(window().contentItem());
        map.setSize({400, 400});
        map.complete();
        map.setZoom(10);
        map.setLocation(GpsPoint(-105.2, 40.1));
        line.setParentItem(&map);
        // An opaque line lets the tests compare a pixel with pure yellow.
        line.setStyle("lineAlpha", 1);
        line.complete();
    }

    /// Through what is under these pixels now.
    void setRoute(const QPolygonF& pixels)
    {
        auto route = std::make_shared<Route>();
        for (const QPointF& pixel : pixels)
            route->emplace_back(std::make_shared<CoursePoint>())
                ->copy(map.screenXYToLocation(pixel.x(), pixel.y()));
        line.setRoute(route);
        awaitLine();
    }

    /// Gives whether the line was built again.
    bool pan(double x, double y)
    {
        const int before = line.builds;
        // The place now at (200 - x, 200 - y) becomes the centre, so the drawing moves by x to the
        // right and y down. pan(100, 0) centres what was at (100, 200).
        map.setLocation(map.screenXYToLocation(200 - x, 200 - y));
        return line.builds != before;
    }

    QColor colorAt(int x, int y) { return nextFrame(window()).pixelColor(x, y); }

    /// Until the line that is being prepared elsewhere is in place.
    void awaitLine()
    {
        nextFrame(window());
        // Longer than one wait: a deep level of a long noisy route takes seconds to thin, more on a busy
        // machine.
        const QDeadlineTimer deadline(150'000);
        // One wait may give up before a long route is ready, so it is repeated until the deadline.
        while (!waitUntil([this] { return !line.preparing(); }) && !deadline.hasExpired()) {
        }
        EXPECT_FALSE(line.preparing()) << "the line is still being prepared";
    }

    /// A route through what is under these pixels now, with `points` evenly along each stretch.
    RoutePtr routeThrough(const QPolygonF& pixels, int points = 1)
    {
        auto route = std::make_shared<Route>();
        for (qsizetype i = 0; i < pixels.size(); ++i) {
            // The last corner begins no stretch and is added once. Three corners with 1500 points
            // to a stretch give 1500 + 1500 + 1 = 3001.
            for (int step = 0; step < (i + 1 < pixels.size() ? points : 1); ++step) {
                const QPointF pixel = i + 1 < pixels.size()
                                          ? pixels[i] + (pixels[i + 1] - pixels[i]) * step / points
                                          : pixels[i];
                route->emplace_back(std::make_shared<CoursePoint>())
                    ->copy(map.screenXYToLocation(pixel.x(), pixel.y()));
            }
        }
        return route;
    }

    /// The drawn point furthest from the route, in pixels of the map as it is now.
    double strayOfDrawing(const Route& route)
    {
        // Measures from the drawing to the route and not the other way. It gives 0 if nothing is
        // drawn, so a test that needs a line must also check that there are parts. The route must
        // have at least one point.
        QPolygonF wanted;
        for (const PointPtr& point : route)
            wanted.append(map.locationToScreenXY(*point));
        double worst = 0;
        for (const MapSprite::Line& drawn : line.sprite().lines()) {
            for (const QPolygonF& part : drawn.parts) {
                for (const QPointF& point : part) {
                    // The sprite may be shifted or scaled against the line while a new drawing is
                    // on its way, so its points are mapped before they are compared.
                    const QPointF pixel = line.sprite().mapToItem(&line, point);
                    double stray = QLineF(pixel, wanted.first()).length();
                    for (qsizetype i = 1; i < wanted.size(); ++i)
                        stray = std::min(stray,
                                         ProjectedRoute::distanceToStretch(pixel, wanted[i - 1], wanted[i]));
                    worst = std::max(worst, stray);
                }
            }
        }
        return worst;
    }

    /// Until the work on any route, the old ones' included, has come back.
    void awaitAllWork()
    {
        nextFrame(window());
        // Short, for the work here is cheap: a line that never comes fails soon.
        EXPECT_TRUE(waitUntil([this] { return !line.preparing(); })) << "the line is still being prepared";
        // preparing() tells about the present route. Work for a replaced one may still be running
        // in the pool, so the pool is emptied, and a turn of the event loop then delivers what was
        // queued for this thread.
        QThreadPool::globalInstance()->waitForDone();
        turns(1);
        EXPECT_FALSE(line.preparing());
    }

    static void turns(int count)
    {
        // A turn ends when a call queued at its start has run, by which time events posted before
        // it at the same priority have been handled.
        for (int i = 0; i < count; ++i) {
            bool turned = false;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { turned = true; }, Qt::QueuedConnection);
            while (!turned)
                QCoreApplication::processEvents();
        }
    }

    static constexpr double Longitude = -105.2;
    static constexpr double Latitude = 40.1;
    static double degreesNorth(double metres) { return metres / 111'320; }
    static double degreesEast(double metres)
    {
        // A degree of longitude is shorter than one of latitude by the cosine of the latitude,
        // about 0.765 here, so 750 metres east are about 0.0088 degrees.
        return degreesNorth(metres) / std::cos(Latitude / 180 * M_PI);
    }

    /// A road that climbs a slope in twelve runs of 1.5 km, with hairpins between them 60 m apart, recorded
    /// with every point up to `jitter` metres astray from side to side.
    static RoutePtr switchbacks(int points, double jitter)
    {
        constexpr int Runs = 12;
        constexpr double Run = 1500;
        constexpr double Bend = 30;
        const double turn = M_PI * Bend;
        // Twelve runs and eleven half circles of about 94.2 metres make some 19,037 metres, over
        // which the points are spread evenly. There must be at least two points, since the spacing
        // divides by one less.
        const double length = Runs * Run + (Runs - 1) * turn;
        // Left at its default seed, so the same arguments give the same road on each call.
        std::minstd_rand random;
        // Half the jitter to either side: 35 gives up to 17.5 metres along each axis.
        std::uniform_real_distribution<double> stray(-jitter / 2, jitter / 2);
        auto route = std::make_shared<Route>();
        route->reserve(points);
        for (int i = 0; i < points; ++i) {
            const double along = length * i / (points - 1);
            const int run = std::min(static_cast<int>(along / (Run + turn)), Runs - 1);
            const double into = along - run * (Run + turn);
            const bool eastward = run % 2 == 0;
            double x = 0;
            double y = 2 * Bend * run;
            if (into <= Run) {
                x = eastward ? into : Run - into;
            } else {
                // A half circle from 0 to pi, bulging past the end of the run it leaves. Halfway
                // round the first bend x is 1530 and y is 30; at its end y is 60, where the next
                // run begins.
                const double angle = (into - Run) / Bend;
                x = eastward ? Run + Bend * std::sin(angle) : -Bend * std::sin(angle);
                y += Bend * (1 - std::cos(angle));
            }
            route->push_back(std::make_shared<CoursePoint>(Longitude + degreesEast(x + stray(random)),
                                                           Latitude + degreesNorth(y + stray(random))));
        }
        return route;
    }

    // Declared before the line, which is its child on screen and is destroyed first.
    OpenStreetMap map;
    CountingOverlay line;
};

TEST_F(MapCourseOverlayTest, DrawsItsRouteWithACasingInsideItsOwnRectangleOnly)
{
    setRoute({{100, 100}, {300, 100}, {300, 700}});
    // The width grows with the zoom: at level 10 it is 2 + 10 / 19 * 4, about 4.1 pixels.
    EXPECT_NEAR(line.sprite().lines().at(0).width, 2 + 10.0 / 19 * 4, 1e-9);
    EXPECT_EQ(colorAt(200, 100), Qt::yellow);
    EXPECT_EQ(colorAt(300, 399), Qt::yellow);
    // The route goes on to y = 700, but the map ends at 400, and so must the drawing.
    EXPECT_EQ(colorAt(300, 401), Qt::blue);
    EXPECT_GT(colorAt(200, 102).blue(), 200);
    line.setStyle("dropShadow", true);
    // Two pixels off the middle lies just beside the line. It is nearly the blue of the window
    // without the casing and dark with it.
    EXPECT_LT(colorAt(200, 102).blue(), 20);

    line.setSegment(nullptr);
    EXPECT_EQ(colorAt(200, 100), Qt::blue);
}

TEST_F(MapCourseOverlayTest, OnlyMovesItsDrawingForASmallPanAlongBothAxes)
{
    setRoute({{100, 100}, {5000, 100}, {5000, 5000}});
    // Carries the corner at (5000, 100) to (200, -4600), so the downward stretch crosses the view
    // at x = 200 without a new build.
    EXPECT_FALSE(pan(-4800, -4700));
    EXPECT_EQ(colorAt(200, 250), Qt::yellow);
    EXPECT_TRUE(pan(-300, -300));
    // Distance alone does not decide: 100 pixels along one axis build the line again, while the
    // same along both axes just move it.
    EXPECT_TRUE(pan(100, 0));
    EXPECT_FALSE(pan(100, 100));

    const int before = line.builds;
    map.setZoom(10.5);
    EXPECT_EQ(line.builds, before + 1);
}

TEST_F(MapCourseOverlayTest, StaysUnderTheFingersBetweenTwoLevels)
{
    setRoute({{300, 0}, {300, 400}});
    Pinch pinch(window(), {200, 200}, 100);
    pinch.spreadTo(130);
    EXPECT_EQ(map.zoom(), 10);
    // The fingers go from 100 to 130 apart, so what was 100 right of the centre is now 130 right
    // of it, although zoom() still gives 10.
    EXPECT_EQ(colorAt(330, 200), Qt::yellow);
    pinch.release();
}

TEST_F(MapCourseOverlayTest, LeavesOutOnlyWhatCannotBeSeen)
{
    // Between ten and eleven turns, about 19 pixels apart, that reach 200 pixels from the centre
    // at zoom 10.
    QPolygonF spiral;
    for (int i = 0; i < 20000; ++i)
        spiral.append(QPointF(200, 200) + QPointF(std::cos(i / 300.0), std::sin(i / 300.0)) * (i / 100.0));
    setRoute(spiral);
    for (const int zoom : {5, 10, 14, 19}) {
        map.setZoom(zoom);
        awaitLine();
        const QList<QPolygonF> parts = line.sprite().lines().at(0).parts;
        const auto strayOf = [&](QPointF pixel) {
            // Stays infinite if there are no parts, so an empty drawing fails too.
            double stray = INFINITY;
            for (const QPolygonF& part : parts) {
                for (qsizetype i = 1; i < part.size(); ++i)
                    stray = std::min(stray, ProjectedRoute::distanceToStretch(pixel, part[i - 1], part[i]));
            }
            return stray;
        };
        // A long route is drawn a quarter of the view round it.
        for (std::size_t i = 0; i < line.route()->size(); i += 37) {
            const QPointF pixel = map.locationToScreenXY(*line.route()->at(i));
            // A quarter of 400 is 100 pixels on each side, which makes a square of 600. Points
            // outside it may be left out.
            if (QRectF(-100, -100, 600, 600).contains(pixel)) {
                ASSERT_LE(strayOf(pixel), 0.76) << "point " << i << " at zoom " << zoom;
            }
        }
        // Thinning has to work at every one of these zooms: the 20,000 points may not simply be
        // passed on.
        EXPECT_LT(ProjectedRoute::pointsOf(parts), 5000) << "at zoom " << zoom;
    }
}

TEST_F(MapCourseOverlayTest, DrawsALongNoisyRouteAsItsEveryPointWouldAtEveryZoom)
{
    line.setRoute(switchbacks(30'000, 10));
    MapSprite everyPoint(&map);
    for (const int zoom : {13, 15, 17, 19}) {
        map.setZoom(zoom);
        // The middle of the road: half of a 1500 metre run, and half of the 660 metres that the
        // twelve runs climb.
        map.setLocation(GpsPoint(Longitude + degreesEast(750), Latitude + degreesNorth(330)));
        awaitLine();
        QPolygonF pixels;
        for (const PointPtr& point : *line.route())
            pixels.append(map.locationToScreenXY(*point));
        everyPoint.clear();
        everyPoint.drawLine({{pixels}, line.sprite().lines().at(0).width, Qt::yellow});
        // The two drawings take turns in being visible, so each frame holds one of them. The plain
        // one has the same width and colour and leaves out no point.
        everyPoint.setVisible(false);
        const QImage drawn = nextFrame(window());
        line.setVisible(false);
        everyPoint.setVisible(true);
        const QImage wanted = nextFrame(window());
        line.setVisible(true);

        // Edges that the line's fading puts a pixel or two either way do not count; a bend is more.
        const auto like = [](const QImage& image, QPoint at, QColor colour) {
            for (int y = std::max(at.y() - 2, 0); y <= std::min(at.y() + 2, 399); ++y) {
                for (int x = std::max(at.x() - 2, 0); x <= std::min(at.x() + 2, 399); ++x) {
                    const QColor other = image.pixelColor(x, y);
                    if (std::max({std::abs(other.red() - colour.red()),
                                  std::abs(other.green() - colour.green()),
                                  std::abs(other.blue() - colour.blue())})
                        <= 64)
                        return true;
                }
            }
            return false;
        };
        // A lost bend shows as a patch in which most pixels differ.
        constexpr int Patch = 8;
        int covered = 0;
        int unlike = 0;
        std::array<std::array<int, 400 / Patch>, 400 / Patch> patches{};
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                covered += wanted.pixelColor(x, y) != Qt::blue ? 1 : 0;
                // Compared both ways, because either alone misses something. Where the line has a
                // stroke too many, the blue wanted there is soon found close by in the drawing;
                // only looking for the drawn yellow in the wanted picture shows it.
                if (!like(drawn, {x, y}, wanted.pixelColor(x, y))
                    || !like(wanted, {x, y}, drawn.pixelColor(x, y))) {
                    ++unlike;
                    ++patches[y / Patch][x / Patch];
                }
            }
        }
        int worst = 0;
        for (const auto& row : patches)
            worst = std::max(worst, *std::ranges::max_element(row));
        // Two empty pictures would be alike, so enough of the view has to be covered for the
        // comparison to count.
        EXPECT_GT(covered, 1500) << "at zoom " << zoom;
        // With 2000 pixels covered, up to 60 may differ. The check below also limits any one patch
        // to 32 of its 64, since a lost bend could hide in the total.
        EXPECT_LE(unlike, covered * 3 / 100) << "of " << covered << " at zoom " << zoom;
        EXPECT_LE(worst, Patch * Patch / 2) << "at zoom " << zoom;
    }
}

TEST_F(MapCourseOverlayTest, DrawsAsMuchForTenTimesThePointsOfOneNoisyRoute)
{
#ifdef __SANITIZE_ADDRESS__
    // Its deep level takes some ten seconds to thin, and ten times as long under the sanitizers; the other
    // tests of long routes take the same code through them.
    GTEST_SKIP() << "too slow under the sanitizers";
#endif
    map.setLocation(GpsPoint(Longitude + degreesEast(750), Latitude + degreesNorth(330)));
    for (const int zoom : {12, 17}) {
        map.setZoom(zoom);
        std::vector<qsizetype> drawn;
        for (const int points : {20'000, 200'000}) {
            line.setRoute(switchbacks(points, 35));
            awaitLine();
            ASSERT_FALSE(line.sprite().lines().empty());
            drawn.push_back(ProjectedRoute::pointsOf(line.sprite().lines().at(0).parts));
        }
        // Ten times the points on the same road may not even double what is drawn, so the amount
        // depends on the view and not on the recording.
        EXPECT_LT(drawn[1], 2 * drawn[0]) << "at zoom " << zoom << ": " << drawn[0] << " and " << drawn[1];
        EXPECT_LT(drawn[1], 20'000) << "at zoom " << zoom;
    }
}

TEST_F(MapCourseOverlayTest, AnswersATouchWhileAMillionPointRouteIsBeingPrepared)
{
    bool answeredWhilePreparing = false;
    // Called while the drag moves the map. The flag stays set once a move has come during the
    // preparation, even if later ones come after it.
    const Subscription moves = map.addEventListener(IMap::LocationChanged, [&](const Event& /*event*/) {
        answeredWhilePreparing = answeredWhilePreparing || line.preparing();
    });
    line.setRoute(switchbacks(1'000'000, 35));
    nextFrame(window());
    drag({200, 200}, {250, 260});
    EXPECT_TRUE(answeredWhilePreparing);
    awaitLine();
    EXPECT_FALSE(line.sprite().lines().at(0).parts.isEmpty());
}

TEST_F(MapCourseOverlayTest, DrawsOnlyTheNewRouteSetBeforeTheOldOneIsReady)
{
    const RoutePtr first = switchbacks(200'000, 35);
    const struct {
        const char* when;
        std::function<void()> wait;
    } moments[] = {
        {"at once", [] {}},
        {"a turn later", [] { turns(1); }},
        {"5 turns later", [] { turns(5); }},
        {"20 turns later", [] { turns(20); }},
        {"100 turns later", [] { turns(100); }},
        {"once it is drawn", [this] { awaitLine(); }},
        // The drawing for a pan is cut elsewhere at once.
        {"while a view of it is cut",
         [this] {
             awaitLine();
             pan(300, 300);
             pan(-300, -300);
         }},
    };
    // One route of 3001 points and one of three, so that a long and a very short successor both
    // meet the unfinished work on the first.
    const RoutePtr seconds[] = {routeThrough({{50, 300}, {350, 300}}, 3000),
                                routeThrough({{50, 300}, {350, 300}, {350, 350}})};
    for (const RoutePtr& second : seconds) {
        for (const auto& [when, wait] : moments) {
            SCOPED_TRACE(std::to_string(second->size()) + " points set " + when);
            map.setZoom(10);
            map.setLocation(GpsPoint(Longitude, Latitude));
            line.setRoute(first);
            nextFrame(window());
            wait();
            line.setRoute(second);
            nextFrame(window());
            // Nothing drawn yet would pass here; what must not appear is any part of the first
            // route. That the new line is really there is checked after the wait.
            EXPECT_LE(strayOfDrawing(*second), 1) << "as soon as it is set";
            awaitAllWork();
            ASSERT_FALSE(line.sprite().lines().empty());
            EXPECT_FALSE(line.sprite().lines().at(0).parts.isEmpty());
            EXPECT_LE(strayOfDrawing(*second), 1);
            // Drawn again from what was prepared for it.
            map.setZoom(11);
            awaitAllWork();
            EXPECT_FALSE(line.sprite().lines().at(0).parts.isEmpty());
            EXPECT_LE(strayOfDrawing(*second), 1) << "at the next zoom";
        }
    }
}

TEST_F(MapCourseOverlayTest, DrawsALongRouteAgainToTheEdgesAfterAPanAlongOneAxis)
{
    // The line is 6400 pixels long and reaches far past both edges of the view, so a gap at an
    // edge comes from the drawing and not from the route.
    line.setRoute(routeThrough({{-3000, 200}, {3400, 200}}, 3000));
    awaitLine();
    for (const double way : {300, -300, -300}) {
        SCOPED_TRACE(way);
        EXPECT_TRUE(pan(way, 0));
        awaitLine();
        // Both edges are looked at because each pan uncovers one of them, and the drawing must
        // reach it again.
        EXPECT_EQ(colorAt(3, 200), Qt::yellow);
        EXPECT_EQ(colorAt(396, 200), Qt::yellow);
    }
    // Small enough along both axes for the present drawing to be moved instead of built again.
    EXPECT_FALSE(pan(30, 30));
}

TEST_F(MapCourseOverlayTest, KeepsALongRouteOnItsRoadsUntilTheLineForANewScaleComes)
{
    const RoutePtr route = routeThrough({{300, 0}, {300, 400}, {0, 400}}, 1500);
    line.setRoute(route);
    awaitLine();
    // As a pinch does, between two levels, and without a turn of the event loop for the new line to come.
    map.map()->shift({200, 200}, {200, 200}, 10.3);
    EXPECT_EQ(map.zoom(), 10);
    EXPECT_LE(strayOfDrawing(*route), 0.5);
    // The scale is 2 to the power 0.3, about 1.23 times as large, so a point 100 right of the
    // centre comes to about 323. The old drawing has to follow it there, and the new one must lie
    // there too.
    EXPECT_NEAR(map.locationToScreenXY(*route->front()).x(), 200 + 100 * std::exp2(0.3), 0.01);
    awaitLine();
    EXPECT_LE(strayOfDrawing(*route), 0.5);
}

TEST_F(MapCourseOverlayTest, DrawsAllOfALineOfVeryManyCorners)
{
    QPolygonF zigzag;
    for (int i = 0; i < 3000; ++i)
        zigzag.append({50 + i / 10.0, i % 2 == 0 ? 50.0 : 55.0});
    setRoute(zigzag << QPointF(350, 300));
    // The last stretch comes after 3000 corners, so it is missing if the drawing breaks off early.
    // The next check makes sure that nothing is painted off the line.
    EXPECT_EQ(colorAt(350, 290), Qt::yellow);
    EXPECT_EQ(colorAt(200, 200), Qt::blue);
}

TEST_F(MapCourseOverlayTest, ReportsATapOnTheLineToWhateverContainsIt)
{
    setRoute({{0, 100}, {400, 100}});
    // The line moves from y = 100 to 110, so the taps also show that its touch area moves with it.
    pan(10, 10);
    std::vector<QPointF> taps;
    const Subscription listening =
        map.addEventListener(MapCourseOverlay::CourseClicked, [&](const MapEvent& tap) {
            taps.push_back(tap.map.locationToScreenXY(tap.point));
        });
    tapOnce(*this, {50, 111});
    // Five pixels off the middle misses a line about 4 pixels wide. The same distance counts once
    // the area is increased.
    tapOnce(*this, {150, 115});
    line.setProperty("mouseAreaIncrease", 3);
    nextFrame(window());
    tapOnce(*this, {250, 115});
    EXPECT_THAT(taps,
                testing::ElementsAre(IsWithin(0.001, QPointF(50, 111)), IsWithin(0.001, QPointF(250, 115))));
    // The increase widens what can be tapped and not what is drawn.
    EXPECT_EQ(colorAt(250, 115), Qt::blue);
}

} // namespace
} // namespace fq::test
