/*
 * Turns news of the map and of the item itself into redraws. A new location or zoom sets mapChange
 * and calls updateContent at once, while a new map, a new size or being shown again asks for a
 * polish, which reaches updateContent through updatePolish.
 */
#include "views/map/overlays/MapOverlay.h"

#include "components/Layouts.h"
#include "platform/Property.h"

#include <cmath>

namespace fq {

MapOverlay::MapOverlay()
{
    setClip(true);
}

void MapOverlay::setMap(IMap* map)
{
    assign(this, _map, map, &MapOverlay::mapReplaced);
    if (map)
        map->addOverlay(*this);
    polish();
}

void MapOverlay::locationChanged(const GpsPoint& /*location*/)
{
    mapChange = true;
    updateContent();
}

void MapOverlay::zoomChanged(double /*zoom*/)
{
    mapChange = true;
    updateContent();
}

void MapOverlay::update()
{
    if (isVisible())
        updateContent();
}

void MapOverlay::updateContent()
{
    // Clearing the flag ends the round: polish leads back here through updatePolish, and that pass
    // finds it false. With updateContentInvalidatesOnMapChange off, the flag stays set.
    if (updateContentInvalidatesOnMapChange && std::exchange(mapChange, false))
        polish();
}

ItemPtr<QQuickItem> MapOverlay::createText(const QString& text, const QString& textStyle, double alpha,
                                           bool shadow)
{
    Layouts& layouts = Layouts::instance();
    ItemPtr<QQuickItem> label(layouts.make("views/map/overlays/MapLabel.qml", *this, *this).release());
    label->setParent(this);
    label->setProperty("look", layouts.style(textStyle));
    label->setProperty("shadow", shadow);
    label->setProperty("text", text);
    label->setOpacity(alpha);
    return label;
}

void MapOverlay::positionImage(QQuickItem& image, double x, double y, const QString& hAlign,
                               const QString& vAlign)
{
    const auto share = [](const QString& alignment, const char* far) {
        return alignment == far ? 1 : alignment == "center" ? 0.5 : 0;
    };
    // An image of 40 by 20 put at (100.5, 50) with center and bottom lands at (80, 30); an
    // unlisted alignment such as left takes off nothing.
    image.setPosition({std::floor(x - image.width() * share(hAlign, "right")),
                       std::floor(y - image.height() * share(vAlign, "bottom"))});
}

void MapOverlay::geometryChange(const QRectF& now, const QRectF& before)
{
    BaseComponent::geometryChange(now, before);
    // Children are placed relative to the overlay, so a mere move needs no redraw.
    if (now.size() == before.size())
        return;
    mapChange = true;
    polish();
}

void MapOverlay::itemChange(ItemChange change, const ItemChangeData& value)
{
    BaseComponent::itemChange(change, value);
    // It has let `update` pass while it was hidden.
    if (change == ItemVisibleHasChanged && value.boolValue)
        polish();
}

} // namespace fq
