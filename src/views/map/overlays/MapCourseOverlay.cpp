#include "views/map/overlays/MapCourseOverlay.h"

#include "platform/Property.h"

namespace fq {
namespace {

constexpr double LeastWidth = 2;

} // namespace

MapCourseOverlay::MapCourseOverlay()
{
    connect(this, &MapOverlay::mapReplaced, this, [this] { _projected.reset(); });
}

void MapCourseOverlay::setRoute(RoutePtr route)
{
    _route = std::move(route);
    _projected.reset();
    forceUpdate();
}

void MapCourseOverlay::setLineColor(const QColor& color)
{
    assign(this, _lineColor, color, &MapCourseOverlay::lookChanged);
}

bool MapCourseOverlay::takeTap(QPointF pixel)
{
    if (!map() || !isVisible() || !sprite().contains(pixel - sprite().position()))
        return false;
    dispatchEvent(MapEvent(CourseClicked, *map(), map()->screenXYToLocation(pixel.x(), pixel.y())));
    return true;
}

void MapCourseOverlay::addStyles()
{
    MapSpriteOverlay::addStyles();
    addStyleNames({"lineColor", "lineAlpha", "lineThickness"});
}

void MapCourseOverlay::buildSprite(MapSprite& graphics)
{
    graphics.clear();
    if (!map() || !_route || _route->empty())
        return;
    if (!_projected)
        _projected.emplace(*_route, *map());

    const QList<QPolygonF> parts = _projected->partsWithin(reach(), map()->projectionToScreen());
    const double width = LeastWidth + map()->zoom() / map()->MAX_ZOOM() * lineThickness;
    QColor color = _lineColor;
    color.setAlphaF(static_cast<float>(lineAlpha));
    graphics.drawLine({parts, width, color});
    if (mouseAreaIncrease > 1)
        graphics.drawLine({parts, width * mouseAreaIncrease, Qt::transparent});
}

} // namespace fq
