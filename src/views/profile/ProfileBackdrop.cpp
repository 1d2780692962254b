/*
 * Keeps a copy of the last drawing, compares by value to decide on a repaint, and paints the legs
 * before the lines, so that the grid lies over the silhouette.
 */
#include "views/profile/ProfileBackdrop.h"

#include <QPainter>

namespace fq::profile {

void ProfileBackdrop::setDrawing(Drawing drawing)
{
    if (drawing == _drawing)
        return;
    _drawing = std::move(drawing);
    update();
}

void ProfileBackdrop::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QColor::fromRgbF(0, 0, 0, 0.25));
    for (const auto& [outline, color] : _drawing.legs) {
        painter->setBrush(color);
        painter->drawPolygon(outline);
    }
    for (const auto& [line, color] : _drawing.lines)
        painter->fillRect(line, color);
}

} // namespace fq::profile
