/*
 * Checks the map's own state and what it tells others: zoom limits, conversion between pixels and
 * places, fitting of bounds, and the order of announcements. Events from the map and calls to
 * overlays go into one shared log, so a test can compare their order across both. Tests empty the
 * log with take before the step that they are about. The map only converts and fits after
 * complete.
 */
#include "views/map/OpenStreetMap.h"
#include "support/Fixture.h"
#include "support/screen/MapSupport.h"

namespace fq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Calls = std::vector<std::string>;

// An overlay that writes each call into the log that the fixture's event listeners also use. It
// keeps a reference, so the log has to outlive it.
struct Probe : QQuickItem, IMapOverlay {
    Probe(std::string name, Calls& calls) : name(std::move(name)), calls(calls) {}

    IMap* map() const override { return owner; }
    // Registers itself with the map, so the map must not be null.
    void setMap(IMap* map) override { (owner = map)->addOverlay(*this); }
    void locationChanged(const GpsPoint& /*location*/) override { calls.push_back(name + " moved"); }
    void zoomChanged(double zoom) override { calls.push_back(name + " at " + testing::PrintToString(zoom)); }

    std::string name;
    Calls& calls;
    IMap* owner = nullptr;
};

class OpenStreetMapTest : public Fixture<ScreenWorld> {
protected:
    OpenStreetMapTest()
    {
        settings.streetTiles.urlTemplate = settings.hybridTiles.urlTemplate = QString();
        map.setParentItem(window().contentItem());
        map.setSize({400, 600});
        for (const auto type : {IMap::ZoomChanged, IMap::LocationChanged, IMap::UserSetZoom,
                                IMap::UserSetLocation, OpenStreetMap::MapReady}) {
            listening << map.addEventListener(type,
                                              [this](const Event& event) { calls.emplace_back(event.type); });
        }
    }

    Calls take() { return std::exchange(calls, {}); }

    // Declared first and so destroyed last: the listeners and the map, which may still write to
    // it, go before it.
    Calls calls;
    OpenStreetMap map;
    Subscriptions listening;
};

TEST_F(OpenStreetMapTest, OnlyStoresUntilItIsCompleteAndThenAnnouncesWhatItHas)
{
    Probe overlay("overlay", calls);
    // Being a child item is enough here: setMap is not called by the test, but complete finds the
    // overlay and tells it the zoom and location.
    overlay.setParentItem(&map);
    map.setZoom(7);
    map.setShowStreets(false);
    // Before complete a place passes through unconverted, with longitude as x and latitude as y.
    EXPECT_EQ(map.locationToScreenXY(GpsPoint(3, 4)), QPointF(3, 4));
    EXPECT_EQ(map.getZoomThatFits(1, 1, 2, 2, 100, 100), 0);
    take();

    map.complete();

    EXPECT_THAT(take(),
                ElementsAre("mapReady", "zoomChanged", "overlay at 7", "locationChanged", "overlay moved"));
    EXPECT_EQ(map.map()->level(), 4);
    EXPECT_EQ(map.map()->mapType(), "hyb");
    EXPECT_THAT(map.childItems(), ElementsAre(map.map(), &overlay));
}

TEST_F(OpenStreetMapTest, TellsEachOverlayOfEachChangeOnceAndKeepsItOverTheMap)
{
    map.complete();
    Probe beside("beside", calls);
    // This one is not a child of the map, so it has to take over the map's position as well as its
    // size. The child below stays at (0, 0).
    beside.setMap(&map);
    auto child = std::make_unique<Probe>("child", calls);
    child->setMap(&map);
    // Already registered by setMap; becoming a child as well must not make it hear of a change
    // twice.
    child->setParentItem(&map);
    map.setPosition({5, 6});
    map.setWidth(300);
    EXPECT_EQ(QRectF(beside.position(), beside.size()), QRectF(5, 6, 300, 600));
    EXPECT_EQ(QRectF(child->position(), child->size()), QRectF(0, 0, 300, 600));
    take();

    // The map is at 5 already, so neither this nor its own location handed back is announced.
    map.setZoom(5);
    map.setLocation(map.location());
    EXPECT_THAT(take(), IsEmpty());
    map.zoomIn();
    EXPECT_THAT(take(), ElementsAre("zoomChanged", "beside at 6", "child at 6", "userSetZoom"));
    // A destroyed overlay must leave the map's list, or the next change would call into freed
    // memory.
    child.reset();
    // An equal place in a new object does count as a change, unlike the map's own object above.
    map.setLocation(GpsPoint(map.location()));
    EXPECT_THAT(take(), ElementsAre("locationChanged", "beside moved"));
}

