#include "views/map/overlays/ProjectedRoute.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace fq {
namespace {

constexpr float Essential = std::numeric_limits<float>::infinity();
/// Weighing is quadratic at worst, so it is done in runs of this many points.
constexpr std::size_t RunLength = 256;

/// Cells of the screen, each marked once it lies wholly within some distance of the line kept so far. They
/// are kept in tiles of 8 by 8, so that the set costs what the line covers.
class Cells {
public:
    Cells(double cell, double reach) : _cell(cell), _reach(reach - cell * M_SQRT1_2) {}

    void add(QPointF from, QPointF to)
    {
        if (_reach > 0) {
            forEachCell(from, to, _reach, [&](qint64 x, qint64 y) {
                _tiles[key(x, y)] |= bit(x, y);
                return true;
            });
        }
    }

    /// Whether every cell that comes within that distance of the stretch is marked, and there is one.
    bool cover(QPointF from, QPointF to, double distance)
    {
        bool any = false;
        return _reach > 0
               && forEachCell(from, to, distance + _cell * M_SQRT1_2,
                              [&](qint64 x, qint64 y) {
                                  any = true;
                                  return has(x, y);
                              })
               && any;
    }

    /// Whether every point of the stretch lies in a marked cell, looked at every half cell.
    bool run(QPointF from, QPointF to)
    {
        const QPointF step = to - from;
        const int samples = static_cast<int>(std::ceil(2 * std::hypot(step.x(), step.y()) / _cell));
        for (int i = 0; i <= samples; ++i) {
            const QPointF at = from + step * (samples > 0 ? static_cast<double>(i) / samples : 0);
            if (!has(cellOf(at.x()), cellOf(at.y())))
                return false;
        }
        return true;
    }

private:
    qint64 cellOf(double coordinate) const { return static_cast<qint64>(std::floor(coordinate / _cell)); }

    /// Calls `visit` for every cell whose middle lies within the distance, until it gives false.
    template <class Visit>
    bool forEachCell(QPointF from, QPointF to, double distance, const Visit& visit)
    {
        const qint64 right = cellOf(std::max(from.x(), to.x()) + distance);
        const qint64 bottom = cellOf(std::max(from.y(), to.y()) + distance);
        for (qint64 x = cellOf(std::min(from.x(), to.x()) - distance); x <= right; ++x) {
            for (qint64 y = cellOf(std::min(from.y(), to.y()) - distance); y <= bottom; ++y) {
                const QPointF middle((static_cast<double>(x) + 0.5) * _cell,
                                     (static_cast<double>(y) + 0.5) * _cell);
                if (ProjectedRoute::distanceToStretch(middle, from, to) <= distance && !visit(x, y))
                    return false;
            }
        }
        return true;
    }

    /// Neighbouring cells are mostly in the tile looked at last.
    bool has(qint64 x, qint64 y)
    {
        const quint64 tile = key(x, y);
        if (tile != _lastKey || !_last) {
            const auto found = _tiles.find(tile);
            if (found == _tiles.end())
                return false;
            _lastKey = tile;
            _last = &found->second;
        }
        return (*_last & bit(x, y)) != 0;
    }

    static quint64 key(qint64 x, qint64 y)
    {
        return static_cast<quint64>(x >> 3) << 32 ^ static_cast<quint32>(y >> 3);
    }
    static quint64 bit(qint64 x, qint64 y) { return quint64(1) << ((x & 7) * 8 + (y & 7)); }

    double _cell;
    double _reach;
    std::unordered_map<quint64, quint64> _tiles;
    quint64 _lastKey = 0;
    const quint64* _last = nullptr;
};

/// Takes a line stretch by stretch, and keeps those that the ones kept before do not hide.
class Thinner {
public:
    // The cheap test first: whether the stretch runs along the middle of what is kept. Then whether it
    // would colour no pixel that the kept line leaves alone, nor make solid one that the kept line fades.
    explicit Thinner(const ProjectedRoute::Thinning& thinning)
        : _thinning(thinning), _middle(thinning.near / 2, thinning.near), _outline(Cell, thinning.extent),
          _body(Cell, thinning.solid)
    {}

    /// `joined` says whether the stretch begins where the one before it ended.
    void add(QPointF from, QPointF to, bool joined)
    {
        _joined = _joined && joined;
        // Looking along a long stretch would cost more than it could save.
        const bool brief = QLineF(from, to).length() < Brief;
        if (brief && hidden(from, to))
            return;
        // A jump over what is drawn already keeps the line in one piece, which saves its two ends.
        if (_joined && _left.last().last() != from) {
            _joined = QLineF(_left.last().last(), from).length() < Brief && hidden(_left.last().last(), from);
            if (_joined)
                keep(_left.last().last(), from);
        }
        if (!_joined)
            _left.append(QPolygonF{from});
        _left.last().append(to);
        if (brief)
            keep(from, to);
        _joined = true;
    }

