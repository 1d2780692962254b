#pragma once

#include "platform/ObservableList.h"
#include "views/map/overlays/MapMarker.h"
#include "views/map/overlays/MapOverlay.h"

#include <QQmlComponent>

#include <deque>
#include <map>
#include <typeindex>

namespace fq {

/// An overlay with one marker for each object of a list. It keeps the markers in their places, can hide those
/// that overlap, and brings a tapped one to the front.
///
/// MapMarkerOverlayBase.cpp keeps the markers; MapMarkerPlacement.cpp shows and places them.
class MapMarkerOverlayBase : public fq::MapOverlay {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double imageScale MEMBER imageScale)
    Q_PROPERTY(double imageCenterX MEMBER imageCenterX)
    Q_PROPERTY(double imageCenterY MEMBER imageCenterY)
    Q_PROPERTY(bool imageShadow MEMBER imageShadow)
    Q_PROPERTY(double textDX MEMBER textDX)
    Q_PROPERTY(double textDY MEMBER textDY)
    Q_PROPERTY(double textRotate MEMBER textRotate)
    Q_PROPERTY(bool textShadow MEMBER textShadow)
    Q_PROPERTY(QString imageOverride MEMBER imageOverride)
    Q_PROPERTY(QQmlComponent* imageClass MEMBER imageClass)

public:
    ~MapMarkerOverlayBase() override;

    const std::shared_ptr<AbstractList>& objects() const { return _objects; }
    void setObjects(const std::shared_ptr<AbstractList>& objects);
    /// In the order in which they were added.
    const std::deque<MapMarkerPtr>& markers() const { return _markers; }
    MapMarkerPtr markerForObject(const ILocationObject* object) const;

    /// Of markers whose pictures overlap, only the earliest shows.
    bool hideOverlappingImages() const { return _hideOverlappingImages; }
    void setHideOverlappingImages(bool hide);
    /// Of markers whose pictures overlap, only the earliest has its label.
    bool hideTextForOverlappingImages() const { return _hideTextForOverlappingImages; }
    void setHideTextForOverlappingImages(bool hide);

    void zoomChanged(double zoom) override;
    bool takeTap(QPointF pixel) override;

    double imageScale = 1;
    /// The point of the unscaled picture that sits on the place.
    double imageCenterX = 0, imageCenterY = 0;
    std::map<std::type_index, QPointF> imageCenterOverrides; ///< By the class of the marker.
    bool imageShadow = false;
    double textDX = 10, textDY = -14;
    double textRotate = 0;
    bool textShadow = false;
    QString imageOverride;
    /// Makes the pictures, when set. Each is given a `locationObject` and a `marker`, if it declares them.
    QQmlComponent* imageClass = nullptr;
    bool showText = true;
    bool hideImagesAtZero = false; ///< Those whose distance along the course is 0.
    double showHideDelay = 0;      ///< The least time between two decisions on what shows.
    double showHideLastTime = 0;

protected:
    virtual void objectsChanged(const ListChange& change);
    void removeObject(const std::shared_ptr<QObject>& object);
    MapMarkerPtr addObject(const std::shared_ptr<QObject>& object);
    /// None for an object that the overlay does not show. By default the object is its own marker.
    virtual MapMarkerPtr createMapMarker(const std::shared_ptr<QObject>& object);
    void addStyles() override;

    /// A position of -1 stands for the top, or the end.
    void addMarker(const MapMarkerPtr& marker, int childPosition = -1, int listPosition = -1);
    virtual void removeMarker(MapMarkerPtr marker);
    void clearMarkers();
    MapMarkerPtr imageToMarker(const QQuickItem* image) const;

    void markerClickedHandler(const QQuickItem& image);
    virtual void markerClicked(MapMarker& /*marker*/) {}
    void markerLocationChanged();

    virtual void updateMarker(MapMarker& marker);
    void updateContent() override;

private:
    void addAllObjects();
    void makeImage(MapMarker& marker);
    void stack(QQuickItem& item, int position = -1);
    void showAndHide();

    std::shared_ptr<AbstractList> _objects;
    Subscription _objectsChanged;
    std::deque<MapMarkerPtr> _markers;
    bool _hideOverlappingImages = false;
    bool _hideTextForOverlappingImages = false;
    bool _showAndHideOwed = false; ///< Something has changed since the last decision on what shows.
    Timer _lateShowAndHide;
};

} // namespace fq
