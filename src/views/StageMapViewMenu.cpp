/*
 * Builds the gear menu afresh at each opening, carries out the chosen item, and runs the watch on
 * the user's own position. The button numbers noted during building are what menuItemSelected
 * compares the choice with, and closeMenu then forgets the athletes offered.
 */
#include "views/StageMapView.h"

#include <algorithm>

namespace fq {
namespace {

/// An athlete further than this many miles from the start has no fix yet, or is not at the race.
constexpr double MaxFollowDistance = 200;
constexpr int PositionInterval = 60000;

} // namespace

void StageMapView::zoom_clickHandler()
{
    MenuView& menu = _menuView.make();
    _courseIndex = menu.addItem("Show Entire Course");

    // If the course button is 0 and two athletes are offered, they get 1 and 2; choosing 2 takes
    // entry 2 - 1 = 1. The kept list still matches the buttons if the stage's athletes change
    // meanwhile.
    _ridersInMenu = ridersToOffer();
    _firstAthleteIndex = _ridersInMenu.empty() ? -1 : _courseIndex + 1;
    _lastAthleteIndex = -1;
    for (const AthletePtr& athlete : _ridersInMenu)
        _lastAthleteIndex = menu.addItem("Follow " + athlete->fullName());

    _showIndex = -1;
    if (Geolocation::instance().isSupported())
        _showIndex = menu.addItem(_geo ? "Hide My Location" : "Show My Location");
    _streetsIndex = menu.addItem(mapBase->showStreets() ? "Show Satellite" : "Show Streets");
    _cancelIndex = menu.addItem("Cancel");

    _menuView.show([this] { menuItemSelected(); });
}

std::vector<AthletePtr> StageMapView::ridersToOffer() const
{
    std::vector<AthletePtr> riders;
    if (!stagey() || !stagey()->isLive())
        return riders;
    const MarkerPtr start = stagey()->course.start;
    std::ranges::copy_if(*stagey()->athletes, std::back_inserter(riders), [&](const AthletePtr& athlete) {
        const PointPtr place = athlete->location();
        // An athlete 150 miles from the start is offered, one at 200 is not. Without a start
        // marker, a valid position is enough.
        return start ? place->distanceTo(*start->location()) < MaxFollowDistance : place->latitudeLonValid();
    });
    return riders;
}

void StageMapView::menuItemSelected()
{
    const int index = _menuView.buttonIndex();
    if (index == _courseIndex)
        fitCourse();
    else if (index >= _firstAthleteIndex && index <= _lastAthleteIndex)
        setFollowAthlete(_ridersInMenu.at(index - _firstAthleteIndex));
    else if (index == _showIndex && _geo)
        hideLocation();
    else if (index == _showIndex)
        showLocation();
    else if (index == _streetsIndex)
        mapBase->setShowStreets(!mapBase->showStreets());
    // Comes last, as it empties the list that the follow branch reads. Cancel has no branch and
    // simply ends here.
    closeMenu();
}

void StageMapView::closeMenu()
{
    _ridersInMenu.clear();
    _menuView.close();
}

void StageMapView::showLocation()
{
    if (!Geolocation::instance().isSupported())
        return;
    const auto onDisabled = [this] {
        ScreenMenu::showGpsDisabled(*this);
        hideLocation();
    };
    _geo = Geolocation::instance().watch(
        PositionInterval, [this](const Geolocation::Fix& fix) { geolocationUpdateHandler(fix); }, onDisabled);
    userOverlay->setVisible(true);
}

void StageMapView::hideLocation()
{
    _hasMovedToUserLocation = true;
    userOverlay->setVisible(false);
    // The watch is dropped last, because its own onDisabled callback can be what is running this
    // method.
    _geo = nullptr;
}

void StageMapView::geolocationUpdateHandler(const Geolocation::Fix& fix)
{
    userOverlay->user->setLocation(std::make_shared<CoursePoint>(fix.longitude, fix.latitude));
    // The flag is read and set in one step, so a following fix moves only the marker and not the
    // map.
    if (!std::exchange(_hasMovedToUserLocation, true))
        mapBase->setLocation(*userOverlay->user->location());
}

} // namespace fq
