/*
 * Renders one square map tile by painting ground, lanes, lake and roads in that order, so that
 * later layers cover earlier ones. A Frame made from the tile's zoom and corner goes to each
 * layer, which uses it to turn pixels into landscape spots and spots back into pixels. Nothing is
 * kept between calls.
 */
#include "race-server/Tiles.h"

#include "race-server/Chance.h"
#include "race-server/Pictures.h"
#include "race-server/Roads.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fq::demo {
namespace {

using landscape::Spot;
using std::numbers::pi;

constexpr int TileSize = 256;
constexpr int DeepestZoom = 22;

struct Palette {
    QColor land, wood, lane, roadEdge, road, water;
};

constexpr Palette StreetColours{{0xF1, 0xEE, 0xE6}, {0xD5, 0xE5, 0xC6}, {0xFF, 0xFF, 0xFF},
                                {0xD2, 0xC8, 0xB4}, {0xFF, 0xFA, 0xE6}, {0xA6, 0xCF, 0xE8}};
constexpr Palette HybridColours{{0x3A, 0x4B, 0x30}, {0x1F, 0x36, 0x24}, {0x54, 0x62, 0x49},
                                {0x2A, 0x33, 0x27}, {0x9A, 0x9C, 0x88}, {0x17, 0x3B, 0x52}};

/// Converts between the landscape and one tile's pixels.
struct Frame {
    int zoom;
    QPointF corner; ///< in pixels of the whole world

    double worldSize() const { return std::ldexp(TileSize, zoom); }

    // Web Mercator: x is linear in longitude, while latitude is stretched through asinh(tan) and
    // subtracted because y grows southwards. Longitude 0 on the equator at zoom 0 is world pixel
    // (128, 128), from which the tile's corner is then taken.
    QPointF pixel(Spot spot) const
    {
        const double north = std::asinh(std::tan(qDegreesToRadians(landscape::latitude(spot))));
        return QPointF(0.5 + landscape::longitude(spot) / 360, 0.5 - north / (2 * pi)) * worldSize() - corner;
    }

    // Undoes pixel() step by step, so the two formulas have to change together.
    Spot spot(QPointF pixel) const
    {
        const QPointF share = (pixel + corner) / worldSize();
        return landscape::spotAt(360 * (share.x() - 0.5),
                                 qRadiansToDegrees(std::atan(std::sinh(2 * pi * (0.5 - share.y())))));
    }

    // Grows by 45% a level from 1 pixel at zoom 11. The lower limit holds from zoom 9 outwards,
    // the upper from zoom 19 inwards.
    double roadWidth() const { return std::clamp(std::pow(1.45, zoom - 11), 0.5, 14.0); }
};

/// Woods thicken towards the mountains. They fade from far out, where they would only be speckle.
void drawGround(QImage& image, const Frame& frame, const Palette& colours)
{
    const double strength = ramp(frame.zoom, 6, 10);
    const double west = frame.spot({0.5, 0}).x();
    // Longitude is linear across a tile, so one step serves every column, while each row needs its
    // own latitude.
    const double milesPerPixel = frame.spot({1.5, 0}).x() - west;
    for (int y = 0; y < TileSize; ++y) {
        const double north = frame.spot({0, y + 0.5}).y();
        for (int x = 0; x < TileSize; ++x) {
            const double east = west + x * milesPerPixel;
            const double cover = noise(east / 2.3, north / 2.3, 40)
                                 + 0.45 * noise(east / 0.6, north / 0.6, 41)
                                 + 0.15 * noise(east / 0.15, north / 0.15, 42) + 0.8 * ramp(-east, 2, 8);
            const double wooded = strength * ramp(cover, 0.4, 0.5);
            const auto mix = [wooded](int open, int wood) { return qRound(open + wooded * (wood - open)); };
            image.setPixel(x, y,
                           qRgb(mix(colours.land.red(), colours.wood.red()),
                                mix(colours.land.green(), colours.wood.green()),
                                mix(colours.land.blue(), colours.wood.blue())));
        }
    }
}

/// A lane every mile, as on the plains.
void drawLanes(QPainter& painter, const Frame& frame, const QRectF& reach, const Palette& colours)
{
    // Each level further out doubles the miles across a tile, so this return also bounds the loops
    // below.
    if (frame.zoom < 10)
        return;
    const Spot low = frame.spot(reach.bottomLeft());
    const Spot high = frame.spot(reach.topRight());
    painter.setPen(QPen(colours.lane, 0.6 * frame.roadWidth()));
    for (int mile = qFloor(low.x()); mile <= qCeil(high.x()); ++mile) {
        const double x = frame.pixel({mile + 0.75, 0}).x();
        painter.drawLine(QLineF(x, reach.top(), x, reach.bottom()));
    }
    for (int mile = qFloor(low.y()); mile <= qCeil(high.y()); ++mile) {
        const double y = frame.pixel({0, mile + 0.3}).y();
        painter.drawLine(QLineF(reach.left(), y, reach.right(), y));
    }
}

void drawLake(QPainter& painter, const Frame& frame, const Palette& colours)
{
    QPolygonF shore;
    for (const Spot spot : landscape::shoreline())
        shore.append(frame.pixel(spot));
    // Without a pen the fill stays inside the shore, so the bare tile is tested, not the wider
    // reach that lines need.
    if (!shore.boundingRect().intersects(QRectF(0, 0, TileSize, TileSize)))
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.water);
    painter.drawPolygon(shore);
}