TEST_F(OpenStreetMapTest, HoldsTheZoomWithinItsLimitsAndShowsItsWholePart)
{
    map.complete();
    // Asked, stored and drawn: 25 is held to 19, -3 to 0, and 10.7 is kept while level 10 is
    // drawn.
    for (const auto& [asked, stored, level] : {std::tuple(25.0, 19.0, 19), {-3, 0, 0}, {10.7, 10.7, 10}}) {
        EXPECT_EQ(map.zoomTo(asked), stored);
        EXPECT_EQ(map.map()->level(), level);
    }
}

TEST_F(OpenStreetMapTest, KeepsThePlaceUnderThePointThatItZoomsAbout)
{
    map.complete();
    map.setZoom(12);
    const GpsPoint place = map.screenXYToLocation(30, 500);
    EXPECT_EQ(map.zoomIn(3, 30, 500), 15);
    EXPECT_EQ(map.zoomOut(1, 30, 500), 14);
    EXPECT_THAT(map.locationToScreenXY(place), IsWithin(0.001, QPointF(30, 500)));
}

TEST_F(OpenStreetMapTest, FitsABoxAtTheDeepestLevelAndAlignsItWithinTheInsets)
{
    map.complete();
    // A degree is 364 pixels at level 9: just more than the margins leave.
    GpsBounds box;
    box.addGpsPoint(GpsPoint(10, 60));
    box.addGpsPoint(GpsPoint(11, 60.5));
    const auto fitted = [&](const char* across, const char* down) {
        map.fitBounds(box, false, across, down, 10, 30, 50, 90);
        // The top left corner takes the highest latitude, since y grows downwards.
        return QRectF(map.locationToScreenXY(GpsPoint(10, 60.5)), map.locationToScreenXY(GpsPoint(11, 60)));
    };
    // The insets are left 10, right 30, top 50 and bottom 90. That puts the right edge at 400 - 30
    // = 370, the bottom at 600 - 90 = 510 and the middle at (190, 280).
    EXPECT_THAT(fitted("left", "top").topLeft(), IsWithin(0.001, QPointF(10, 50)));
    EXPECT_EQ(map.zoom(), 8);
    EXPECT_THAT(fitted("right", "bottom").bottomRight(), IsWithin(0.001, QPointF(370, 510)));
    EXPECT_THAT(fitted("middle", "middle").center(), IsWithin(0.001, QPointF(190, 280)));
    // Without an alignment the insets do not shift the box: its mean latitude goes to the centre
    // of the map, (200, 300).
    fitted("", "");
    EXPECT_NEAR(map.location().latitude, 60.25, 1e-9);

    // 0.98 degrees is 357 pixels at level 9 and 714 at level 10, more than either side of the map.
    // Asking must leave the zoom at 8.
    EXPECT_EQ(map.getZoomThatFits(0, 0, 0.01, 0.98, 1, 1), 9);
    EXPECT_EQ(map.zoom(), 8);
    EXPECT_THAT(map.locationToScreenXY(GpsPoint(10.5, 60.25)), IsWithin(0.001, QPointF(200, 300)));
    EXPECT_THAT(take(), testing::Not(testing::Contains("userSetLocation")));

    box.reset();
    box.addGpsPoint(GpsPoint(10, 0));
    // A single point has no extent, so the call widens the box that it is given, here from 10 to
    // 9.99.
    map.fitBounds(box);
    EXPECT_DOUBLE_EQ(box.minLongitude, 9.99);
    EXPECT_EQ(map.zoom(), 14);
}

} // namespace
} // namespace fq::test
