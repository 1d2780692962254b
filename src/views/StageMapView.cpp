/*
 * Shows a stage's course on the map and can keep it centred on one followed athlete. The stage may
 * arrive before or after the layout is complete, so setStagey and creationCompleteHandler both
 * hand it on, and the helpers they share return early while mapBase is null. Route and athlete
 * events come through _stageSubscriptions, which are replaced along with the stage. Fits and fixes
 * that fall out of sight are noted in _fitWhenSeen and _missedFix, for updatePolish to make up.
 */
#include "views/StageMapView.h"

#include "skins/LegColors.h"
#include "utilities/SponsorHelper.h"
#include "views/base/PresentedByView.h"

#include <QScopedValueRollback>

namespace fq {
namespace {

constexpr double FollowZoom = 10;

} // namespace

StageMapView::StageMapView()
{
    baseName = "StageMapView";
    BaseView::setTitle("Course Map");
    swimColor = legColor("swimColor");
    bikeColor = legColor("bikeColor");
    runColor = legColor("runColor");
}

void StageMapView::dispose()
{
    StageView::dispose();
    closeMenu();
    _geo = nullptr;
}

void StageMapView::setStagey(const StagePtr& stage)
{
    if (stage == stagey())
        return;
    if (const StagePtr old = stagey()) {
        // The listeners go first, so that releasing the route cannot call routeUnloaded while the
        // stages are being swapped.
        _stageSubscriptions.clear();
        _route = nullptr;
        old->course.releaseRoute();
        setFollowAthlete(nullptr);
        // It offers the old stage's athletes.
        closeMenu();
    }
    StageView::setStagey(stage);
    if (stage) {
        // If the route is still null here, routeLoaded takes it when the event comes.
        _route = stage->course.acquireRoute();
        _stageSubscriptions << stage->course.addEventListener(Course::RouteUnloaded,
                                                              [this] { routeUnloaded(); });
        _stageSubscriptions << stage->course.addEventListener(Course::RouteLoaded, [this] { routeLoaded(); });
        _stageSubscriptions << stage->addEventListener(Stagey::AthleteGpsLoaded,
                                                       [this] { riderGpsLoaded(); });
        _stageSubscriptions << stage->addEventListener(Stagey::AthleteRemoved,
                                                       [this](const StageyEvent& event) {
                                                           if (event.athlete == _followAthlete)
                                                               setFollowAthlete(nullptr);
                                                       });
        fitCourse();
    }
    provideStageToChildren();
}

void StageMapView::setFollowAthlete(const AthletePtr& athlete)
{
    // Null ends the following and leaves the map where it is, since fitRiders returns early
    // without an athlete.
    _followAthlete = athlete;
    fitRiders(true);
}

void StageMapView::createChildren()
{
    StageView::createChildren();
    loadLayout("views/StageMapViewLayout.qml", content());
    mapBase = part<OpenStreetMap>("mapBase");
    routeOverlay = part<MapCourseSegmentOverlay>("routeOverlay");
    swimOverlay = part<MapCourseSegmentOverlay>("swimOverlay");
    bikeOverlay = part<MapCourseSegmentOverlay>("bikeOverlay");
    runOverlay = part<MapCourseSegmentOverlay>("runOverlay");
    markersOverlay = part<MapCourseMarkersOverlay>("markersOverlay");
    ridersOverlay = part<MapAthletesOverlay>("ridersOverlay");
    userOverlay = part<MapUserOverlay>("userOverlay");
}

void StageMapView::creationCompleteHandler()
{
    StageView::creationCompleteHandler();
    subscriptions() << mapBase->addEventListener(IMap::UserSetLocation,
                                                 [this] { setFollowAthlete(nullptr); });
    // A fit or fix put off because the map had no size is caught up once it has one.
    subscriptions() << mapBase->addEventListener(OpenStreetMap::Resize, [this] { polish(); });
    subscriptions() << ridersOverlay->addEventListener(
        Athlete::Clicked, [this](const AthleteEvent& tap) { setFollowAthlete(tap.athlete); });
    provideStageToChildren();
    fitCourse();
    part<PresentedByView>("presentedByView")->setSource(SponsorHelper::sponsorImageForPage("map", false));
}

void StageMapView::itemChange(ItemChange change, const ItemChangeData& value)
{
    StageView::itemChange(change, value);
    // Either change can make isSeen true; polish has Qt call updatePolish before the next frame.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        polish();
}

void StageMapView::updatePolish()
{
    // Catches up with what happened out of sight.
    if (!isSeen())
        return;
    // The flag is cleared even while an athlete is followed, so the pending fit is dropped instead
    // of pulling the map away from them.
    if (std::exchange(_fitWhenSeen, false) && !_followAthlete)
        fitCourse();
    if (_missedFix)
        riderGpsLoaded();
}

void StageMapView::provideStageToChildren()
{
    if (!mapBase)
        return;
    const StagePtr stage = stagey();
    markersOverlay->setCourseMarkers(stage ? stage->course.markers : nullptr);
    ridersOverlay->setAthletes(stage ? stage->athletes : nullptr);
    ridersOverlay->setVisible(stage && stage->isLive());
    if (stage && stage->course.route())
        routeLoaded();
    else
        clearRouteOverlays();
}

void StageMapView::clearRouteOverlays()
{
    if (!mapBase)
        return;
    // All four are emptied: a triathlon uses three and other stages the fourth, so a change of
    // stage could otherwise leave an old line.
    for (MapCourseSegmentOverlay* line : {routeOverlay, swimOverlay, bikeOverlay, runOverlay}) {
        line->setSegment(nullptr);
        line->setVisible(false);
    }
}

void StageMapView::provideRouteToOverlays()
{
    clearRouteOverlays();
    if (!stagey() || !stagey()->course.route())
        return;
    const auto draw = [](MapCourseSegmentOverlay* line, const SegmentPtr& leg, const QColor& color) {
        line->setSegment(leg);
        line->setLineColor(color);
        line->setVisible(true);
    };
    const Course& course = stagey()->course;
    if (stagey()->type == Stagey::Type_Triathlon) {
        draw(swimOverlay, course.getSegmentByType(CourseSegment::Type_Swim), swimColor);
        draw(bikeOverlay, course.getSegmentByType(CourseSegment::Type_Bike), bikeColor);
        draw(runOverlay, course.getSegmentByType(CourseSegment::Type_Run), runColor);
    } else {
        draw(routeOverlay, course.routeSegment, runColor);
    }
}

void StageMapView::routeLoaded()
{
    // Needs a stage: provideStageToChildren checks for one, and the listener belongs to the
    // current one. The route is kept even without a map, for the fit on completion.
    _route = stagey()->course.route();
    if (!mapBase)
        return;
    provideRouteToOverlays();
    mapBase->setVisible(true);
    fitCourse();
}

void StageMapView::routeUnloaded()
{
    clearRouteOverlays();
    // Rereads the course, so that fitCourse no longer goes by the unloaded route.
    _route = stagey()->course.route();
}

// Ends the following even when there is no route to fit; after a fit, the next fix would otherwise
// pull the map back to the athlete.
void StageMapView::fitCourse()
{
    if (mapBase && stagey() && _route && !_route->empty()) {
        mapBase->fitBounds(*stagey()->course.bounds, false, "middle", "middle", fitCourseBorder,
                           fitCourseBorder, fitCourseBorder, fitCourseBorder);
        // A map that is not on screen may not have the size yet at which it will be seen.
        _fitWhenSeen = !isSeen();
    }
    setFollowAthlete(nullptr);
}

bool StageMapView::isSeen() const
{
    return mapBase && window() && isVisible() && !mapBase->size().isEmpty();
}

void StageMapView::fitRiders(bool withZoom)
{
    // The copy keeps the athlete alive should _followAthlete be cleared during the moves below.
    const AthletePtr athlete = _followAthlete;
    if (_insideUpdate || !athlete || !mapBase || !stagey())
        return;
    // If moving the map leads back here, the flag turns the nested call away; it is restored on
    // return.
    const QScopedValueRollback inside(_insideUpdate, true);
    if (withZoom)
        mapBase->setZoom(FollowZoom);
    mapBase->setLocation(*athlete->location());
}

void StageMapView::riderGpsLoaded()
{
    // Several fixes missed out of sight come down to one redraw in updatePolish.
    _missedFix = !isSeen();
    if (_missedFix)
        return;
    ridersOverlay->update();
    // A new fix moves the map but keeps the zoom that the user has chosen since.
    fitRiders(false);
}

} // namespace fq
