#pragma once

#include "model/course/GpsPoint.h"

#include <QPointF>

/// The projection of web maps. It lays the world on the unit square, with the north-west corner at (0, 0).
namespace fq::WebMercator {

inline constexpr int TileSize = 256;

/// A position beyond the square's range, or one that is not a number, is held at its edge.
QPointF project(const GpsPoint& position);
GpsPoint unproject(QPointF point);

QPointF heldInWorld(QPointF point);
/// The world's width in pixels.
double worldSize(double level);

} // namespace fq::WebMercator
