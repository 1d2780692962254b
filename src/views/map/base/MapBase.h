/*
 * Holds the view's state and gives the plain defaults that a real map overrides. The virtual
 * setters store and announce; the conversions between places and pixels start out as a plane of
 * longitude by latitude. A subclass with a projection has to replace the conversions together,
 * since they must agree with one another for zooming about a point, fitting and drawing to come
 * out right.
 */
#pragma once

#include "views/map/base/IMap.h"

namespace fq {

/// What every map shares: its state, its overlays, and the arithmetic that needs no map engine. Until a
/// subclass brings a projection, a degree is a pixel.
class MapBase : public fq::IMap {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(fq::GpsPoint location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(bool showStreets READ showStreets WRITE setShowStreets NOTIFY showStreetsChanged)
    Q_PROPERTY(double precision READ precision WRITE setPrecision NOTIFY precisionChanged)

public:
    void addOverlay(IMapOverlay& overlay) override;
    // In the order of registration; taps are offered from the end.
    const std::vector<IMapOverlay*>& overlays() const { return _overlays; }

    double MIN_ZOOM() const override { return 0; }
    // The limits are only reported here. Holding the zoom within them is left to a subclass's
    // setZoom.
    double MAX_ZOOM() const override { return 14; }
    const GpsPoint& location() const override { return _location; }
    /// Any point but the map's own counts as a change.
    void setLocation(const GpsPoint& location) override;
    double zoom() const override { return _zoom; }
    void setZoom(double zoom) override;
    void userSetZoom(double zoom) override;
    void userSetLocation(const GpsPoint& location) override;

    double zoomTo(double zoom, double duration = 1000) override;
    double zoomIn(double step = 1, double x = NoPoint, double y = NoPoint) override;
    double zoomOut(double step = 1, double x = NoPoint, double y = NoPoint) override;
    void scrollTo(const GpsPoint& location, double duration = 1000) override;
    // Zoom changes take effect at once, so there is no other target to report.
    double targetZoom() const override { return zoom(); }

    double precision() const override { return _precision; }
    void setPrecision(double precision) override;
    bool showStreets() const override { return _showStreets; }
    void setShowStreets(bool show) override;

    // The qualified call bypasses overrides of project, so a subclass that replaces project has to
    // replace this as well.
    QPointF locationToScreenXY(const GpsPoint& location) const override { return MapBase::project(location); }
    // Final, because it follows whatever locationToScreenXY a subclass brings. Asking for x and y
    // separately converts the point twice.
    double locationToScreenX(const GpsPoint& location) const final
    {
        return locationToScreenXY(location).x();
    }
    double locationToScreenY(const GpsPoint& location) const final
    {
        return locationToScreenXY(location).y();
    }
    // The inverse of project: x is the longitude and y the latitude.
    GpsPoint screenXYToLocation(double x, double y) const override { return GpsPoint(x, y); }
    QPointF project(const GpsPoint& location) const override
    {
        return {location.longitude, location.latitude};
    }
    // The identity, as projected points are already screen pixels here.
    QTransform projectionToScreen() const override { return {}; }

    double getZoomThatFits(double minLatitude, double minLongitude, double maxLatitude, double maxLongitude,
                           double width, double height, double precision = 0) override;
    void fitBounds(GpsBounds& bounds, bool integerZoom = false, const QString& hAlign = "middle",
                   const QString& vAlign = "middle", double left = 0, double right = 0, double top = 0,
                   double bottom = 0) override;

signals:
    // MapBase's setters emit this after the overlays have been told, so a handler finds them up to
    // date.
    void zoomChanged();
    void locationChanged();
    void showStreetsChanged();
    void precisionChanged();

protected:
    void announceZoomChanged();
    void announceLocationChanged();
    /// Changes the zoom and keeps the place that is under the point there.
    void zoomCenter(double zoom, double x, double y, bool byUser);
    /// Offers a tap to the overlays, topmost first, until one takes it.
    void offerTap(QPointF pixel);

    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    void cover(QQuickItem& overlay) const;

    double _zoom = 5;
    // Longitude first, then latitude.
    GpsPoint _location{-122.3938618581503, 37.79527158929119};
    // Not owned. An overlay that is an item is taken out when it is destroyed.
    std::vector<IMapOverlay*> _overlays;
    bool _showStreets = true;
    double _precision = 1;
};

} // namespace fq
