/*
 * Checks how map overlays turn a list of athletes or course markers into pictures and labels, and
 * which of these show. The fixture puts a map of 400 by 400 pixels at zoom 10 into the window,
 * with an athlete overlay as its child. A test places athletes by pixel in a list that the overlay
 * watches, then compares markers, texts and child items. What shows is decided after a delay on
 * the fixture's clock, so tests advance that clock before they look.
 */
#include "components/Layouts.h"
#include "components/Picture.h"
#include "support/Fixture.h"
#include "support/screen/MapSupport.h"
#include "views/map/OpenStreetMap.h"
#include "views/map/overlays/MapMarkerOverlays.h"
#include "views/profile/AthleteAnnotation.h"

namespace fq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MapMarkerOverlayTest : public Fixture<ScreenWorld> {
protected:
    MapMarkerOverlayTest()
    {
        settings.streetTiles.urlTemplate.clear();
        map.setParentItem(window().contentItem());
        map.setSize({400, 400});
        // The map has to be complete before add can be used: until then it does not convert
        // between pixels and places.
        map.complete();
        map.setZoom(10);
        // Without the rest of its style, so that its pictures and labels have their plain places.
        riders.setStyle("athleteMarker", "athlete_pin");
        riders.setParentItem(&map);
        riders.complete();
        riders.setAthletes(athletes);
    }

    // Takes a place in pixels of the map as it stands now, so a later move or zoom shifts the
    // athlete on screen. The location is set before the append, so the overlay meets an athlete
    // who already has a place.
    AthletePtr add(const QString& name, double x, double y)
    {
        const auto athlete = std::make_shared<Athlete>();
        athlete->setName(name);
        athlete->location()->copy(map.screenXYToLocation(x, y));
        athletes->append(athlete);
        return athlete;
    }

    /// After the time that the overlay needs to decide what shows.
    QStringList labels()
    {
        advance(2);
        QStringList shown = texts();
        // Each has a second text for its shadow.
        shown.removeDuplicates();
        return shown;
    }

    // Declared before the overlay, and so destroyed after it, since the overlay is its child item.
    OpenStreetMap map;
    MapAthletesOverlay riders;
    // The overlay holds this same list from the constructor on, so an append is enough to make a
    // marker.
    const ListPtr<Athlete> athletes = makeList<Athlete>();
};

TEST_F(MapMarkerOverlayTest, KeepsOneLabelledMarkerForEachAthleteOfItsList)
{
    const AthletePtr ann = add("ASH Ann", 50, 50);
    const AthletePtr bob = add("<b>BIRCH Bob", 50, 150);
    bob->state = Athlete::State_BIKE;
    bob->currentDistance = 12.34;
    // Built from fullName, so the markup in the name has to reach the label as plain characters.
    // The distance 12.34 is cut to one decimal, 12.3.
    const QString bobs = bob->fullName() + "\nBike | 12.3 mi";
    riders.update();
    EXPECT_THAT(labels(), ElementsAre("Ann Ash\nStart", bobs));

    // Held here so that the marker can still be asked for its athlete after the overlay has
    // dropped it.
    const MapMarkerPtr marker = riders.markerForObject(ann.get());
    athletes->remove(ann);
    // A new position for an athlete who has left the list must not bring the marker back.
    ann->setGpsState(std::make_shared<GpsState>());
    EXPECT_THAT(labels(), ElementsAre(bobs));
    EXPECT_EQ(static_cast<MapAthleteMarker&>(*marker).athlete(), nullptr);

    athletes->reset({bob, ann});
    EXPECT_EQ(riders.markers().size(), 2);
    riders.setAthletes(nullptr);
    // The overlay has let go of the list, so this append must leave it without child items.
    add("COLE Cy", 50, 250);
    EXPECT_THAT(riders.childItems(), IsEmpty());
}

