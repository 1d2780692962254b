#pragma once

#include "model/course/CourseMarker.h"
#include "model/course/CourseSegment.h"
#include "platform/ObservableList.h"

#include <QPointer>

namespace fq {

class Course;
class Stagey;

/// Sent by a course about its route.
class CourseEvent : public Event {
public:
    CourseEvent(EventType<CourseEvent> type, Course& course) : Event(type.name), course(course) {}

    Course& course;
};

/// One stage's course: its route, divided into legs, and its markers. Distances are miles from the start.
///
/// Course.cpp holds the route and the markers; the lookups, the snapping and the speed model each have a
/// file of their own. Without a route, every lookup gives a neutral answer.
class Course : public EventDispatcher {
public:
    static constexpr EventType<CourseEvent> RouteRequested{"Course_RouteRequested"};
    static constexpr EventType<CourseEvent> RouteLoaded{"Course_RouteLoaded"};
    static constexpr EventType<CourseEvent> RouteUnloaded{"Course_RouteUnloaded"};

    explicit Course(Stagey* stage);
    ~Course() override;

    void dispose();
    /// Drops the route and the legs, if `routeUnloadAllowed`.
    void unloadData();

    void removeAllMarkers();
    void addMarker(const MarkerPtr& marker);
    void removeMarker(MarkerPtr marker);

    /// None while the route is absent. The first such read asks for it.
    RoutePtr route();
    void setRoute(RoutePtr points);
    RoutePtr acquireRoute();
    /// The last user's release unloads the route.
    void releaseRoute();
    void unloadRoute();
    int acquireCount() const { return _acquireCount; }
    /// Legs without a point are left out.
    void setCourseSegments(const std::vector<SegmentPtr>& legs);
    void clearCourseSegments();

    // Lookups along the route, each one bisection.
    double elevationAtDistance(double distance) const;
    CoursePoint coursePointAtDistance(double distance) const;
    CoursePoint& coursePointAtDistanceUsingPoint(double distance, CoursePoint& out) const;

    // Legs. A leg that does not exist gives none or 0.
    SegmentPtr getSegmentByIndex(int index) const;
    /// The whole route when no leg reaches that far.
    SegmentPtr getSegmentByDistance(double distance) const;
    SegmentPtr getSegmentByType(const QString& type) const;
    double getSegmentStartDistanceByType(const QString& type) const;
    double getSegmentLengthByType(const QString& type) const;
    double getSegmentLengthByIndex(int index) const;
    double getCurrentDistance(double distance) const;
    double getCurrentDistanceToGo(double distance) const;
    double getSegmentDistance(double distance, const QString& type) const;
    double getSegmentDistanceToGo(double distance, const QString& type) const;

    // Snapping an outside position onto the route, in one pass over it.
    static std::shared_ptr<GpsPoint> pointToPointOnLine(const GpsPoint& p, const GpsPoint& a,
                                                        const GpsPoint& b);
    static std::optional<CoursePoint> nearestPointOnLineSegment(const CoursePoint& a, const CoursePoint& b,
                                                                const GpsPoint& p);
    /// The nearest point of each pass that the route makes within `maxDistance`, in course order.
    std::vector<CoursePoint> snapToRouteCandidates(const GpsPoint& p, double maxDistance);
    std::optional<CoursePoint> routePointNear(const GpsPoint& p, double afterDistance, double maxDistance);

    // The speed model: how fast a nominal athlete goes. Only its ratios matter to the estimate.
    /// In whole percent.
    double gradeAtDistance(double distance) const;
    int distanceToAthleteState(double distance) const;
    double estimatedBikeSpeedForDistance(double distance) const;
    double estimatedRunSpeedForDistance(double distance) const;
    double estimatedSpeedAtDistance(double distance) const;
    /// In milliseconds.
    double estimatedTimeForSegmentFromTo(double from, double to) const;

    QPointer<Stagey> stage;
    /// The race file's length when it gives one, else the measured one.
    double length = 0;
    MarkerPtr start;
    MarkerPtr finish;
    double totalAscent = 0;
    double totalDescent = 0;
    int numKoms = 0;
    int numSprints = 0;
    SegmentPtr routeSegment;
    bool routeUnloadAllowed = true;
    std::shared_ptr<GpsBounds> bounds = std::make_shared<GpsBounds>();
    /// In order of distance, with the finish last.
    const ListPtr<CourseMarker> markers = makeList<CourseMarker>();
    std::vector<SegmentPtr> segments;

private:
    bool hasPoints() const { return _route && !_route->empty(); }
    void updateRoute();
    std::size_t indexBeforeDistance(double distance) const;

    int _acquireCount = 0;
    RoutePtr _route;
    bool _routeRequested = false;
};

} // namespace fq
