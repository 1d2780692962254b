#pragma once

#include <QColor>
#include <QPolygonF>
#include <QQuickPaintedItem>

namespace fq::profile {

/// The silhouette and the grid's lines. They are painted only when they differ, which a live fix never
/// makes them do.
class ProfileBackdrop : public QQuickPaintedItem {
public:
    struct Drawing {
        std::vector<std::pair<QPolygonF, QColor>> legs;
        std::vector<std::pair<QRectF, QColor>> lines;

        bool operator==(const Drawing&) const = default;
    };

    using QQuickPaintedItem::QQuickPaintedItem;

    void setDrawing(Drawing drawing);
    void paint(QPainter* painter) override;

private:
    Drawing _drawing;
};

} // namespace fq::profile