void drawRoads(QPainter& painter, const Frame& frame, const QRectF& reach, const Palette& colours)
{
    if (frame.zoom < 7)
        return;
    const QRectF area = QRectF(frame.spot(reach.topLeft()), frame.spot(reach.bottomRight())).normalized();
    QPainterPath path;
    for (const auto& road : roadMap()) {
        bool drawing = false;
        for (std::size_t i = 1; i < road.size(); ++i) {
            // QRectF::intersects is false for a rectangle with no width or no height, so without
            // this sliver a stretch running due east or due north would be dropped.
            const QRectF stretch = QRectF(road[i - 1], road[i]).normalized().adjusted(0, 0, 1e-9, 1e-9);
            // The new answer goes into drawing and the old one into continues. For stretches in,
            // in, out, in, the path starts afresh at the first and the fourth, leaving a gap for
            // the third.
            const bool continues = std::exchange(drawing, stretch.intersects(area));
            if (drawing && !continues)
                path.moveTo(frame.pixel(road[i - 1]));
            if (drawing)
                path.lineTo(frame.pixel(road[i]));
        }
    }
    // All edges are stroked before any surface, so no edge cuts across a joining road. At zoom 11
    // a 2.6 pixel edge lies under a 1 pixel road and shows 0.8 on each side.
    for (const auto& [colour, edge] : {std::pair(colours.roadEdge, 1.6), std::pair(colours.road, 0.0)})
        painter.strokePath(
            path, QPen(colour, frame.roadWidth() + edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace

std::optional<QByteArray> mapTile(TileStyle style, int zoom, int column, int row)
{
    // Zoom is tested first, because shifting by a negative or too large count is undefined. Zoom 3
    // has columns and rows 0 to 7.
    if (zoom < 0 || zoom > DeepestZoom || std::min(column, row) < 0 || std::max(column, row) >= (1 << zoom))
        return std::nullopt;
    const Frame frame{zoom, QPointF(column, row) * TileSize};
    const Palette& colours = style == TileStyle::Street ? StreetColours : HybridColours;
    // A line just outside the tile still spills into it.
    const QRectF reach = QRectF(0, 0, TileSize, TileSize).adjusted(-16, -16, 16, 16);

    QImage image(TileSize, TileSize, QImage::Format_RGB32);
    drawGround(image, frame, colours);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLanes(painter, frame, reach, colours);
    drawLake(painter, frame, colours);
    drawRoads(painter, frame, reach, colours);
    painter.end();
    return pictures::png(image);
}

} // namespace fq::demo
