#pragma once

#include "components/TileLoader.h"

#include <QQuickItem>
#include <QTransform>

namespace fq {

/// Draws the tiles of one view of the world, and has them loaded while it shows. Where it has no tile, what
/// lies behind it shows through.
class TileLayer : public QQuickItem {
    Q_OBJECT

public:
    explicit TileLayer(QQuickItem* parent);

    /// Shows the tiles of `level`, with the projection's unit square laid on the item by `worldToItem`.
    void show(const QString& urlTemplate, int level, const QTransform& worldToItem);
    const TileLoader& loader() const { return _loader; }

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    /// A part of an image, and where it goes.
    struct Patch {
        QImage image;
        QRectF source;
        QRectF target;
    };

    std::vector<TileId> tilesInView() const;
    QRectF rectOf(const TileId& id) const;
    bool addPatch(const TileId& place, int levelsUp = 0);
    void addStandIns(const TileId& id);

    TileLoader _loader;
    int _level = 0;
    QTransform _worldToItem;
    std::vector<Patch> _patches;
};

} // namespace fq
