#include "components/TileLayer.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

namespace fq {
namespace {

/// Any coarser, and a stand-in would be a few pixels blown up.
constexpr int MaxLevelsUp = 6;

/// Holds the textures of its children, by the cache keys of their images.
struct TilesNode : QSGNode {
    std::map<qint64, std::shared_ptr<QSGTexture>> textures;
};

} // namespace

TileLayer::TileLayer(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setClip(true);
    connect(&_loader, &TileLoader::changed, this, &TileLayer::polish);
}

void TileLayer::show(const QString& urlTemplate, int level, const QTransform& worldToItem)
{
    _loader.setUrlTemplate(urlTemplate);
    _level = level;
    _worldToItem = worldToItem;
    // Only the view that a frame finds is loaded, not those that were passed through on the way to it.
    if (isVisible())
        polish();
}

void TileLayer::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged && change != ItemSceneChange)
        return;
    _loader.want({});
    polish();
}

void TileLayer::updatePolish()
{
    const std::vector<TileId> ids = tilesInView();
    _loader.want(ids);
    _patches.clear();
    for (const TileId& id : ids) {
        if (!addPatch(id) && !_loader.hasFailed(id))
            addStandIns(id);
    }
    update();
}

QSGNode* TileLayer::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    auto* root = old ? static_cast<TilesNode*>(old) : new TilesNode;
    auto before = std::exchange(root->textures, {});
    QSGNode* spare = root->firstChild();
    for (const Patch& patch : _patches) {
        auto& texture = before[patch.image.cacheKey()];
        if (!texture)
            texture.reset(window()->createTextureFromImage(patch.image));
        root->textures.emplace(patch.image.cacheKey(), texture);

        auto* node = spare ? static_cast<QSGImageNode*>(spare) : window()->createImageNode();
        node->setTexture(texture.get());
        node->setFiltering(QSGTexture::Linear);
        node->setSourceRect(patch.source);
        node->setRect(patch.target);
        if (!spare)
            root->appendChildNode(node);
        spare = node->nextSibling();
    }
    while (spare)
        delete std::exchange(spare, spare->nextSibling());
    return root;
}

/// From the middle outwards.
std::vector<TileId> TileLayer::tilesInView() const
{
    if (!window() || !isVisible() || size().isEmpty())
        return {};
    const double count = std::exp2(_level);
    const QRectF view =
        (_worldToItem.inverted() * QTransform::fromScale(count, count)).mapRect(boundingRect());
    const QRectF inWorld = view & QRectF(0, 0, count, count);

    std::vector<TileId> ids;
    for (int row = static_cast<int>(inWorld.top()); row < inWorld.bottom(); ++row) {
        for (int column = static_cast<int>(inWorld.left()); column < inWorld.right(); ++column)
            ids.push_back({_level, column, row});
    }
    std::ranges::sort(ids, {}, [&](const TileId& id) {
        return (QPointF(id.column + 0.5, id.row + 0.5) - view.center()).manhattanLength();
    });
    return ids;
}

/// On whole pixels, so that tiles are sharp and meet without a seam.
QRectF TileLayer::rectOf(const TileId& id) const
{
    const double ratio = window()->effectiveDevicePixelRatio();
    const auto corner = [&](int column, int row) {
        const QPointF pixels = _worldToItem.map(QPointF(column, row) / std::exp2(id.level)) * ratio;
        return QPointF(std::floor(pixels.x() + 0.5), std::floor(pixels.y() + 0.5)) / ratio;
    };
    return {corner(id.column, id.row), corner(id.column + 1, id.row + 1)};
}

/// Fills a tile's place from the tile that covers it `levelsUp` levels higher, if that is in memory.
bool TileLayer::addPatch(const TileId& place, int levelsUp)
{
    const int parts = 1 << levelsUp;
    const QImage image = _loader.image({place.level - levelsUp, place.column / parts, place.row / parts});
    if (image.isNull())
        return false;
    const QSizeF part = QSizeF(image.size()) / parts;
    const QPointF corner(place.column % parts * part.width(), place.row % parts * part.height());
    _patches.push_back({image, {corner, part}, rectOf(place)});
    return true;
}

/// The nearest coarser tile and, for a view that has just been zoomed out, the finer ones on top of it.
void TileLayer::addStandIns(const TileId& id)
{
    for (int levelsUp = 1; levelsUp <= std::min(id.level, MaxLevelsUp); ++levelsUp) {
        if (addPatch(id, levelsUp))
            break;
    }
    for (int quarter = 0; quarter < 4; ++quarter)
        addPatch({id.level + 1, 2 * id.column + quarter % 2, 2 * id.row + quarter / 2});
}

} // namespace fq
