#include "views/map/overlays/MapSpriteOverlay.h"

#include <cmath>

namespace fq {
namespace {

/// Less than this many pixels is the rounding of the conversions, not a shift.
constexpr double LeastShift = 1e-4;
/// Room for the thickness of a line whose middle is just out of view.
constexpr double Overhang = 100;

} // namespace

MapSpriteOverlay::MapSpriteOverlay()
{
    connect(this, &MapSpriteOverlay::lookChanged, this, &MapSpriteOverlay::forceUpdate);
    connect(this, &MapOverlay::mapReplaced, this, &MapSpriteOverlay::forceUpdate);
}

void MapSpriteOverlay::zoomChanged(double zoom)
{
    _baseZoom = -1;
    MapOverlay::zoomChanged(zoom);
}

void MapSpriteOverlay::addStyles()
{
    MapOverlay::addStyles();
    addStyleName("dropShadow");
}

void MapSpriteOverlay::styleChanged()
{
    MapOverlay::styleChanged();
    shadow.color = getStyleWithDefault("shadowColor", shadow.color).value<QColor>();
    forceUpdate();
}

void MapSpriteOverlay::updateContent()
{
    if (!map())
        return;
    const QPointF now = anchorOnScreen();
    const double scale = map()->projectionToScreen().m11();
    if (map()->zoom() == _baseZoom && scale == _baseScale && keepsDrawing(now - QPointF(_baseX, _baseY))) {
        placeDrawing();
        return;
    }
    _baseZoom = map()->zoom();
    _baseScale = scale;
    _baseX = now.x();
    _baseY = now.y();
    if (buildSprite(_sprite))
        drawingArrived(now, scale);
    else
        placeDrawing();
}

bool MapSpriteOverlay::keepsDrawing(QPointF shift) const
{
    const auto isSmallPan = [this](double pixels) {
        return std::abs(pixels) > LeastShift && std::abs(pixels) < maxScrollChange;
    };
    return isSmallPan(shift.x()) && isSmallPan(shift.y());
}

void MapSpriteOverlay::drawingArrived(QPointF anchorAt, double scale)
{
    _sprite.setShadow(dropShadow ? std::optional(shadow) : std::nullopt);
    _drawnAnchor = anchorAt;
    _drawnScale = scale;
    placeDrawing();
}

QPointF MapSpriteOverlay::anchorOnScreen() const
{
    return map() ? map()->locationToScreenXY(anchor) : QPointF();
}

void MapSpriteOverlay::placeDrawing()
{
    if (!map() || _drawnScale == 0)
        return;
    // Between zooms the map is a scaled copy of itself about the anchor, and so is the drawing.
    const double scale = map()->projectionToScreen().m11() / _drawnScale;
    _sprite.setScale(scale);
    _sprite.setPosition(anchorOnScreen() - _drawnAnchor * scale);
}

void MapSpriteOverlay::geometryChange(const QRectF& now, const QRectF& before)
{
    MapOverlay::geometryChange(now, before);
    // The drawing was cut to the reach of the old size.
    if (now.size() != before.size())
        forceUpdate();
}

void MapSpriteOverlay::forceUpdate()
{
    _baseZoom = -1;
    polish();
}

QRectF MapSpriteOverlay::reach(double margin) const
{
    return boundingRect() + (QMarginsF() + margin + Overhang);
}

} // namespace fq
