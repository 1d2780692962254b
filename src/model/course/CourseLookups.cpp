/*
 * Answers questions about a distance along the course: the place there, and the leg it falls in.
 * Places come from indexBeforeDistance(), which finds the stretch, and from interpolation between
 * its two ends. Leg answers pick a leg by index, distance or type and pass it to small helpers
 * that turn a missing leg into 0. All of it relies on point distances that count from the course's
 * start and never fall.
 */
#include "model/course/Course.h"

#include "platform/Numbers.h"

namespace fq {
namespace {

double lengthOf(const SegmentPtr& leg)
{
    return leg ? leg->length : 0;
}

double startOf(const SegmentPtr& leg)
{
    return leg && leg->start ? leg->start->distance : 0;
}

// For a leg that starts at 1 mile and is 25 long, 10 gives 9, 0.5 gives 0 and 40 gives 25.
double coveredIn(const SegmentPtr& leg, double distance)
{
    return Numbers::held(distance - startOf(leg), 0, lengthOf(leg));
}

double between(double a, double b, double fraction)
{
    return a + fraction * (b - a);
}

} // namespace

std::size_t Course::indexBeforeDistance(double distance) const
{
    if (!hasPoints() || distance <= 0)
        return 0;
    const Route& points = *_route;
    const std::size_t last = points.size() - 1;
    if (distance >= length)
        return last;

    std::size_t low = 0;
    std::size_t high = last;
    // Bisects down to a few points, then scans. With 101 points a mile apart, 12.3 tries 50, 25,
    // 13, 7 and 10, and the scan from 10 to 13 stops at 13 and returns 12. An exact hit here
    // returns the point itself, while the scan returns the one before; interpolation then has t =
    // 0 or t = 1.
    while (high > low + 5) {
        const std::size_t middle = (low + high + 1) / 2;
        if (points[middle]->distance == distance)
            return middle;
        (distance < points[middle]->distance ? high : low) = middle;
    }
    for (std::size_t i = low; i <= high; ++i) {
        if (points[i]->distance >= distance)
            return std::max<std::size_t>(i, 1) - 1;
    }
    // Reached when `length` was given longer than the measured route and the distance lies between
    // the two.
    return last;
}

double Course::elevationAtDistance(double distance) const
{
    if (!hasPoints())
        return 0;
    // With no length the lookup would give a reset point, so the first point's elevation stands
    // in.
    return length == 0 ? _route->front()->elevation : coursePointAtDistance(distance).elevation;
}

CoursePoint Course::coursePointAtDistance(double distance) const
{
    CoursePoint point;
    return coursePointAtDistanceUsingPoint(distance, point);
}

CoursePoint& Course::coursePointAtDistanceUsingPoint(double distance, CoursePoint& out) const
{
    if (length == 0 || !hasPoints()) {
        out.reset();
        return out;
    }
    const std::size_t index = indexBeforeDistance(distance);
    const CoursePoint& a = *(*_route)[index];
    // At the last point both ends are the same one, so the test below copies it and avoids a
    // division by 0. A distance past the end thus comes back as the last point's own.
    const CoursePoint& b = *(*_route)[std::min(index + 1, _route->size() - 1)];
    if (distance <= 0 || b.distance == a.distance) {
        out.copy(a);
        return out;
    }
    // Between 2.0 miles at 100 feet and 2.5 miles at 150 feet, 2.2 gives t = 0.4 and 120 feet.
    const double t = (distance - a.distance) / (b.distance - a.distance);
    out.copy(CoursePoint(between(a.longitude, b.longitude, t), between(a.latitude, b.latitude, t),
                         between(a.elevation, b.elevation, t), distance));
    return out;
}

SegmentPtr Course::getSegmentByIndex(int index) const
{
    return index >= 0 && index < std::ssize(segments) ? segments[index] : nullptr;
}

SegmentPtr Course::getSegmentByDistance(double distance) const
{
    // Finds the first leg that finishes at or after the distance, so a boundary belongs to the
    // earlier leg: with finishes at 1, 26 and 32, 1 gives the first leg and 1.1 the second. Each
    // leg needs a finish, which setCourseSegments() ensures by dropping empty ones.
    const auto found = std::ranges::lower_bound(segments, Numbers::held(distance, 0, length), {},
                                                [](const SegmentPtr& leg) { return leg->finish->distance; });
    return found == segments.end() ? routeSegment : *found;
}

SegmentPtr Course::getSegmentByType(const QString& type) const
{
    // The first match wins: for legs run, bike, run, the type "run" gives the opening one.
    const auto found = std::ranges::find(segments, type, &CourseSegment::type);
    return found == segments.end() ? nullptr : *found;
}

double Course::getSegmentStartDistanceByType(const QString& type) const
{
    return startOf(getSegmentByType(type));
}

double Course::getSegmentLengthByType(const QString& type) const
{
    return lengthOf(getSegmentByType(type));
}

double Course::getSegmentLengthByIndex(int index) const
{
    return lengthOf(getSegmentByIndex(index));
}

double Course::getCurrentDistance(double distance) const
{
    return coveredIn(getSegmentByDistance(distance), distance);
}

double Course::getCurrentDistanceToGo(double distance) const
{
    return lengthOf(getSegmentByDistance(distance)) - getCurrentDistance(distance);
}

double Course::getSegmentDistance(double distance, const QString& type) const
{
    return coveredIn(getSegmentByType(type), distance);
}

// The whole leg's length before it starts, and 0 once it is done.
double Course::getSegmentDistanceToGo(double distance, const QString& type) const
{
    return getSegmentLengthByType(type) - getSegmentDistance(distance, type);
}

} // namespace fq
