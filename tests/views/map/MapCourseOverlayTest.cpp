#include "views/map/overlays/MapCourseOverlay.h"
#include "support/Fixture.h"
#include "support/screen/MapSupport.h"
#include "views/map/OpenStreetMap.h"

namespace fq::test {
namespace {

struct CountingOverlay : MapCourseSegmentOverlay {
    void buildSprite(MapSprite& graphics) override
    {
        ++builds;
        MapCourseSegmentOverlay::buildSprite(graphics);
    }
    int builds = 0;
};

class MapCourseOverlayTest : public Fixture<ScreenWorld> {
protected:
    MapCourseOverlayTest()
    {
        settings.streetTiles.urlTemplate.clear();
        window().setColor(Qt::blue);
        map.setParentItem(window().contentItem());
        map.setSize({400, 400});
        map.complete();
        map.setZoom(10);
        map.setLocation(GpsPoint(-105.2, 40.1));
        line.setParentItem(&map);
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
        nextFrame(window());
    }

    /// Gives whether the line was built again.
    bool pan(double x, double y)
    {
        const int before = line.builds;
        map.setLocation(map.screenXYToLocation(200 - x, 200 - y));
        return line.builds != before;
    }

    QColor colorAt(int x, int y) { return nextFrame(window()).pixelColor(x, y); }

    OpenStreetMap map;
    CountingOverlay line;
};

TEST_F(MapCourseOverlayTest, DrawsItsRouteWithACasingInsideItsOwnRectangleOnly)
{
    setRoute({{100, 100}, {300, 100}, {300, 700}});
    EXPECT_NEAR(line.sprite().lines().at(0).width, 2 + 10.0 / 19 * 4, 1e-9);
    EXPECT_EQ(colorAt(200, 100), Qt::yellow);
    EXPECT_EQ(colorAt(300, 399), Qt::yellow);
    EXPECT_EQ(colorAt(300, 401), Qt::blue);
    EXPECT_GT(colorAt(200, 102).blue(), 200);
    line.setStyle("dropShadow", true);
    EXPECT_LT(colorAt(200, 102).blue(), 20);

    line.setSegment(nullptr);
    EXPECT_EQ(colorAt(200, 100), Qt::blue);
}

TEST_F(MapCourseOverlayTest, OnlyMovesItsDrawingForASmallPanAlongBothAxes)
{
    setRoute({{100, 100}, {5000, 100}, {5000, 5000}});
    EXPECT_FALSE(pan(-4800, -4700));
    EXPECT_EQ(colorAt(200, 250), Qt::yellow);
    EXPECT_TRUE(pan(-300, -300));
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
    EXPECT_EQ(colorAt(330, 200), Qt::yellow);
    pinch.release();
}

TEST_F(MapCourseOverlayTest, LeavesOutOnlyWhatCannotBeSeen)
{
    QPolygonF spiral;
    for (int i = 0; i < 20000; ++i)
        spiral.append(QPointF(200, 200) + QPointF(std::cos(i / 300.0), std::sin(i / 300.0)) * (i / 100.0));
    setRoute(spiral);
    for (const int zoom : {5, 10, 14, 19}) {
        map.setZoom(zoom);
        const QList<QPolygonF> parts = line.sprite().lines().at(0).parts;
        const auto strayOf = [&](QPointF pixel) {
            double stray = INFINITY;
            for (const QPolygonF& part : parts) {
                for (qsizetype i = 1; i < part.size(); ++i)
                    stray = std::min(stray, ProjectedRoute::distanceToStretch(pixel, part[i - 1], part[i]));
            }
            return stray;
        };
        for (std::size_t i = 0; i < line.route()->size(); i += 37) {
            const QPointF pixel = map.locationToScreenXY(*line.route()->at(i));
            if (QRectF(-5000, -5000, 10400, 10400).contains(pixel)) {
                ASSERT_LE(strayOf(pixel), 0.26) << "point " << i << " at zoom " << zoom;
            }
        }
        qsizetype drawn = 0;
        for (const QPolygonF& part : parts)
            drawn += part.size();
        EXPECT_LT(drawn, 5000) << "at zoom " << zoom;
    }
}

TEST_F(MapCourseOverlayTest, DrawsAllOfALineOfVeryManyCorners)
{
    QPolygonF zigzag;
    for (int i = 0; i < 3000; ++i)
        zigzag.append({50 + i / 10.0, i % 2 == 0 ? 50.0 : 55.0});
    setRoute(zigzag << QPointF(350, 300));
    EXPECT_EQ(colorAt(350, 290), Qt::yellow);
    EXPECT_EQ(colorAt(200, 200), Qt::blue);
}

TEST_F(MapCourseOverlayTest, ReportsATapOnTheLineToWhateverContainsIt)
{
    setRoute({{0, 100}, {400, 100}});
    pan(10, 10);
    std::vector<QPointF> taps;
    const Subscription listening =
        map.addEventListener(MapCourseOverlay::CourseClicked, [&](const MapEvent& tap) {
            taps.push_back(tap.map.locationToScreenXY(tap.point));
        });
    tapOnce(*this, {50, 111});
    tapOnce(*this, {150, 115});
    line.setProperty("mouseAreaIncrease", 3);
    nextFrame(window());
    tapOnce(*this, {250, 115});
    EXPECT_THAT(taps,
                testing::ElementsAre(IsWithin(0.001, QPointF(50, 111)), IsWithin(0.001, QPointF(250, 115))));
    EXPECT_EQ(colorAt(250, 115), Qt::blue);
}

} // namespace
} // namespace fq::test
