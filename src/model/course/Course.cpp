/*
 * Keeps a course's route, legs and markers in step and tells listeners when the route comes or
 * goes. Apart from dispose(), every change of route goes through setRoute(), which sends
 * RouteUnloaded for null and otherwise has updateRoute() measure the route and add its markers
 * before RouteLoaded goes out. The route may arrive late: the first route() call without one sends
 * RouteRequested.
 */
#include "model/course/Course.h"

#include "model/Stagey.h"
#include "utilities/general/ArrayUtils.h"

namespace fq {

Course::Course(Stagey* stage) : stage(stage) {}

Course::~Course() = default;

void Course::dispose()
{
    stage = nullptr;
    // An empty route, not null, so that a later route() call sends no request.
    _route = std::make_shared<Route>();
    markers->clear();
    start = finish = nullptr;
}

void Course::unloadData()
{
    if (!routeUnloadAllowed)
        return;
    // Cleared before the route goes, so that a RouteUnloaded listener that calls route() can ask
    // for it anew.
    _routeRequested = false;
    clearCourseSegments();
}

void Course::removeAllMarkers()
{
    markers->clear();
    start = finish = nullptr;
    numKoms = numSprints = 0;
}

void Course::addMarker(const MarkerPtr& marker)
{
    if (marker->type == CourseMarker::Start)
        start = marker;
    else if (marker->type == CourseMarker::Climb)
        ++numKoms;
    else if (marker->type == CourseMarker::Sprint)
        ++numSprints;

    if (marker->type == CourseMarker::Finish) {
        finish = marker;
        markers->append(marker);
        return;
    }
    const double distance = marker->location()->distance;
    // The new marker goes behind those at the same distance and ahead of the finish: among markers
    // at 0, 5 and 9 miles, one at 5 gets index 2. The bisection needs the list to be in order
    // already.
    const auto follower = std::ranges::partition_point(*markers, [&](const MarkerPtr& other) {
        return other->type != CourseMarker::Finish && !(other->location()->distance > distance);
    });
    markers->insert(static_cast<int>(follower - markers->begin()), marker);
}

// Taken by value, since a caller may pass `start` or `finish` itself, which becomes null before
// the list is searched.
void Course::removeMarker(MarkerPtr marker)
{
    if (marker->type == CourseMarker::Start)
        start = nullptr;
    else if (marker->type == CourseMarker::Finish)
        finish = nullptr;
    else if (marker->type == CourseMarker::Climb)
        --numKoms;
    else if (marker->type == CourseMarker::Sprint)
        --numSprints;
    markers->remove(marker);
}

RoutePtr Course::route()
{
    // The flag is set before the event, so a listener that calls route() causes no second request.
    // A listener may also set the route at once, and then this same call returns it.
    if (!_route && !std::exchange(_routeRequested, true))
        dispatchEvent(CourseEvent(RouteRequested, *this));
    return _route;
}

void Course::setRoute(RoutePtr points)
{
    if (points == _route)
        return;
    _route = std::move(points);
    if (!_route) {
        dispatchEvent(CourseEvent(RouteUnloaded, *this));
        return;
    }
    // A marker given by its distance alone takes its place from the route. Those that the route adds are
    // left alone: they stand on its very points, and writing to them would change the route.
    const auto given = markers->items();
    // Must precede the lookups below: it sets `length`, and while that is 0 a lookup resets the
    // marker's point, distance included.
    updateRoute();
    for (const MarkerPtr& marker : given) {
        CoursePoint& place = *marker->location();
        if (place.elevation == 0 || place.latitude == 0 || place.longitude == 0)
            coursePointAtDistanceUsingPoint(place.distance, place);
    }
    dispatchEvent(CourseEvent(RouteLoaded, *this));
}

RoutePtr Course::acquireRoute()
{
    ++_acquireCount;
    return route();
}

void Course::releaseRoute()
{
    if (--_acquireCount == 0)
        unloadRoute();
}

void Course::unloadRoute()
{
    _routeRequested = false;
    setRoute(nullptr);
}

void Course::setCourseSegments(const std::vector<SegmentPtr>& legs)
{
    auto usable = legs;
    std::erase_if(usable, [](const SegmentPtr& leg) { return leg->route->empty(); });
    clearCourseSegments();
    if (usable.empty())
        return;

    segments = std::move(usable);
    routeSegment = segments.front();
    if (segments.size() > 1) {
        // Loading the joined route rewrites the distances in the points that the legs share, so
        // that they count from the course's start: a bike leg that begins where a 1 mile swim ends
        // now starts at 1, not 0.
        auto whole = std::make_shared<Route>();
        for (const SegmentPtr& leg : segments)
            ArrayUtils::copy(*leg->route, *whole);
        routeSegment = std::make_shared<CourseSegment>(whole, CourseSegment::Type_Route);
    }
    setRoute(routeSegment->route);
}

void Course::clearCourseSegments()
{
    routeSegment = nullptr;
    segments.clear();
    setRoute(nullptr);
}

void Course::updateRoute()
{
    if (!hasPoints())
        return;
    if (!routeSegment)
        routeSegment = std::make_shared<CourseSegment>(_route, CourseSegment::Type_Route);
    bounds = routeSegment->bounds;
    totalAscent = totalDescent = 0;
    if (length == 0)
        length = routeSegment->length;

    if (!start)
        addMarker(std::make_shared<CourseMarker>("Start", CourseMarker::Start, _route->front()));
    if (!finish)
        addMarker(std::make_shared<CourseMarker>("Finish", CourseMarker::Finish, _route->back()));
    else if (finish->location()->distance == 0) // Given without a distance, before the length was known.
        finish->location()->distance = length;

    // Loops over a copy, because removeMarker() changes the list. Old transitions go first, so
    // that setting another route does not double them.
    for (const MarkerPtr& marker : std::vector(markers->items())) {
        if (marker->type == CourseMarker::Transition)
            removeMarker(marker);
    }
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const QString name = segments[i - 1]->fancyName() + u'-' + segments[i]->fancyName() + " Transition";
        addMarker(std::make_shared<CourseMarker>(name, CourseMarker::Transition, segments[i - 1]->finish));
    }
}

} // namespace fq
