/*
 * Gives three marker overlays what sets them apart from their shared base: the objects each
 * accepts, and the marker, picture and label made for them. Course markers and athletes arrive as
 * lists through setObjects and become markers in createMapMarker, while the user's single marker
 * is added directly once creation is complete. The athlete overlay also refills its labels at each
 * update and turns a click into an AthleteEvent.
 */
#include "views/map/overlays/MapMarkerOverlays.h"

#include "views/profile/AthleteAnnotation.h"

namespace fq {
namespace {

/// Empty for a marker that has no picture, such as a transition.
QString pictureStyleFor(const CourseMarker& marker)
{
    static const QHash<QString, QString> byCategory{{"1", "climbOne"},   {"2", "climbTwo"},
                                                    {"3", "climbThree"}, {"4", "climbFour"},
                                                    {"5", "climbFive"},  {"HC", "climbHC"}};
    static const QHash<QString, QString> byType{{CourseMarker::Sprint, "sprintPoint"},
                                                {CourseMarker::Split, "split"},
                                                {CourseMarker::FeedZone, "feedzone"},
                                                {CourseMarker::Start, "greenFlag"},
                                                {CourseMarker::Finish, "checkeredFlag"}};
    // A climb of an unlisted category still gets the plain climb style: HC gives climbHC, but a
    // category of 7 gives climb. Any other type missing from byType gives an empty name.
    return marker.type == CourseMarker::Climb ? byCategory.value(marker.category, "climb")
                                              : byType.value(marker.type);
}

} // namespace

MapMarkerPtr MapCourseMarkersOverlay::createMapMarker(const std::shared_ptr<QObject>& object)
{
    const auto courseMarker = std::dynamic_pointer_cast<CourseMarker>(object);
    if (!courseMarker)
        return nullptr;
    auto marker = std::make_shared<MapCourseMarker>(courseMarker);
    marker->imageSource = getStyle(pictureStyleFor(*courseMarker)).toString();
    return marker;
}

QQuickItem* MapAthletesOverlay::imageForAthlete(const AthletePtr& athlete) const
{
    const MapMarkerPtr marker = markerForObject(athlete.get());
    return marker ? marker->image.get() : nullptr;
}

MapMarkerPtr MapAthletesOverlay::createMapMarker(const std::shared_ptr<QObject>& object)
{
    const auto athlete = std::dynamic_pointer_cast<Athlete>(object);
    if (!athlete)
        return nullptr;
    auto marker = std::make_shared<MapAthleteMarker>(athlete);
    marker->imageSource = getStyle("athleteMarker").toString();
    marker->text = createText({}, "mapAtheleteNames", 1, true);
    return marker;
}

void MapAthletesOverlay::removeMarker(MapMarkerPtr marker)
{
    // Detaches the athlete while the pointer is still held, since the move below empties it. The
    // cast relies on createMapMarker, which makes only MapAthleteMarker objects here.
    static_cast<MapAthleteMarker&>(*marker).setAthlete(nullptr);
    MapMarkerOverlayBase::removeMarker(std::move(marker));
}

void MapAthletesOverlay::updateMarker(MapMarker& marker)
{
    const AthleteAnnotation annotation(static_cast<MapAthleteMarker&>(marker).athlete());
    // Fills the label that createMapMarker left empty, before the base places it.
    marker.text->setProperty("text", QString(annotation.title() + u'\n' + annotation.subtitle()));
    MapMarkerOverlayBase::updateMarker(marker);
}

void MapAthletesOverlay::markerClicked(MapMarker& marker)
{
    dispatchEvent(AthleteEvent(static_cast<MapAthleteMarker&>(marker).athlete(), Athlete::Clicked));
}

void MapUserOverlay::creationCompleteHandler()
{
    MapMarkerOverlayBase::creationCompleteHandler();
    user = std::make_shared<User>();
    // No list supplies the user, so this marker bypasses createMapMarker.
    const auto marker = std::make_shared<MapUserMarker>(user);
    marker->imageSource = getStyle("userMarker").toString();
    addMarker(marker);
}

} // namespace fq
