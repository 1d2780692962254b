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
    const QPointF now = map()->locationToScreenXY(anchor);
    const QPointF shift = now - QPointF(_baseX, _baseY);
    const double scale = map()->projectionToScreen().m11();
    const auto isSmallPan = [this](double pixels) {
        return std::abs(pixels) > LeastShift && std::abs(pixels) < maxScrollChange;
    };
    if (map()->zoom() == _baseZoom && scale == _baseScale && isSmallPan(shift.x()) && isSmallPan(shift.y())) {
        _sprite.setPosition(shift);
        return;
    }
    buildSprite(_sprite);
    _sprite.setShadow(dropShadow ? std::optional(shadow) : std::nullopt);
    _sprite.setPosition({});
    _baseZoom = map()->zoom();
    _baseScale = scale;
    _baseX = now.x();
    _baseY = now.y();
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

QRectF MapSpriteOverlay::reach() const
{
    return boundingRect() + (QMarginsF() + maxScrollChange + Overhang);
}

} // namespace fq
