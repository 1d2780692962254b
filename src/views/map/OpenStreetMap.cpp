/*
 * Backs the map interface of MapBase with a TileMap, made once by complete. Until then calls are
 * kept in MapBase or answered by it, apart from the fit, which gives the lowest zoom. Changes run
 * both ways: setters pass values to the tile map, and its signals bring the user's moves and zooms
 * back to MapBase. Two flags stop a setter's own change from coming back as if the user had made
 * it.
 */
#include "views/map/OpenStreetMap.h"

#include "components/WebMercator.h"
#include "platform/Numbers.h"

#include <QScopedValueRollback>

namespace fq {
namespace {

constexpr int FirstLevel = 4;
constexpr double FitMargin = 20;

} // namespace

void OpenStreetMap::complete()
{
    if (_map)
        return;
    _map = std::make_unique<TileMap>();
    _map->setKey(Settings::instance().mapKey);
    _map->setLevel(FirstLevel);
    _map->setParentItem(this);
    // The map goes behind children that were there before it, so they stay visible over it. The
    // list cannot be empty, as the map has just joined it.
    if (const QQuickItem* first = childItems().constFirst(); first != map())
        _map->stackBefore(first);
    _map->setDraggable(true);
    _map->setSize(size());
    applyMapType(showStreets());

    // Connected after the setup above, so the first level, size and map type do not reach these
    // handlers.
    connect(map(), &TileMap::moved, this, &OpenStreetMap::mapMoved);
    connect(map(), &TileMap::moveEnded, this, &OpenStreetMap::mapMoved);
    connect(map(), &TileMap::levelChanged, this, &OpenStreetMap::mapZoomed);
    connect(map(), &TileMap::resized, this, [this] { dispatchEvent(Resize); });
    connect(map(), &TileMap::dragged, this, [this] { dispatchEvent(UserSetLocation); });
    connect(map(), &TileMap::tapped, this, &OpenStreetMap::offerTap);
    connect(map(), &TileMap::tilesFailingChanged, this, &OpenStreetMap::attributionChanged);

    dispatchEvent(MapReady);
    announceZoomChanged();
    announceLocationChanged();
}

void OpenStreetMap::setZoom(double zoom)
{
    // The tile map takes whole levels. Without the flag, mapZoomed would write that level over a
    // zoom such as 12.4, which MapBase is to keep.
    const QScopedValueRollback setting(_settingZoom, true);
    const double held = Numbers::held(zoom, MIN_ZOOM(), MAX_ZOOM());
    if (_map)
        _map->setLevel(Numbers::toInt(held));
    MapBase::setZoom(held);
}

void OpenStreetMap::setLocation(const GpsPoint& location)
{
    const QScopedValueRollback setting(_settingLocation, true);
    if (_map)
        _map->setCenter(location);
    MapBase::setLocation(location);
}

void OpenStreetMap::setShowStreets(bool show)
{
    if (show == showStreets())
        return;
    if (_map)
        applyMapType(show);
    MapBase::setShowStreets(show);
    // Holds the zoom again to the limits that apply after the switch.
    setZoom(zoom());
}

QPointF OpenStreetMap::locationToScreenXY(const GpsPoint& location) const
{
    return _map ? _map->positionToPixel(location) : MapBase::locationToScreenXY(location);
}

GpsPoint OpenStreetMap::screenXYToLocation(double x, double y) const
{
    return _map ? _map->pixelToPosition({x, y}) : MapBase::screenXYToLocation(x, y);
}

QPointF OpenStreetMap::project(const GpsPoint& location) const
{
    // Gives world coordinates, which projectionToScreen turns into pixels; the two must use the
    // same projection.
    return WebMercator::project(location);
}

QTransform OpenStreetMap::projectionToScreen() const
{
    return _map ? _map->worldToItem() : MapBase::projectionToScreen();
}

double OpenStreetMap::getZoomThatFits(double minLatitude, double minLongitude, double maxLatitude,
                                      double maxLongitude, double /*width*/, double /*height*/,
                                      double /*precision*/)
{
    if (!_map)
        return MIN_ZOOM();
    // The fit is tried on the live map, so its state is saved first and restored once the level is
    // read.
    _map->saveState();
    _map->bestFitMargin = FitMargin;
    _map->bestFit(GpsPoint(minLongitude, minLatitude), GpsPoint(maxLongitude, maxLatitude));
    const int level = _map->level();
    _map->restoreState();
    return level;
}

QString OpenStreetMap::credit() const
{
    if (!_map || !_map->tilesFailing())
        return attribution();
    return attribution().isEmpty() ? NoTiles : NoTiles + u'\n' + attribution();
}

void OpenStreetMap::componentComplete()
{
    MapBase::componentComplete();
    complete();
}

void OpenStreetMap::geometryChange(const QRectF& now, const QRectF& before)
{
    MapBase::geometryChange(now, before);
    if (_map)
        _map->setSize(now.size());
}

void OpenStreetMap::applyMapType(bool streets)
{
    _map->setMapType(streets ? TileMap::Streets : TileMap::Hybrid);
    emit attributionChanged();
}

void OpenStreetMap::mapMoved()
{
    if (!_settingLocation)
        MapBase::setLocation(_map->center());
}

void OpenStreetMap::mapZoomed()
{
    if (!_settingZoom)
        MapBase::setZoom(_map->level());
}

} // namespace fq