TEST_F(MapMarkerOverlayTest, CutsAnAbsurdlyLongNameWhereTheProfileDoes)
{
    const AthletePtr athlete = add("ASH " + QString(10'000, u'n'), 50, 50);
    athlete->currentDistance = 3.2;
    riders.update();
    // The given name comes first and is cut to 200 characters, one capital and 199 small letters,
    // which leaves no room for the surname.
    const QString name = 'N' + QString(199, u'n');
    EXPECT_EQ(riders.markers().front()->text->property("text"), name + "\nStart | 3.2 mi");
    EXPECT_TRUE(AthleteAnnotation(athlete).profileLabel().startsWith(name + " • "));
}

TEST_F(MapMarkerOverlayTest, PlacesPictureAndLabelByItsStylesAndFollowsANewLocation)
{
    const AthletePtr ann = add("ASH Ann", 100, 200);
    const MapMarker& marker = *riders.markers().front();
    EXPECT_EQ(marker.image->position(), QPointF(100, 200));
    // The plain place of the label is 10 pixels right of the athlete's point and 14 above it.
    EXPECT_EQ(marker.text->position(), QPointF(110, 186));

    riders.setStyle("imageScale", 2);
    riders.setStyle("imageCenterX", 15);
    riders.setStyle("imageCenterY", 40);
    nextFrame(window());
    // The centre is given in the picture's own pixels, before scaling: its point (15, 40) lies on
    // the athlete even at double size. The label keeps its place.
    EXPECT_EQ(marker.image->mapToScene({15, 40}), QPointF(100, 200));
    EXPECT_EQ(marker.text->position(), QPointF(110, 186));

    // An override for the marker's type wins over the centre from the styles, which are still set.
    riders.imageCenterOverrides[typeid(MapAthleteMarker)] = {1, 2};
    const auto moved = std::make_shared<GpsState>();
    moved->copy(map.screenXYToLocation(300, 100));
    ann->setGpsState(moved);
    nextFrame(window());
    EXPECT_EQ(marker.image->mapToScene({1, 2}), QPointF(300, 100));
}

TEST_F(MapMarkerOverlayTest, HidesTheLaterOfTwoThatOverlapForJustAsLongAsTheyDo)
{
    add("ASH Ann", 200, 200);
    // Bob is 20 pixels from Ann, close enough to overlap, and gives way because he was added
    // second.
    const QQuickItem* later = riders.imageForAthlete(add("BIRCH Bob", 220, 200));
    riders.setHideTextForOverlappingImages(true);
    EXPECT_THAT(labels(), ElementsAre("Ann Ash\nStart"));
    EXPECT_TRUE(later->isVisible());

    riders.setHideOverlappingImages(true);
    // The moves go 80 pixels up, 100 down and 80 up again. Both athletes shift together, so the
    // overlap stays and the picture must not flash up after any move.
    for (int step = 0; step < 3; ++step) {
        advance(2);
        map.setLocation(map.screenXYToLocation(200, step == 1 ? 300 : 120));
        EXPECT_FALSE(later->isVisible()) << "at step " << step;
    }
    // One level deeper doubles the distance from 20 to 40 pixels, which ends the overlap.
    map.zoomIn();
    EXPECT_EQ(labels().size(), 2);
}

TEST_F(MapMarkerOverlayTest, DecidesWhatShowsNoMoreOftenThanItsDelayButPlacesEveryTime)
{
    const AthletePtr ann = add("ASH Ann", 200, 200);
    const QQuickItem* image = riders.imageForAthlete(ann);
    advance(1);
    riders.showHideDelay = 1000;
    riders.markers().front()->showIcon = false;
    // The map moves by 50 pixels, so the picture goes from x 200 to 150 without waiting, though it
    // is due to be hidden. After 900 ms it still shows; after 1100 ms the delay of 1000 has
    // passed.
    map.setLocation(map.screenXYToLocation(250, 200));
    advance(900);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->x(), 150);
    advance(200);
    EXPECT_FALSE(image->isVisible());

    // With the clock an hour back, the last decision lies in the future. The update must still
    // take effect at once, not after that hour.
    clock.setNow(clock.now() - 3600000);
    riders.markers().front()->showIcon = true;
    riders.update();
    EXPECT_TRUE(image->isVisible());
    riders.hideImagesAtZero = true;
    riders.update();
    EXPECT_FALSE(image->isVisible());
}

TEST_F(MapMarkerOverlayTest, ATapRaisesAnAthleteAndReportsItButADragFromThereMovesTheMap)
{
    const AthletePtr ann = add("ASH Ann", 100, 100);
    const AthletePtr bob = add("BIRCH Bob", 120, 100);
    std::vector<AthletePtr> tapped;
    const auto note = [&](const AthleteEvent& tap) { tapped.push_back(tap.athlete); };
    const Subscription listening = riders.addEventListener(Athlete::Clicked, note);
    const MapMarker& marker = *riders.markers().front();

    // Where both pictures are hit, the one on top wins: Bob, who was added later.
    tapOnce(*this, {125, 120}); // On both.
    tapOnce(*this, {115, 120}); // On Ann, and near Bob.
    // The four child items are two texts and two pictures. Ann's pair is now last, and so drawn on
    // top.
    EXPECT_THAT(riders.childItems().mid(2), ElementsAre(marker.text.get(), marker.image.get()));
    tapOnce(*this, {156, 120}); // Near Bob.
    tapOnce(*this, {300, 300});
    // Begins on Ann but moves by 100 pixels each way, so it shifts her from (100, 100) to (200,
    // 200) and adds no tap to the list.
    drag({110, 120}, {210, 220});
    EXPECT_THAT(tapped, ElementsAre(bob, ann, bob));
    EXPECT_EQ(marker.image->position(), QPointF(200, 200));
}

TEST_F(MapMarkerOverlayTest, GivesEachCourseMarkerThePictureOfItsKind)
{
    MapCourseMarkersOverlay overlay;
    overlay.setStyleName("mapCourseMarkers");
    overlay.complete();
    const auto list = makeList<CourseMarker>();
    overlay.setCourseMarkers(list);
    // Type, category and expected picture. Only a climb uses its category: HC becomes small
    // letters, and an unknown one such as 6 falls back to the plain climb. A transition has no
    // picture.
    const char* const cases[][3] = {
        {"start", "", "start_25"},    {"finish", "", "finish_25"},     {"climb", "1", "climb_1_25"},
        {"climb", "2", "climb_2_25"}, {"climb", "3", "climb_3_25"},    {"climb", "4", "climb_4_25"},
        {"climb", "5", "climb_5_25"}, {"climb", "HC", "climb_hc_25"},  {"climb", "6", "climb_25"},
        {"sprint", "1", "sprint_25"}, {"feedzone", "", "feedzone_25"}, {"split", "", "split_25"},
        {"transition", "", ""}};
    for (const auto& [type, category, source] : cases) {
        const auto marker = std::make_shared<CourseMarker>("Name", type);
        marker->category = category;
        // Goes to the front of the list, yet its marker is expected at the back of the overlay's
        // markers.
        list->insert(0, marker);
        const auto& picture = static_cast<Picture&>(*overlay.markers().back()->image);
        EXPECT_EQ(picture.source(), source);
        EXPECT_EQ(picture.isReady(), !picture.source().isEmpty()) << source;
    }
}

TEST_F(MapMarkerOverlayTest, AStyleCanReplaceThePictures)
{
    riders.setStyle("imageOverride", "gear");
    EXPECT_EQ(riders.imageForAthlete(add("ASH Ann", 50, 50))->property("source"), "gear");

    QQmlComponent kind(&Layouts::instance().engine());
    kind.setData(
        "import QtQuick\nItem { property QtObject locationObject; objectName: locationObject?.name ?? '' }",
        {});
    // The component wins over imageOverride, which is still set. Its object name shows that the
    // athlete was handed over as locationObject.
    riders.setStyle("imageClass", QVariant::fromValue(&kind));
    EXPECT_EQ(riders.imageForAthlete(add("BIRCH Bob", 50, 50))->objectName(), "BIRCH Bob");
}

} // namespace
} // namespace fq::test
