/*
 * Changes a map's view and passes each change on to its overlays. The user's steps, zooming about
 * a point and fitting a box all end in setZoom and setLocation, which store the new value,
 * dispatch the event, tell the overlays and then emit the Qt signal. The setters and coordinate
 * conversions are virtual, so the arithmetic here works unchanged on a subclass's projection. A
 * pixel position holds for one zoom and one centre, so the steps that change the view must keep
 * their order.
 */
#include "views/map/base/MapBase.h"

#include "platform/Property.h"

#include <algorithm>
#include <cmath>

namespace fq {
namespace {

/// Degrees on each side of a box that has no extent.
constexpr double LeastExtent = 0.01;

void widen(double& minimum, double& maximum)
{
    // A box of a single point gains 0.01 on both sides, so 37.5 to 37.5 becomes 37.49 to 37.51. A
    // box with any extent, however small, stays as it is.
    if (minimum != maximum)
        return;
    minimum -= LeastExtent;
    maximum += LeastExtent;
}

/// One axis of a box on screen, and of the map that is to show it.
struct Axis {
    const char* startName;
    const char* endName;
    double boxStart, boxCenter, boxEnd;
    double mapSize, startInset, endInset;

    /// The pixel that has to become the map's centre.
    double centerFor(const QString& alignment) const
    {
        // With a box from 100 to 300, a map 800 wide and a start inset of 50, the centre is 100 +
        // 400 - 50 = 450. The view then begins at pixel 50, which leaves the box 50 from the edge.
        if (alignment == startName)
            return boxStart + mapSize / 2 - startInset;
        if (alignment == endName)
            return boxEnd - mapSize / 2 + endInset;
        // The middle is that of the space between the insets: insets of 50 and 20 move the centre
        // 15 pixels towards the start, so the box sits 15 further on. An unknown alignment ignores
        // the insets and centres on the middle coordinate, whose pixel need not lie halfway along
        // a projected box.
        return alignment == "middle" ? (boxStart + boxEnd + endInset - startInset) / 2 : boxCenter;
    }
};

} // namespace

void MapBase::addOverlay(IMapOverlay& overlay)
{
    if (std::ranges::find(_overlays, &overlay) != _overlays.end())
        return;
    _overlays.push_back(&overlay);
    if (auto* item = dynamic_cast<QQuickItem*>(&overlay)) {
        cover(*item);
        // The list does not own its overlays. By the time this signal comes the overlay part of
        // the object is gone, so the pointer is compared but not followed.
        connect(item, &QObject::destroyed, this, [this, gone = &overlay] { std::erase(_overlays, gone); });
    }
}

void MapBase::setLocation(const GpsPoint& location)
{
    // Compares addresses, not coordinates: passing back the map's own point does nothing, while an
    // equal point held elsewhere is announced.
    if (&location == &_location)
        return;
    _location.copy(location);
    announceLocationChanged();
    emit locationChanged();
}

void MapBase::setZoom(double zoom)
{
    // Stores the zoom before anything is announced, so that listeners who read it get the new one.
    // An unchanged zoom stays silent.
    if (std::exchange(_zoom, zoom) == zoom)
        return;
    announceZoomChanged();
    emit zoomChanged();
}

void MapBase::userSetZoom(double zoom)
{
    setZoom(zoom);
    // Dispatched even if the zoom stayed the same, and after the events of the change itself.
    dispatchEvent(UserSetZoom);
}

void MapBase::userSetLocation(const GpsPoint& location)
{
    setLocation(location);
    dispatchEvent(UserSetLocation);
}

double MapBase::zoomTo(double zoom, double /*duration*/)
{
    setZoom(zoom);
    // Gives the stored zoom rather than the argument, because an override of setZoom may have
    // limited it.
    return _zoom;
}

double MapBase::zoomIn(double step, double x, double y)
{
    // Both coordinates are needed; one alone counts as no point.
    if (x != NoPoint && y != NoPoint)
        zoomCenter(_zoom + step, x, y, true);
    else
        userSetZoom(_zoom + step);
    return _zoom;
}

double MapBase::zoomOut(double step, double x, double y)
{
    return zoomIn(-step, x, y);
}

void MapBase::scrollTo(const GpsPoint& location, double /*duration*/)
{
    setLocation(location);
}

void MapBase::setPrecision(double precision)
{
    assign(this, _precision, precision, &MapBase::precisionChanged);
}

void MapBase::setShowStreets(bool show)
{
    assign(this, _showStreets, show, &MapBase::showStreetsChanged);
}

double MapBase::getZoomThatFits(double /*minLatitude*/, double /*minLongitude*/, double /*maxLatitude*/,
                                double /*maxLongitude*/, double /*width*/, double /*height*/,
                                double /*precision*/)
{
    return MIN_ZOOM();
}

void MapBase::fitBounds(GpsBounds& bounds, bool integerZoom, const QString& hAlign, const QString& vAlign,
                        double left, double right, double top, double bottom)
{
    widen(bounds.minLatitude, bounds.maxLatitude);
    widen(bounds.minLongitude, bounds.maxLongitude);
    const double fitting =
        getZoomThatFits(bounds.minLatitude, bounds.minLongitude, bounds.maxLatitude, bounds.maxLongitude,
                        width() - (left + right), height() - (top + bottom), 0.1);
    // The zoom has to be set before the corners are measured below, since their pixels depend on
    // it. Rounding down keeps the box in view: 11.7 becomes 11, whereas 12 would enlarge it beyond
    // the fit.
    setZoom(integerZoom ? std::floor(fitting) : fitting);

    const QPointF first = locationToScreenXY(GpsPoint(bounds.minLongitude, bounds.maxLatitude));
    const QPointF last = locationToScreenXY(GpsPoint(bounds.maxLongitude, bounds.minLatitude));
    const QPointF center = locationToScreenXY(GpsPoint((bounds.minLongitude + bounds.maxLongitude) / 2,
                                                       (bounds.minLatitude + bounds.maxLatitude) / 2));
    const Axis across{"left", "right", first.x(), center.x(), last.x(), width(), left, right};
    const Axis down{"top", "bottom", first.y(), center.y(), last.y(), height(), top, bottom};
    setLocation(screenXYToLocation(across.centerFor(hAlign), down.centerFor(vAlign)));
}

void MapBase::announceZoomChanged()
{
    dispatchEvent(ZoomChanged);
    // Goes through a copy, because an overlay may register another in response and so change the
    // list.
    for (IMapOverlay* overlay : std::vector(_overlays))
        overlay->zoomChanged(_zoom);
}

void MapBase::announceLocationChanged()
{
    dispatchEvent(LocationChanged);
    for (IMapOverlay* overlay : std::vector(_overlays))
        overlay->locationChanged(_location);
}

void MapBase::zoomCenter(double zoom, double x, double y, bool byUser)
{
    // Has to be read before the zoom changes, while the point still shows this place.
    const GpsPoint place = screenXYToLocation(x, y);
    if (byUser)
        userSetZoom(zoom);
    else
        setZoom(zoom);
    // On a map 800 wide, a place at x 500 is 100 right of the centre. One level closer, at twice
    // the scale, it is at 600; a centre at 600 - 100 = 500 brings it back to 500 on screen.
    const QPointF center = locationToScreenXY(place) - (QPointF(x, y) - boundingRect().center());
    setLocation(screenXYToLocation(center.x(), center.y()));
}

void MapBase::offerTap(QPointF pixel)
{
    for (auto overlay = _overlays.rbegin(); overlay != _overlays.rend(); ++overlay) {
        if ((*overlay)->takeTap(pixel))
            return;
    }
}

void MapBase::itemChange(ItemChange change, const ItemChangeData& value)
{
    IMap::itemChange(change, value);
    auto* overlay = change == ItemChildAddedChange ? dynamic_cast<IMapOverlay*>(value.item) : nullptr;
    if (!overlay)
        return;
    // Setting the map may already register the overlay, which does no harm as addOverlay ignores a
    // second time.
    if (overlay->map() != this)
        overlay->setMap(this);
    addOverlay(*overlay);
    // Needed for an overlay that was registered before it became a child: addOverlay returns early
    // for it, and its position now counts from the map's corner.
    cover(*value.item);
}

void MapBase::geometryChange(const QRectF& now, const QRectF& before)
{
    IMap::geometryChange(now, before);
    for (IMapOverlay* overlay : _overlays) {
        if (auto* item = dynamic_cast<QQuickItem*>(overlay))
            cover(*item);
    }
}

void MapBase::cover(QQuickItem& overlay) const
{
    // A child's position is relative to the map, so it sits at the origin. Any other overlay gets
    // the map's own position, which fits one that shares the map's parent.
    overlay.setPosition(overlay.parentItem() == this ? QPointF() : position());
    overlay.setSize(size());
}

} // namespace fq
