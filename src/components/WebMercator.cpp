/*
 * Converts between degrees and the unit square, holding points to the square on the way in and
 * out.
 */
#include "components/WebMercator.h"

#include "platform/Numbers.h"

#include <QtMath>

#include <numbers>

namespace fq::WebMercator {
namespace {

using Numbers::held;
using std::numbers::pi;

} // namespace

QPointF project(const GpsPoint& position)
{
    // Short of the poles, where the tangent runs off. The square itself ends near 85.05 degrees,
    // so latitudes beyond that land on its edge.
    const double latitude = qDegreesToRadians(held(position.latitude, -89, 89));
    return heldInWorld({0.5 + position.longitude / 360, 0.5 - std::asinh(std::tan(latitude)) / (2 * pi)});
}

GpsPoint unproject(QPointF point)
{
    const QPointF fromMiddle = heldInWorld(point) - QPointF(0.5, 0.5);
    return GpsPoint(fromMiddle.x() * 360, qRadiansToDegrees(std::atan(std::sinh(-2 * pi * fromMiddle.y()))));
}

QPointF heldInWorld(QPointF point)
{
    return {held(point.x(), 0, 1), held(point.y(), 0, 1)};
}

double worldSize(double level)
{
    return TileSize * std::exp2(level);
}

} // namespace fq::WebMercator
