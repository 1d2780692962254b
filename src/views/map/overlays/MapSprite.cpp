#include "views/map/overlays/MapSprite.h"

#include "views/map/overlays/ProjectedRoute.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QVector2D>

#include <algorithm>
#include <array>
#include <cmath>

namespace fq {

/// A cut across a line: a point of its middle, and the way to its edge for a half width of 1.
struct Rib {
    QVector2D middle;
    QVector2D across;
};

namespace {

using Vertex = QSGGeometry::ColoredPoint2D;

/// A turn of up to 30 degrees is mitred, and a sharper one is rounded in steps of that size.
constexpr float StepCosine = 0.866F;
constexpr float StepSine = 0.5F;

/// Swings a rib about its middle, which sweeps out a round join or end.
void addTurn(std::vector<Rib>& ribs, QVector2D middle, QVector2D from, QVector2D to)
{
    const float sine = from.x() * to.y() < from.y() * to.x() ? -StepSine : StepSine;
    ribs.push_back({middle, from});
    while (QVector2D::dotProduct(from, to) < StepCosine) {
        from = {from.x() * StepCosine - from.y() * sine, from.x() * sine + from.y() * StepCosine};
        ribs.push_back({middle, from});
    }
    ribs.push_back({middle, to});
}

std::vector<Rib> ribsOf(const QPolygonF& points)
{
    std::vector<Rib> ribs;
    ribs.reserve(2 * points.size());
    QVector2D before;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QVector2D corner(points[i - 1]);
        const QVector2D along = QVector2D(points[i] - points[i - 1]).normalized();
        if (along.isNull())
            continue;
        const QVector2D across(-along.y(), along.x());
        if (const float cosine = QVector2D::dotProduct(before, across); cosine >= StepCosine)
            ribs.push_back({corner, (before + across) / (1 + cosine)});
        else
            addTurn(ribs, corner, before.isNull() ? -across : before, across);
        before = across;
    }
    if (!before.isNull())
        addTurn(ribs, QVector2D(points.last()), before, -before);
    return ribs;
}

/// Three bands along the ribs: a fading edge, the body, and the other edge.
constexpr std::size_t Bands = 3;

std::size_t verticesOf(const std::vector<Rib>& ribs)
{
    return ribs.empty() ? 0 : Bands * (2 * ribs.size() + 2);
}

/// Writes `verticesOf` the ribs from `strip` on, and moves it past them.
void addStroke(Vertex*& strip, const std::vector<Rib>& ribs, double width, const QColor& color, double pixel)
{
    if (ribs.empty())
        return;
    struct Edge {
        double offset;
        QRgb rgba;
    };
    const QRgb solid = qPremultiply(color.rgba());
    const double inner = std::max(width - pixel, 0.0) / 2;
    const std::array<Edge, 4> edges{
        {{-inner - pixel, 0}, {-inner, solid}, {inner, solid}, {inner + pixel, 0}}};
    const auto add = [&](const Rib& rib, const Edge& edge) {
        const QVector2D at = rib.middle + rib.across * static_cast<float>(edge.offset);
        (strip++)->set(at.x(), at.y(), qRed(edge.rgba), qGreen(edge.rgba), qBlue(edge.rgba),
                       qAlpha(edge.rgba));
    };
    for (std::size_t band = 0; band < Bands; ++band) {
        // With its first and last vertex doubled, a band is joined to the next by triangles without area.
        add(ribs.front(), edges[band]);
        for (const Rib& rib : ribs) {
            add(rib, edges[band]);
            add(rib, edges[band + 1]);
        }
        add(ribs.back(), edges[band + 1]);
    }
}

} // namespace

MapSprite::MapSprite(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // A drawing made for another zoom is scaled about the overlay's corner, as the map is.
    setTransformOrigin(TopLeft);
}

void MapSprite::clear()
{
    if (!std::exchange(_lines, {}).empty())
        polish();
}

void MapSprite::drawLine(Line line)
{
    _lines.push_back(std::move(line));
    polish();
}

void MapSprite::setShadow(std::optional<Shadow> shadow)
{
    _shadow = shadow;
    if (!_lines.empty())
        polish();
}

bool MapSprite::contains(const QPointF& point) const
{
    return std::ranges::any_of(_lines, [&](const Line& line) {
        const auto isHit = [&](QPointF a, QPointF b) {
            return ProjectedRoute::distanceToStretch(point, a, b) <= line.width / 2;
        };
        return std::ranges::any_of(line.parts, [&](const QPolygonF& part) {
            return std::adjacent_find(part.begin(), part.end(), isHit) != part.end();
        });
    });
}

void MapSprite::updatePolish()
{
    // Only the ribs are kept here; the vertices, four and a half times their size, only in the node.
    _strokes.clear();
    for (const Line& line : _lines) {
        if (line.color.alpha() == 0)
            continue;
        auto parts = std::make_shared<std::vector<std::vector<Rib>>>(line.parts.size());
        std::ranges::transform(line.parts, parts->begin(), ribsOf);
        if (_shadow)
            _strokes.push_back({parts, line.width + _shadow->distance, _shadow->color});
        _strokes.push_back({parts, line.width, line.color});
    }
    _changed = true;
    update();
}

QSGNode* MapSprite::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    if (old && !std::exchange(_changed, false))
        return old;
    std::size_t vertices = 0;
    for (const Stroke& stroke : _strokes) {
        for (const auto& ribs : *stroke.parts)
            vertices += verticesOf(ribs);
    }
    if (vertices == 0) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (!node) {
        node = new QSGGeometryNode;
        // The index type keeps the renderer from merging the strip into a batch, which holds 65,535 vertices.
        node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                                          QSGGeometry::UnsignedIntType));
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    node->geometry()->allocate(static_cast<int>(vertices));
    const double pixel = window() ? 1 / window()->effectiveDevicePixelRatio() : 1;
    Vertex* strip = node->geometry()->vertexDataAsColoredPoint2D();
    for (const Stroke& stroke : _strokes) {
        for (const auto& ribs : *stroke.parts)
            addStroke(strip, ribs, stroke.width, stroke.color, pixel);
    }
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace fq
