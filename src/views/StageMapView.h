#pragma once

#include "platform/Geolocation.h"
#include "views/ScreenMenu.h"
#include "views/base/StageView.h"
#include "views/map/OpenStreetMap.h"
#include "views/map/overlays/MapCourseOverlay.h"
#include "views/map/overlays/MapMarkerOverlays.h"

namespace fq {

/// One stage's course on the map, with its markers, the tracked athletes and the spectator's own position.
///
/// StageMapView.cpp shows the stage; StageMapViewMenu.cpp has the gear menu and the own position.
class StageMapView : public fq::StageView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator")

public:
    static constexpr double fitCourseBorder = 20;

    StageMapView();

    void dispose() override;
    void setStagey(const StagePtr& stage) override;

    /// The map centres on this athlete after every fix, until the user drags it.
    const AthletePtr& followAthlete() const { return _followAthlete; }
    void setFollowAthlete(const AthletePtr& athlete);

    Q_INVOKABLE void zoomIn() { mapBase->zoomIn(); }
    Q_INVOKABLE void zoomOut() { mapBase->zoomOut(); }
    /// Opens the gear menu.
    Q_INVOKABLE void zoom_clickHandler();

    QColor swimColor;
    QColor bikeColor;
    QColor runColor; ///< Also for the whole line of a stage that is not a triathlon.

    // Parts of the layout; none before the screen is complete.
    OpenStreetMap* mapBase = nullptr;
    MapCourseSegmentOverlay* routeOverlay = nullptr;
    MapCourseSegmentOverlay* swimOverlay = nullptr;
    MapCourseSegmentOverlay* bikeOverlay = nullptr;
    MapCourseSegmentOverlay* runOverlay = nullptr;
    MapCourseMarkersOverlay* markersOverlay = nullptr;
    MapAthletesOverlay* ridersOverlay = nullptr;
    MapUserOverlay* userOverlay = nullptr;

protected:
    void createChildren() override;
    void creationCompleteHandler() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;

private:
    void provideStageToChildren();
    void clearRouteOverlays();
    void provideRouteToOverlays();
    void routeLoaded();
    void routeUnloaded();
    void fitCourse();
    bool isSeen() const;
    void fitRiders(bool withZoom);
    void riderGpsLoaded();

    std::vector<AthletePtr> ridersToOffer() const;
    void menuItemSelected();
    void closeMenu();
    void showLocation();
    void hideLocation();
    void geolocationUpdateHandler(const Geolocation::Fix& fix);

    RoutePtr _route;
    Subscriptions _stageSubscriptions;
    bool _fitWhenSeen = false;
    bool _missedFix = false;
    AthletePtr _followAthlete;
    bool _insideUpdate = false;

    ScreenMenu _menuView{*this};
    /// The numbers of the open menu's buttons; -1 for one that it does not have.
    int _courseIndex = -1, _showIndex = -1, _streetsIndex = -1, _cancelIndex = -1;
    int _firstAthleteIndex = -1, _lastAthleteIndex = -1;
    std::vector<AthletePtr> _ridersInMenu;

    Geolocation::Watch _geo;
    bool _hasMovedToUserLocation = false;
};

} // namespace fq
