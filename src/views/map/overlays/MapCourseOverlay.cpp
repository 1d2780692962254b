#include "views/map/overlays/MapCourseOverlay.h"

#include "platform/Property.h"

#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>

namespace fq {
namespace {

constexpr double LeastWidth = 2;
/// Points projected in one turn of the event loop: about a millisecond's work.
constexpr std::size_t Slice = 20'000;
/// What a view's line should hold at most, a few megabytes of drawing. Past it, scribble is thinned coarser.
constexpr qsizetype Budget = 12000;

} // namespace

MapCourseOverlay::MapCourseOverlay()
{
    connect(this, &MapOverlay::mapReplaced, this, &MapCourseOverlay::startOver);
    connect(&_weighing, &QFutureWatcherBase::finished, this, [this] {
        if (std::exchange(_weighingFor, std::nullopt) == _routeNumber) {
            _projected = _weighing.result();
            prepareView();
        }
    });
    connect(&_cutting, &QFutureWatcherBase::finished, this, [this] {
        if (std::exchange(_cuttingFor, std::nullopt) == _routeNumber && map()) {
            draw(layer(), _cutting.result(), _cut.width);
            drawingArrived(_cut.anchorAt, _cut.scale);
        }
        prepareView();
    });
}

void MapCourseOverlay::setRoute(RoutePtr route)
{
    _route = std::move(route);
    startOver();
    // Another route's line would stand in for this one until it comes.
    layer().clear();
    forceUpdate();
}

void MapCourseOverlay::setLineColor(const QColor& color)
{
    assign(this, _lineColor, color, &MapCourseOverlay::lookChanged);
}

bool MapCourseOverlay::takeTap(QPointF pixel)
{
    if (!map() || !isVisible() || !sprite().contains(sprite().mapFromItem(this, pixel)))
        return false;
    dispatchEvent(MapEvent(CourseClicked, *map(), map()->screenXYToLocation(pixel.x(), pixel.y())));
    return true;
}

bool MapCourseOverlay::preparing() const
{
    return _projecting || _weighingFor || _cuttingFor || _wanted;
}

void MapCourseOverlay::addStyles()
{
    MapSpriteOverlay::addStyles();
    addStyleNames({"lineColor", "lineAlpha", "lineThickness"});
}

bool MapCourseOverlay::buildSprite(MapSprite& graphics)
{
    if (!map() || !_route || _route->empty()) {
        graphics.clear();
        return true;
    }
    const double width = LeastWidth + map()->zoom() / map()->MAX_ZOOM() * lineThickness;
    if (!preparedElsewhere()) {
        if (!_projected)
            _projected = std::make_shared<const ProjectedRoute>(*_route, *map());
        // Within a frame: thinning looks along every stretch, which only pays for scribble.
        draw(graphics,
             _projected->thinnedWithin(reach(), map()->projectionToScreen(), thinning(width), Budget,
                                       PreparedElsewhereAbove),
             width);
        return true;
    }
    _wanted = View{reach(margin()),
                   map()->projectionToScreen(),
                   anchorOnScreen(),
                   map()->projectionToScreen().m11(),
                   width,
                   thinning(width)};
    if (!_projected && !_projecting && !_weighingFor) {
        _projecting = std::make_unique<ProjectedRoute>();
        // After this frame, which then comes as soon as without a route.
        nextSlice(0);
    }
    prepareView();
    return false;
}

bool MapCourseOverlay::keepsDrawing(QPointF shift) const
{
    if (!preparedElsewhere())
        return MapSpriteOverlay::keepsDrawing(shift);
    const double half = margin() / 2;
    return std::abs(shift.x()) < half && std::abs(shift.y()) < half;
}

double MapCourseOverlay::margin() const
{
    return std::max(width(), height()) / 4;
}

ProjectedRoute::Thinning MapCourseOverlay::thinning(double width) const
{
    // The line fades out over its last pixel, and its shadow shows beyond that.
    const double pixel = window() ? 1 / window()->effectiveDevicePixelRatio() : 1;
    return {.solid = (width - pixel) / 2, .extent = (width + (dropShadow ? shadow.distance : 0) + pixel) / 2};
}

bool MapCourseOverlay::preparedElsewhere() const
{
    return _route && _route->size() > PreparedElsewhereAbove;
}

void MapCourseOverlay::startOver()
{
    ++_routeNumber;
    _projected.reset();
    _projecting.reset();
    _wanted.reset();
    // Work on the old route is left to finish unheeded: waiting for it would hold back the new one, and
    // nothing would start the new one when it ends.
    _weighingFor.reset();
    _cuttingFor.reset();
}

void MapCourseOverlay::projectSlice(std::size_t first)
{
    if (!_projecting || !map())
        return;
    _projecting->project(*_route, first, Slice, *map());
    if (first + Slice < _route->size()) {
        nextSlice(first + Slice);
        return;
    }
    _weighingFor = _routeNumber;
    _weighing.setFuture(
        QtConcurrent::run([route = std::shared_ptr<ProjectedRoute>(std::move(_projecting))]() mutable {
            route->weigh();
            return std::shared_ptr<const ProjectedRoute>(std::move(route));
        }));
}

void MapCourseOverlay::nextSlice(std::size_t first)
{
    QMetaObject::invokeMethod(
        this,
        [this, number = _routeNumber, first] {
            if (number == _routeNumber)
                projectSlice(first);
        },
        Qt::QueuedConnection);
}

void MapCourseOverlay::prepareView()
{
    if (!_projected || _cuttingFor || !_wanted)
        return;
    _cut = *std::exchange(_wanted, std::nullopt);
    _cuttingFor = _routeNumber;
    _cutting.setFuture(QtConcurrent::run([projected = _projected, view = _cut] {
        return projected->thinnedWithin(view.area, view.toScreen, view.thinning, Budget);
    }));
}

void MapCourseOverlay::draw(MapSprite& graphics, const Parts& parts, double width) const
{
    graphics.clear();
    QColor color = _lineColor;
    color.setAlphaF(static_cast<float>(lineAlpha));
    graphics.drawLine({parts, width, color});
    if (mouseAreaIncrease > 1)
        graphics.drawLine({parts, width * mouseAreaIncrease, Qt::transparent});
}

} // namespace fq
