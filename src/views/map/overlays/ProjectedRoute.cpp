#include "views/map/overlays/ProjectedRoute.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fq {
namespace {

constexpr double Essential = std::numeric_limits<double>::infinity();
/// Weighing is quadratic at worst, so it is done in runs of this many points.
constexpr std::size_t RunLength = 256;

/// Narrows the shares [enter, leave] of a stretch to those that lie between two edges on one axis.
bool narrow(double start, double step, double low, double high, double& enter, double& leave)
{
    if (step == 0)
        return start >= low && start <= high;
    const double atLow = (low - start) / step;
    const double atHigh = (high - start) / step;
    enter = std::max(enter, std::min(atLow, atHigh));
    leave = std::min(leave, std::max(atLow, atHigh));
    return enter < leave;
}

} // namespace

ProjectedRoute::ProjectedRoute(const Route& route, const IMap& map)
{
    _points.reserve(route.size());
    for (const PointPtr& point : route)
        _points.push_back({map.project(*point), Essential});
    for (std::size_t first = 0; first + 1 < _points.size(); first += RunLength)
        weigh(first, std::min(first + RunLength, _points.size() - 1), Essential);
}

QList<QPolygonF> ProjectedRoute::partsWithin(const QRectF& area, const QTransform& toScreen) const
{
    const double leastWeight = Tolerance / std::abs(toScreen.m11());
    QList<QPolygonF> parts;
    std::optional<QPointF> previous;
    bool joined = false;
    for (const Point& point : _points) {
        if (point.weight < leastWeight)
            continue;
        const QPointF to = toScreen.map(point.place);
        const std::optional<QPointF> from = std::exchange(previous, to);
        if (!from)
            continue;
        const QPointF step = to - *from;
        double enter = 0;
        double leave = 1;
        const bool shows = narrow(from->x(), step.x(), area.left(), area.right(), enter, leave)
                           && narrow(from->y(), step.y(), area.top(), area.bottom(), enter, leave);
        if (shows && !joined)
            parts.append(QPolygonF{*from + step * enter});
        if (shows)
            parts.last().append(*from + step * leave);
        joined = shows && leave == 1;
    }
    return parts;
}

double ProjectedRoute::distanceToStretch(QPointF point, QPointF from, QPointF to)
{
    const QPointF step = to - from;
    const double squared = QPointF::dotProduct(step, step);
    const double share =
        squared > 0 ? std::clamp(QPointF::dotProduct(point - from, step) / squared, 0.0, 1.0) : 0;
    const QPointF gap = point - (from + step * share);
    return std::sqrt(QPointF::dotProduct(gap, gap));
}

/// Douglas and Peucker's simplification, for every tolerance at once: a point weighs as much as the largest
/// tolerance at which it would be kept.
void ProjectedRoute::weigh(std::size_t first, std::size_t last, double ceiling)
{
    if (last - first < 2)
        return;
    std::size_t farthest = (first + last) / 2;
    double stray = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double distance =
            distanceToStretch(_points[i].place, _points[first].place, _points[last].place);
        if (distance > stray) {
            stray = distance;
            farthest = i;
        }
    }
    const double weight = std::min(stray, ceiling);
    _points[farthest].weight = weight;
    weigh(first, farthest, weight);
    weigh(farthest, last, weight);
}

} // namespace fq
