#pragma once

#include <QColor>
#include <QPolygonF>
#include <QQuickItem>
#include <QSGGeometry>

#include <memory>
#include <optional>

namespace fq {

struct Rib;

/// A layer of thick lines with round ends and joins. Moving it costs nothing, however much it holds.
///
/// The lines fade out over their last pixel, which smooths their edges without multisampling.
class MapSprite : public QQuickItem {
    Q_OBJECT

public:
    struct Line {
        QList<QPolygonF> parts;
        double width = 0;
        QColor color;
    };

    /// Shows evenly all round the lines, as a casing, so that they stand out on any ground.
    struct Shadow {
        double distance = 2;
        QColor color = Qt::black;
    };

    explicit MapSprite(QQuickItem* parent);

    void clear();
    void drawLine(Line line);
    const std::vector<Line>& lines() const { return _lines; }
    void setShadow(std::optional<Shadow> shadow);

    /// Whether the point is on a line, be that visible or not.
    bool contains(const QPointF& point) const override;

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    std::vector<Line> _lines;
    std::optional<Shadow> _shadow;
    /// What the one triangle strip for everything is made of, in drawing order.
    struct Stroke {
        std::shared_ptr<const std::vector<std::vector<Rib>>> parts;
        double width;
        QColor color;
    };
    std::vector<Stroke> _strokes;
    bool _changed = false;
};

} // namespace fq
