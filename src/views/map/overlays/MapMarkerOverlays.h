#pragma once

#include "views/map/overlays/MapMarkerOverlayBase.h"

namespace fq {

/// The start, the finish, and the places between them.
class MapCourseMarkersOverlay : public fq::MapMarkerOverlayBase {
    Q_OBJECT
    QML_ELEMENT

public:
    void setCourseMarkers(const ListPtr<CourseMarker>& markers) { setObjects(markers); }

protected:
    MapMarkerPtr createMapMarker(const std::shared_ptr<QObject>& object) override;
};

/// The tracked athletes, each with a label of name, state and distance. A tap on one sends
/// `Athlete::Clicked`.
class MapAthletesOverlay : public fq::MapMarkerOverlayBase {
    Q_OBJECT
    QML_ELEMENT

public:
    void setAthletes(const ListPtr<Athlete>& athletes) { setObjects(athletes); }
    QQuickItem* imageForAthlete(const AthletePtr& athlete) const;

protected:
    MapMarkerPtr createMapMarker(const std::shared_ptr<QObject>& object) override;
    void removeMarker(MapMarkerPtr marker) override;
    void updateMarker(MapMarker& marker) override;
    void markerClicked(MapMarker& marker) override;
};

/// The spectator's own position.
class MapUserOverlay : public fq::MapMarkerOverlayBase {
    Q_OBJECT
    QML_ELEMENT

public:
    std::shared_ptr<User> user; ///< None until the overlay is complete.

protected:
    void creationCompleteHandler() override;
};

} // namespace fq
