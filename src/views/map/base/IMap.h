#pragma once

#include "components/EventItem.h"
#include "model/course/GpsBounds.h"
#include "views/map/base/IMapOverlay.h"

#include <QTransform>

#include <limits>

namespace fq {

/// A map control as its screen and its overlays see it, whatever draws it. Screen positions are pixels from
/// its top-left corner.
class IMap : public fq::EventItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    static constexpr EventType<> ZoomChanged{"zoomChanged"};
    static constexpr EventType<> LocationChanged{"locationChanged"};
    static constexpr EventType<> UserSetZoom{"userSetZoom"};
    static constexpr EventType<> UserSetLocation{"userSetLocation"};

    /// As a coordinate: no point is given.
    static constexpr double NoPoint = std::numeric_limits<double>::max();

    /// The overlay covers the map from now on. One that is already registered is ignored.
    virtual void addOverlay(IMapOverlay& overlay) = 0;

    virtual double MIN_ZOOM() const = 0;
    virtual double MAX_ZOOM() const = 0;
    /// The centre.
    virtual const GpsPoint& location() const = 0;
    virtual void setLocation(const GpsPoint& location) = 0;
    virtual double zoom() const = 0;
    virtual void setZoom(double zoom) = 0;
    virtual void userSetZoom(double zoom) = 0;
    virtual void userSetLocation(const GpsPoint& location) = 0;

    // Each of these takes effect at once, whatever the duration. A number that comes back is the new zoom.
    virtual double zoomTo(double zoom, double duration = 1000) = 0;
    /// About the point when one is given, else about the centre.
    virtual double zoomIn(double step = 1, double x = NoPoint, double y = NoPoint) = 0;
    virtual double zoomOut(double step = 1, double x = NoPoint, double y = NoPoint) = 0;
    virtual void scrollTo(const GpsPoint& location, double duration = 1000) = 0;
    virtual double targetZoom() const = 0;

    virtual double precision() const = 0;
    virtual void setPrecision(double precision) = 0;
    /// The street map rather than the satellite view.
    virtual bool showStreets() const = 0;
    virtual void setShowStreets(bool show) = 0;

    virtual QPointF locationToScreenXY(const GpsPoint& location) const = 0;
    virtual double locationToScreenX(const GpsPoint& location) const = 0;
    virtual double locationToScreenY(const GpsPoint& location) const = 0;
    virtual GpsPoint screenXYToLocation(double x, double y) const = 0;

    /// `locationToScreenXY` in two steps, for those with many points. The first is costly but never changes;
    /// the second only scales and shifts.
    virtual QPointF project(const GpsPoint& location) const = 0;
    virtual QTransform projectionToScreen() const = 0;

    virtual double getZoomThatFits(double minLatitude, double minLongitude, double maxLatitude,
                                   double maxLongitude, double width, double height,
                                   double precision = 0) = 0;
    /// Brings the box into view, aligned "left", "middle" or "right" and "top", "middle" or "bottom" within
    /// the insets. A box without width or height is widened, in place.
    virtual void fitBounds(GpsBounds& bounds, bool integerZoom = false, const QString& hAlign = "middle",
                           const QString& vAlign = "middle", double left = 0, double right = 0,
                           double top = 0, double bottom = 0) = 0;
};

} // namespace fq
