/*
 * Turns a source name or URL into an image of the size in which it appears on screen, and hands
 * that to the scene graph as a texture. Changes of source, look, size or pixel ratio mark the
 * image stale and ask for a polish. `updatePolish` then makes the image, and `updatePaintNode`
 * uploads it if it is a different one.
 */
#include "components/Picture.h"

#include "platform/Property.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace fq {

Picture::Picture(QQuickItem* parent) : EventItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &Picture::lookChanged, this, &Picture::invalidate);
}

void Picture::setSource(const QString& source)
{
    if (!assign(this, _source, source, &Picture::sourceChanged))
        return;
    PictureCache& cache = PictureCache::instance();
    _fetched = PictureCache::isUrl(source) ? cache.fetch(source) : nullptr;
    // Ends the subscription to the previous picture, whose late arrival would otherwise set the
    // size of this one.
    _loading = {};
    if (_fetched)
        _loading = _fetched->addEventListener(FetchedPicture::Done,
                                              [this] { setNaturalSize(_fetched->naturalSize()); });
    // A picture that is already loaded has its size now; one still loading counts as empty until
    // `Done`.
    setNaturalSize(_fetched ? _fetched->naturalSize() : cache.builtInSize(source));
}

void Picture::setTint(const QColor& tint)
{
    assign(this, _tint, tint, &Picture::lookChanged);
}

void Picture::setKeepAspect(bool keep)
{
    assign(this, _keepAspect, keep, &Picture::lookChanged);
}

void Picture::geometryChange(const QRectF& now, const QRectF& before)
{
    EventItem::geometryChange(now, before);
    if (now.size() != before.size())
        invalidate();
}

void Picture::itemChange(ItemChange change, const ItemChangeData& value)
{
    EventItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        invalidate();
    else if (change == ItemVisibleHasChanged && _stale)
        polish();
}

void Picture::updatePolish()
{
    // Visibility is tested first, so a hidden item stays stale and `itemChange` polishes it when
    // it is shown.
    if (!isVisible() || !std::exchange(_stale, false))
        return;
    // The length of one item unit in the scene. An item 24 wide, scaled by 2 on a screen of ratio
    // 1.5, needs 72 pixels.
    const double enlargement = QLineF(mapToScene({0, 0}), mapToScene({1, 0})).length();
    const QSize pixels =
        (paintedRect().size() * enlargement * window()->effectiveDevicePixelRatio()).toSize();
    // Fetched pictures are scaled here only to make them smaller; enlarging is left to the
    // texture's filtering.
    if (!_fetched)
        _image = PictureCache::instance().builtIn(_source, pixels, _tint);
    else if (isReady() && !pixels.isEmpty() && pixels.width() < _fetched->image().width())
        _image = _fetched->image().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        _image = _fetched->image();
    update();
}

QSGNode* Picture::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    if (_image.isNull()) {
        delete old;
        return nullptr;
    }
    auto* node = old ? static_cast<QSGImageNode*>(old) : window()->createImageNode();
    // A new node needs its texture even if the image is the one uploaded last, for instance after
    // the old node was deleted above.
    if (std::exchange(_uploaded, _image.cacheKey()) != _image.cacheKey() || !old) {
        // As its owner, the node frees the previous texture when it gets another.
        node->setOwnsTexture(true);
        node->setTexture(window()->createTextureFromImage(_image, QQuickWindow::TextureCanUseAtlas));
        node->setSourceRect(_image.rect());
    }
    node->setFiltering(QSGTexture::Linear);
    node->setRect(paintedRect());
    return node;
}

void Picture::invalidate()
{
    _stale = true;
    polish();
}

void Picture::setNaturalSize(QSize size)
{
    // An invalid size has negative sides, which become zero here and so count as not ready.
    _naturalSize = size.expandedTo({0, 0});
    setImplicitSize(_naturalSize.width(), _naturalSize.height());
    invalidate();
    emit readyChanged();
    if (isReady())
        dispatchEvent(Ready);
}

QRectF Picture::paintedRect() const
{
    if (!_keepAspect || !isReady())
        return boundingRect();
    // A 200 by 100 picture in a 100 by 100 item becomes 100 by 50, with its top at 25.
    QRectF rect({}, QSizeF(_naturalSize).scaled(size(), Qt::KeepAspectRatio));
    rect.moveCenter(boundingRect().center());
    // On whole pixels, or the texture would be resampled and blur.
    return rect.toRect();
}

} // namespace fq