    QList<QPolygonF> take() { return std::move(_left); }

private:
    static constexpr double Cell = 0.5;
    static constexpr double Brief = 40;

    bool hidden(QPointF from, QPointF to)
    {
        return _middle.run(from, to)
               || (_outline.cover(from, to, _thinning.extent - _thinning.slack)
                   && _body.cover(from, to, _thinning.solid - _thinning.slack));
    }

    void keep(QPointF from, QPointF to)
    {
        _middle.add(from, to);
        _outline.add(from, to);
        _body.add(from, to);
    }

    ProjectedRoute::Thinning _thinning;
    Cells _middle;
    Cells _outline;
    Cells _body;
    QList<QPolygonF> _left;
    bool _joined = false;
};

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
    project(route, 0, route.size(), map);
    weigh();
}

void ProjectedRoute::project(const Route& route, std::size_t first, std::size_t count, const IMap& map)
{
    if (first >= route.size())
        return;
    if (_points.empty())
        _origin = map.project(*route[first]);
    _points.reserve(route.size());
    const std::size_t end = std::min(route.size(), first + count);
    for (std::size_t i = first; i < end; ++i) {
        const QPointF place = map.project(*route[i]) - _origin;
        _points.push_back({static_cast<float>(place.x()), static_cast<float>(place.y()), Essential});
    }
}

void ProjectedRoute::weigh()
{
    for (std::size_t first = 0; first + 1 < _points.size(); first += RunLength)
        weigh(first, std::min(first + RunLength, _points.size() - 1), Essential);
}

void ProjectedRoute::forEachStretch(const QRectF& area, const QTransform& toScreen, const Visit& visit) const
{
    const double leastWeight = Tolerance / std::abs(toScreen.m11());
    const QTransform fromOrigin = QTransform::fromTranslate(_origin.x(), _origin.y()) * toScreen;
    std::optional<QPointF> previous;
    bool joined = false;
    for (const Point& point : _points) {
        if (point.weight < leastWeight)
            continue;
        const QPointF to = fromOrigin.map(point.place());
        const std::optional<QPointF> from = std::exchange(previous, to);
        if (!from)
            continue;
        const QPointF step = to - *from;
        double enter = 0;
        double leave = 1;
        const bool shows = narrow(from->x(), step.x(), area.left(), area.right(), enter, leave)
                           && narrow(from->y(), step.y(), area.top(), area.bottom(), enter, leave);
        if (shows)
            visit(*from + step * enter, *from + step * leave, joined);
        joined = shows && leave == 1;
    }
}

QList<QPolygonF> ProjectedRoute::thinnedWithin(const QRectF& area, const QTransform& toScreen,
                                               const Thinning& thinning, qsizetype budget,
                                               qsizetype above) const
{
    qsizetype stretches = 0;
    if (above > 0)
        forEachStretch(area, toScreen,
                       [&](QPointF /*from*/, QPointF /*to*/, bool /*joined*/) { ++stretches; });
    if (stretches < above) {
        QList<QPolygonF> parts;
        forEachStretch(area, toScreen, [&](QPointF from, QPointF to, bool joined) {
            if (!joined)
                parts.append(QPolygonF{from});
            parts.last().append(to);
        });
        return parts;
    }
    Thinner thinner(thinning);
    forEachStretch(area, toScreen,
                   [&](QPointF from, QPointF to, bool joined) { thinner.add(from, to, joined); });
    return coarser(thinner.take(), thinning, budget);
}

QList<QPolygonF> ProjectedRoute::thinned(const QList<QPolygonF>& parts, const Thinning& thinning)
{
    Thinner thinner(thinning);
    for (const QPolygonF& part : parts) {
        for (qsizetype i = 1; i < part.size(); ++i)
            thinner.add(part[i - 1], part[i], i > 1);
    }
    return thinner.take();
}

QList<QPolygonF> ProjectedRoute::coarser(QList<QPolygonF> parts, Thinning thinning, qsizetype budget)
{
    constexpr int Passes = 3;
    for (int pass = 0; pass < Passes && pointsOf(parts) > budget; ++pass) {
        thinning.near *= 2;
        thinning.slack = std::min(2 * thinning.slack, thinning.solid / 2);
        parts = thinned(parts, thinning);
    }
    return parts;
}

qsizetype ProjectedRoute::pointsOf(const QList<QPolygonF>& parts)
{
    qsizetype points = 0;
    for (const QPolygonF& part : parts)
        points += part.size();
    return points;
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
void ProjectedRoute::weigh(std::size_t first, std::size_t last, float ceiling)
{
    if (last - first < 2)
        return;
    std::size_t farthest = (first + last) / 2;
    double stray = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double distance =
            distanceToStretch(_points[i].place(), _points[first].place(), _points[last].place());
        if (distance > stray) {
            stray = distance;
            farthest = i;
        }
    }
    const float weight = std::min(static_cast<float>(stray), ceiling);
    _points[farthest].weight = weight;
    weigh(first, farthest, weight);
    weigh(farthest, last, weight);
}

} // namespace fq
