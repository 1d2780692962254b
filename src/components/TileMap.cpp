/*
 * Holds one view, a centre on the unit square with a level and a map type, and hands it to the
 * tile layer through `showTiles` when any part of it changes. Input events go to the gestures,
 * which can move the view again through `shift`. `moveTo` stores centre and level together and
 * shows the tiles before it emits, so listeners find the new view in place. The level stays within
 * 0 and `MaxLevel`: `setLevel` refuses others and `shift` clamps.
 */
#include "components/TileMap.h"

#include "components/WebMercator.h"

#include <algorithm>

namespace fq {

TileMap::TileMap()
{
    // The middle of the United States, where the default satellite pictures have their detail.
    _view.center = WebMercator::project(GpsPoint(-98, 39));
    // So `restoreState` has a view to return to before the first `saveState`.
    _saved = _view;
    connect(&_tiles.loader(), &TileLoader::failingChanged, this, &TileMap::tilesFailingChanged);
}

void TileMap::setKey(const QString& key)
{
    _key = key;
    showTiles();
}

void TileMap::setMapType(const QString& type)
{
    _view.mapType = type;
    showTiles();
}

void TileMap::setDraggable(bool draggable)
{
    setAcceptedMouseButtons(draggable ? Qt::LeftButton : Qt::NoButton);
    setAcceptTouchEvents(draggable);
}

// A change of whole level emits `levelChanged` alone. Asked for 12 during a zoom at 11.8,
// `level()` was 12 already, so `moved` reports the last 0.2.
void TileMap::setLevel(int level)
{
    if (level < 0 || level > MaxLevel)
        return;
    _gestures.stopGliding();
    _gestures.stopZooming();
    const int before = this->level();
    const double exactBefore = std::exchange(_view.level, level);
    showTiles();
    if (level != before)
        emit levelChanged();
    else if (level != exactBefore) // A zoom was cut short just before this level.
        emit moved();
}

GpsPoint TileMap::center() const
{
    return WebMercator::unproject(_view.center);
}

void TileMap::setCenter(const GpsPoint& position)
{
    _gestures.stopGliding();
    moveTo(WebMercator::project(position), _view.level);
    emit moveEnded();
}

QTransform TileMap::worldToItem() const
{
    const double scale = WebMercator::worldSize(_view.level);
    // Puts the view's centre at the item's middle. At level 1 the world is 512 pixels wide, so in
    // a 400 by 300 item a centre of (0.5, 0.5) gives an origin of (-56, -106).
    const QPointF origin = boundingRect().center() - _view.center * scale;
    return {scale, 0, 0, scale, origin.x(), origin.y()};
}

QPointF TileMap::positionToPixel(const GpsPoint& position) const
{
    return worldToItem().map(WebMercator::project(position));
}

GpsPoint TileMap::pixelToPosition(QPointF pixel) const
{
    return WebMercator::unproject(worldToItem().inverted().map(pixel));
}

void TileMap::restoreState()
{
    jumpTo(_saved);
}

void TileMap::bestFit(const GpsPoint& corner, const GpsPoint& opposite)
{
    const QRectF box = QRectF(WebMercator::project(corner), WebMercator::project(opposite)).normalized();
    const auto fits = [&](int level) {
        const QSizeF pixels = box.size() * WebMercator::worldSize(level);
        return pixels.width() <= width() - 2 * bestFitMargin
               && pixels.height() <= height() - 2 * bestFitMargin;
    };
    // With 360 pixels free and a box 0.1 wide, level 4 needs 409.6 and level 3 needs 204.8, so 3
    // is taken. Level 0 is taken even if the box does not fit.
    int level = MaxLevel;
    while (level > 0 && !fits(level))
        --level;
    jumpTo({box.center(), static_cast<double>(level), _view.mapType});
}

void TileMap::shift(QPointF from, QPointF to, double level)
{
    level = std::clamp<double>(level, 0, MaxLevel);
    const QPointF middle = boundingRect().center();
    // The place under `from` at the old level has to lie under `to` at the new one. Zooming from 0
    // to 1 about a pixel 64 right of the middle moves the centre by 64/256 - 64/512 = 0.125.
    const QPointF step =
        (from - middle) / WebMercator::worldSize(_view.level) - (to - middle) / WebMercator::worldSize(level);
    moveTo(WebMercator::heldInWorld(_view.center + step), level);
}

void TileMap::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && !value.boolValue)
        _gestures.finish();
}

void TileMap::geometryChange(const QRectF& now, const QRectF& before)
{
    QQuickItem::geometryChange(now, before);
    if (now.size() == before.size())
        return;
    _tiles.setSize(now.size());
    showTiles();
    emit resized();
}

void TileMap::mousePressEvent(QMouseEvent* event)
{
    _gestures.touch({event->position()}, event->timestamp());
}

void TileMap::mouseMoveEvent(QMouseEvent* event)
{
    _gestures.touch({event->position()}, event->timestamp());
}

void TileMap::mouseReleaseEvent(QMouseEvent* event)
{
    _gestures.touch({}, event->timestamp());
}

void TileMap::touchEvent(QTouchEvent* event)
{
    if (event->type() == QEvent::TouchCancel) {
        _gestures.cancel();
        return;
    }
    // One event can tell of fingers that moved, came and went. They are taken in that order.
    for (const auto without : {QEventPoint::Pressed, QEventPoint::Unknown, QEventPoint::Released}) {
        QList<QPointF> fingers;
        for (const QEventPoint& point : event->points()) {
            if (point.state() != without)
                fingers.append(point.position());
        }
        _gestures.touch(fingers, event->timestamp());
    }
}

void TileMap::wheelEvent(QWheelEvent* event)
{
    // `setDraggable` sets this flag, so a map that cannot be dragged leaves the wheel to what lies
    // behind it.
    event->setAccepted(acceptTouchEvents());
    if (event->isAccepted())
        _gestures.turnWheel(event->angleDelta().y(), event->position());
}

const TileSource& TileMap::source() const
{
    return _view.mapType == Hybrid ? Settings::instance().hybridTiles : Settings::instance().streetTiles;
}

void TileMap::jumpTo(const View& view)
{
    _gestures.stopGliding();
    _gestures.stopZooming();
    _view.mapType = view.mapType;
    // Rounded, since a view saved during a zoom may lie between levels.
    moveTo(view.center, qRound(view.level));
    emit moveEnded();
}

void TileMap::moveTo(QPointF center, double level)
{
    const int before = this->level();
    _view.center = center;
    _view.level = level;
    showTiles();
    if (this->level() != before)
        emit levelChanged();
    emit moved();
}

void TileMap::showTiles()
{
    QString urlTemplate = source().urlTemplate;
    if (_key.isEmpty() && urlTemplate.contains("{key}"))
        urlTemplate.clear();
    // The lesser of the two levels: a provider that ends at 16 still serves a map at 18, its tiles
    // drawn four times as large.
    _tiles.show(urlTemplate.replace("{key}", _key), std::clamp(source().maxLevel, 0, level()), worldToItem());
}

} // namespace fq
