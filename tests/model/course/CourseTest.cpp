/*
 * Lays out small courses and checks what a course works out from them: distances, markers,
 * snapping, grades, speeds and times. Points are placed by miles north of a fixed start, so a
 * spot's mile is also its expected distance along a straight course. The legs are measured first,
 * then handed to the course, which joins them into one route and places its own markers. Expected
 * speeds and times build on the grade, which is why most courses are flat or keep one slope. Route
 * events are logged from construction on, before anything is laid.
 */
#include "model/RaceFixture.h"

#include <cmath>

namespace fq::test {
namespace {

// A place relative to the start of the course. With the defaults, a lone mile means on the line
// and at sea level.
struct Spot {
    double mile;
    double feet = 0;
    double milesEast = 0;
};

// A degree of longitude shrinks with the cosine of the latitude, so the degrees are divided by it
// to keep milesEast in true miles. 57.2958 turns degrees into radians.
CoursePoint pointAt(Spot spot)
{
    const double east = spot.milesEast * DegreesPerMile / std::cos(latitudeAt(spot.mile) / 57.2958);
    return CoursePoint(Meridian + east, latitudeAt(spot.mile), spot.feet);
}

// Distances are left to the segment to measure from the positions. An empty list is allowed and
// gives a leg without a start.
SegmentPtr leg(const QString& type, const std::vector<Spot>& spots)
{
    const auto points = std::make_shared<Route>();
    for (const Spot& spot : spots)
        points->push_back(std::make_shared<CoursePoint>(pointAt(spot)));
    return std::make_shared<CourseSegment>(points, type);
}

// The coordinates are zeros, nowhere near the route: markers added by hand are placed by their
// distance alone.
MarkerPtr marker(const QString& name, const QString& type, double mile)
{
    return std::make_shared<CourseMarker>(name, type, std::make_shared<CoursePoint>(0, 0, 0, mile));
}

auto near(double miles)
{
    return DoubleNear(miles, Slack);
}

class CourseTest : public Fixture<> {
protected:
    CourseTest() { events.watch(course, Course::RouteRequested, Course::RouteLoaded, Course::RouteUnloaded); }

    /// Half a mile lies between the swim and the bike.
    void layTriathlon()
    {
        stage->type = "triathlon";
        // The swim covers miles 0 to 1, the bike 1.5 to 11.5 and the run 11.5 to 14.5.
        course.setCourseSegments(
            {leg("swim", {{0}, {1}}), leg("bike", {{1.5}, {5}, {11.5}}), leg("run", {{11.5}, {14.5}})});
    }

    void lay(const QString& type, const std::vector<Spot>& spots)
    {
        stage->type = type;
        // A course keeps a length it already has, even when a new route is shorter, so laying a
        // second course in the same test needs this reset first.
        course.length = 0;
        course.setCourseSegments({leg("route", spots)});
    }

    auto markerNames() const { return each(*course.markers, &CourseMarker::name); }

    StagePtr stage = std::make_shared<Stagey>(nullptr);
    // Refers into the stage, so it must be declared after it: members are initialized in the order
    // of declaration.
    Course& course = stage->course;
    EventLog events;
};

TEST_F(CourseTest, MeasuresALeg)
{
    // The climbs are 200 and 30 feet, 230 together, and the one descent is -50. All heights are
    // below zero, so a maximum that started from 0 would be wrong.
    const auto hilly = leg("bike", {{0, -300}, {1, -100}, {3, -150}, {4, -120}});
    EXPECT_THAT(each(*hilly->route, &CoursePoint::distance), ElementsAre(0, near(1), near(3), near(4)));
    EXPECT_THAT(hilly->length, near(4));
    EXPECT_EQ(hilly->totalAscent, 230);
    EXPECT_EQ(hilly->totalDescent, -50);
    EXPECT_EQ(hilly->bounds->maxElevation, -100);
    EXPECT_EQ(hilly->finish, hilly->route->back());
    EXPECT_EQ(leg("bike", {})->start, nullptr);
}

TEST_F(CourseTest, JoinsLegsIntoOneRouteWithTransitions)
{
    layTriathlon();
    // Each leg keeps its own end points, so mile 11.5 appears twice, as the end of the bike and
    // the start of the run.
    EXPECT_THAT(each(*course.route(), &CoursePoint::distance),
                ElementsAre(0, near(1), near(1.5), near(5), near(11.5), near(11.5), near(14.5)));
    EXPECT_THAT(course.length, near(14.5));
    EXPECT_EQ(course.routeSegment->type, "route");
    EXPECT_EQ(course.bounds, course.routeSegment->bounds);
    // The marker shares the very point of the leg, not a copy, so writing to a marker's location
    // would change the route.
    EXPECT_EQ(course.markers->at(1)->location(), course.segments[0]->finish);
    const auto names = ElementsAre("Start", "Swim-Bike Transition", "Bike-Run Transition", "Finish");
    EXPECT_THAT(markerNames(), names);
    EXPECT_THAT(events.take(), ElementsAre("Course_RouteLoaded"));

    // Setting the route it already has is no change and brings no events.
    course.setRoute(course.route());
    EXPECT_THAT(events.take(), IsEmpty());

    // Laying the same legs again replaces the route but reuses the start marker, and the course's
    // own markers do not pile up.
    const MarkerPtr start = course.start;
    layTriathlon();
    EXPECT_THAT(events.take(), ElementsAre("Course_RouteUnloaded", "Course_RouteLoaded"));
    EXPECT_THAT(markerNames(), names);
    EXPECT_EQ(course.start, start);
}

TEST_F(CourseTest, ItsOwnMarkersNeverRewriteTheRoute)
{
    // The second transition lies at 11.5, beyond this length. Fitting its marker to the length
    // must not move the shared point.
    course.length = 5; // Short of the second transition.
    layTriathlon();
    EXPECT_THAT(course.segments[1]->finish->distance, near(11.5));

    // With a single point, start and finish fall on the same place, and it has to keep its
    // latitude.
    Course dot(nullptr);
    dot.setCourseSegments({leg("route", {{0}})});
    EXPECT_EQ(dot.route()->front()->latitude, StartLatitude);
}

TEST_F(CourseTest, AnswersForEachLeg)
{
    layTriathlon();
    EXPECT_THAT(course.getSegmentStartDistanceByType("bike"), near(1.5));
    EXPECT_THAT(course.getSegmentLengthByType("bike"), near(10));
    EXPECT_THAT(course.getSegmentLengthByIndex(2), near(3));
    EXPECT_EQ(course.getSegmentByIndex(3), nullptr);

    // A distance before the start counts as the start, and the exact end of the swim still belongs
    // to the swim. Mile 1.2 lies in the gap and already belongs to the bike, with nothing ridden.
    // Mile 4 is 4 - 1.5 = 2.5 into the bike.
    const struct {
        double mile;
        const char* type;
        double done, toGo, biked;
    } cases[] = {
        {-1, "swim", 0, 1, 0},     {course.segments[0]->finish->distance, "swim", 1, 0, 0},
        {1.2, "bike", 0, 10, 0},   {4, "bike", 2.5, 7.5, 2.5},
        {12, "run", 0.5, 2.5, 10}, {99, "run", 3, 0, 10},
    };
    for (const auto& [mile, type, done, toGo, biked] : cases) {
        SCOPED_TRACE(mile);
        EXPECT_EQ(course.getSegmentByDistance(mile)->type, type);
        EXPECT_THAT(course.getCurrentDistance(mile), near(done));
        EXPECT_THAT(course.getCurrentDistanceToGo(mile), near(toGo));
        EXPECT_THAT(course.getSegmentDistance(mile, "bike"), near(biked));
        EXPECT_THAT(course.getSegmentDistanceToGo(mile, "bike"), near(10 - biked));
    }
    // Mile 15 is now within the course's length but beyond its last leg at 14.5, so the answer is
    // the whole route. Mile 99 above was past the length itself and gave the run.
    course.length = 20;
    EXPECT_EQ(course.getSegmentByDistance(15), course.routeSegment);

    lay("stage", {{0}, {5}});
    // A course of one leg uses it directly as the whole route. Asking for a bike leg it lacks
    // gives 0 both ways.
    EXPECT_EQ(course.routeSegment, course.segments[0]);
    EXPECT_EQ(course.getSegmentDistance(2, "bike"), 0);
    EXPECT_EQ(course.getSegmentDistanceToGo(2, "bike"), 0);
    EXPECT_THAT(markerNames(), ElementsAre("Start", "Finish"));
}

TEST_F(CourseTest, KeepsMarkersInOrderWithTheFinishLast)
{
    const auto climb = marker("Climb", "climb", 10);
    const auto second = marker("Second", "finish", 1);
    // Added out of order on purpose. Markers sort by mile, equal miles keep the order of adding,
    // and finishes go last whatever their mile, so Second at mile 1 ends up after Finish at mile
    // 5.
    for (const auto& added : {marker("Finish", "finish", 5), climb, marker("Sprint", "sprint", 10), second,
                              marker("Start", "start", 0), marker("Feed", "feedzone", 7)})
        course.addMarker(added);
    EXPECT_THAT(markerNames(), ElementsAre("Start", "Feed", "Climb", "Sprint", "Finish", "Second"));
    EXPECT_EQ(course.finish, second);
    EXPECT_EQ(course.numKoms, 1);

    course.removeMarker(climb);
    course.removeMarker(second);
    EXPECT_THAT(markerNames(), ElementsAre("Start", "Feed", "Sprint", "Finish"));
    // The latest finish added was the course's finish. Removing it leaves none, even though
    // another finish marker is still listed.
    EXPECT_EQ(course.finish, nullptr);
    EXPECT_EQ(course.numKoms, 0);
    EXPECT_EQ(course.numSprints, 1);

    course.removeAllMarkers();
    EXPECT_THAT(markerNames(), IsEmpty());
    EXPECT_EQ(course.start, nullptr);
    EXPECT_EQ(course.numSprints, 0);

    // A removed marker remains usable by its holder. The label rounds 3200.4 feet to 3200.
    climb->location()->elevation = 3200.4;
    EXPECT_EQ(climb->label(), "Climb: 10.0 miles, 3200 feet");
}

TEST_F(CourseTest, InterpolatesAnywhereAlongALongRoute)
{
    // A saw, below sea level so that the climbs add no distance.
    std::vector<Spot> spots;
    for (int mile = 0; mile <= 40; ++mile)
        spots.push_back({double(mile), mile % 2 ? -100.0 : -200.0});
    lay("stage", spots);
    for (int mile = 0; mile < 40; ++mile) {
        SCOPED_TRACE(mile);
        const CoursePoint point = course.coursePointAtDistance(mile + 0.25);
        EXPECT_EQ(point.distance, mile + 0.25);
        EXPECT_NEAR(point.latitude, latitudeAt(mile + 0.25), 1e-7);
        // Even miles start at -200 and climb 100 feet, so a quarter on it is -175; odd miles start
        // at -100 and fall to -125.
        EXPECT_NEAR(course.elevationAtDistance(mile + 0.25), mile % 2 ? -125 : -175, 1e-3);
        EXPECT_NEAR(course.elevationAtDistance(course.route()->at(mile)->distance), spots[mile].feet, 1e-9);
    }
    EXPECT_EQ(course.coursePointAtDistance(-1).latitude, StartLatitude);

    // Longer than the 40 miles of points, to ask for places within the length but past the route.
    // They all give the last point, at -200 feet.
    course.length = 50;
    GpsState state;
    state.setSpeed(9);
    for (const double beyond : {45.0, 50.0, 1e300}) {
        EXPECT_THAT(course.coursePointAtDistanceUsingPoint(beyond, state).distance, near(40));
        EXPECT_EQ(course.elevationAtDistance(beyond), -200);
    }
    // The state passed in carries more than a position, and its speed has to survive the lookup.
    EXPECT_EQ(state.speed(), 9);
}

TEST_F(CourseTest, GivesNeutralAnswersWithoutARoute)
{
    CoursePoint point(1, 2, 3, 4);
    // The point passed in has coordinates of its own, which must not come back as an answer.
    EXPECT_FALSE(course.coursePointAtDistanceUsingPoint(1, point).latitudeLonValid());
    EXPECT_EQ(course.elevationAtDistance(1), 0);
    EXPECT_EQ(course.getSegmentByDistance(1), nullptr);
    EXPECT_EQ(course.getCurrentDistanceToGo(1), 0);
    // The speed on the flat, which is also what a grade of 0 gives.
    EXPECT_EQ(course.estimatedBikeSpeedForDistance(1), 26.1);
    EXPECT_THAT(events.take(), IsEmpty());

    // Unlike the calls above, looking for a nearby route point asks for the missing route.
    EXPECT_FALSE(course.routePointNear(point, 0, 1));
    EXPECT_THAT(events.take(), ElementsAre("Course_RouteRequested"));
}

TEST_F(CourseTest, HoldsTheRouteForAsLongAsItHasAUser)
{
    course.acquireRoute();
    course.acquireRoute();
    layTriathlon();
    course.routeUnloadAllowed = false;
    // Does nothing here: the route has two users, and unloading is not allowed either.
    course.unloadData();
    course.releaseRoute();
    EXPECT_THAT(events.take(), ElementsAre("Course_RouteRequested", "Course_RouteLoaded"));

    course.releaseRoute();
    // The last release drops the route even though unloading is not allowed, and reading it asks
    // for it again. The legs remain until unloadData runs with permission.
    EXPECT_EQ(course.route(), nullptr);
    EXPECT_THAT(events.take(), ElementsAre("Course_RouteUnloaded", "Course_RouteRequested"));
    EXPECT_EQ(course.segments.size(), 3);

    course.routeUnloadAllowed = true;
    course.unloadData();
    course.route();
    EXPECT_THAT(course.segments, IsEmpty());
    EXPECT_THAT(events.take(), ElementsAre("Course_RouteRequested"));

    // Sets a route without legs. The whole-route segment is typed "route" whatever leg the points
    // came from, and the length stays 14.5 although these points cover two miles.
    course.setRoute(leg("bike", {{0}, {2}})->route);
    EXPECT_EQ(course.routeSegment->type, "route");
    EXPECT_THAT(course.length, near(14.5));
    course.dispose();
    // A disposed course answers with an empty route rather than null and does not ask for a new
    // one; the one event below comes from setRoute.
    EXPECT_THAT(*course.route(), IsEmpty());
    EXPECT_THAT(markerNames(), IsEmpty());
    EXPECT_THAT(events.take(), ElementsAre("Course_RouteLoaded"));
}

// 200 feet in miles.
constexpr double Reach = 200.0 / 5280;

TEST_F(CourseTest, SnapsToTheNearestPointOfEachPass)
{
    std::vector<Spot> outAndBack;
    // Goes from mile 0 to 2 and back in steps of 0.01, four miles in all. A place at mile m is
    // passed again at 4 - m, so 0.505 comes back at 3.495. It lies halfway between two points, so
    // snapping to the nearest point would miss it.
    for (int step = -200; step <= 200; ++step)
        outAndBack.push_back({2 - std::abs(step) / 100.0});
    lay("run", outAndBack);
    const auto at = [](double mile) {
        return testing::Field(&CoursePoint::distance, DoubleNear(mile, 1e-3));
    };

    for (const double east : {0.0, Reach * 0.99, -Reach * 0.99})
        EXPECT_THAT(course.snapToRouteCandidates(pointAt({0.505, 0, east}), Reach),
                    ElementsAre(at(0.505), at(3.495)));
    EXPECT_THAT(course.snapToRouteCandidates(pointAt({0.505, 0, Reach * 1.01}), Reach), IsEmpty());
    // Mile 1.9 is passed at 1.9 and again at 2.1, too close together along the course to count as
    // two.
    EXPECT_EQ(course.snapToRouteCandidates(pointAt({1.9}), Reach).size(), 1) << "the turn is one pass";

    EXPECT_THAT(course.routePointNear(pointAt({0.505}), 0, Reach), testing::Optional(at(0.505)));
    // The search goes forward from the given distance: from mile 1 the first pass is behind and
    // the second is found, and from 3.6 both are behind.
    EXPECT_THAT(course.routePointNear(pointAt({0.505}), 1, Reach), testing::Optional(at(3.495)));
    EXPECT_FALSE(course.routePointNear(pointAt({0.505}), 3.6, Reach));
}

TEST_F(CourseTest, NearPointsAQuarterOfAMileApartAlongTheCourseArePassesOfTheirOwn)
{
    // Up a road and back down the other side of it, a hundred feet away.
    constexpr double Across = 100.0 / 5280;
    const Spot between{0.01, 0, Across / 2};
    // The spot is 50 feet from both sides. With the turn at 0.1 it is passed at about 0.01 and
    // 0.21, 0.2 miles apart and so one pass; at 0.15 the second comes at about 0.31, 0.3 miles on,
    // and counts by itself.
    for (const auto& [turn, passes] : {std::pair{0.1, 1}, {0.15, 2}}) {
        lay("run", {{0}, {turn}, {turn, 0, Across}, {0, 0, Across}});
        EXPECT_EQ(course.snapToRouteCandidates(pointAt(between), Reach).size(), passes) << turn;
    }
}

TEST_F(CourseTest, SnapsToEndPointsWhereThereIsNoProjection)
{
    lay("run", {{0}, {1}});
    // South of the start, where the perpendicular misses the segment. The candidates fall back to
    // the start point, while routePointNear finds nothing.
    const CoursePoint behind = pointAt({-Reach * 0.99});
    EXPECT_EQ(course.snapToRouteCandidates(behind, Reach).at(0).distance, 0);
    EXPECT_FALSE(course.routePointNear(behind, 0, Reach));

    // Two points in one place make a segment of no length, where projecting would divide by zero.
    // The later point is the one returned.
    lay("run", {{0, -1}, {0, -2}});
    EXPECT_EQ(course.snapToRouteCandidates(behind, Reach).at(0).elevation, -2);

    const auto sloped = leg("run", {{0, -400}, {1, 0}});
    const auto point =
        Course::nearestPointOnLineSegment(*sloped->start, *sloped->finish, pointAt({0.25, 0, 0.1}));
    // A quarter of the way from -400 to 0 is -300. The tenth of a mile to the east is dropped by
    // the projection.
    EXPECT_NEAR(point.value().elevation, -300, 1e-3);
    EXPECT_EQ(point.value().longitude, Meridian);
}

TEST_F(CourseTest, SpeedFollowsTheGrade)
{
    // Slopes are rounded to whole percent, 0.6 to 1 and -1.4 to -1. The bike's speed stops
    // changing at the ends of its table. The run's does not: it loses 3% for each percent up and
    // gains 1.5% for each percent down, so a grade of 3 gives 10 × 0.97³ = 9.12673.
    const struct {
        double slope, grade, bike, run;
    } cases[] = {
        {0, 0, 26.1, 10},
        {0.6, 1, 22.72, 9.7},
        {-1.4, -1, 29.33, 10.15},
        {3, 3, 16.88, 9.12673},
        {13, 13, 5.61, 6.73027},
        {20, 20, 4.9, 5.43794},
        {-14, -14, 63.79, 12.31756},
        {-30, -30, 65.85, 15.63080},
    };
    for (const auto& [slope, grade, bike, run] : cases) {
        SCOPED_TRACE(slope);
        // 52.8 feet is one percent of a mile.
        lay("bike", {{0, 5000}, {1, 5000 + 52.8 * slope}});
        EXPECT_EQ(course.gradeAtDistance(0.5), grade);
        EXPECT_EQ(course.estimatedSpeedAtDistance(0.5), bike);
        EXPECT_NEAR(course.estimatedRunSpeedForDistance(0.5), run, 1e-5);
        // At the finish there is no road ahead to measure, so the grade is 0.
        EXPECT_EQ(course.gradeAtDistance(course.length), 0);
    }
    lay("bike", {{0, 0}, {1, 6000}});
    EXPECT_EQ(course.gradeAtDistance(0.5), 0) << "a rise longer than the run";
}

TEST_F(CourseTest, RidesAtTheTablesSpeedForAWholeGrade)
{
    const std::pair<int, double> rows[] = {{-15, 65.85}, {-12, 59.5}, {-8, 50},  {-4, 38.9}, {-2, 32.62},
                                           {2, 19.64},   {4, 14.53},  {7, 9.75}, {10, 7.15}, {14, 4.9}};
    for (const auto& [grade, mph] : rows) {
        lay("bike", {{0, 5000}, {1, 5000 + 52.8 * grade}});
        // Checked first, since the speed below means nothing if the grade came out differently.
        ASSERT_EQ(course.gradeAtDistance(0.5), grade);
        EXPECT_EQ(course.estimatedBikeSpeedForDistance(0.5), mph) << grade;
    }
}

TEST_F(CourseTest, AssumesAStateByStageTypeAndLeg)
{
    layTriathlon();
    // Changes the type after the course is laid, as the state depends on the type at the time of
    // the call. In a triathlon the leg decides; in the others it is ignored, so mile 0.5 of the
    // swim leg gives 2 for a bike stage. A type without a rule of its own gives the run's state.
    const auto statesAs = [&](const char* type) {
        stage->type = type;
        std::vector<int> states;
        for (const double mile : {0.0, 0.5, 5.0, 14.44, 14.46})
            states.push_back(course.distanceToAthleteState(mile));
        return states;
    };
    EXPECT_THAT(statesAs("triathlon"), ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(statesAs("swim"), ElementsAre(0, 1, 1, 1, 4));
    EXPECT_THAT(statesAs("bike"), ElementsAre(0, 2, 2, 2, 4));
    EXPECT_THAT(statesAs("run"), ElementsAre(0, 3, 3, 3, 4));
    EXPECT_THAT(statesAs("fondo"), ElementsAre(0, 3, 3, 3, 4));

    // The finish zone is the last 0.05 miles.
    lay("run", {{0}, {10}});
    EXPECT_EQ(course.distanceToAthleteState(course.length - 0.051), Athlete::State_RUN);
    EXPECT_EQ(course.distanceToAthleteState(course.length - 0.049), Athlete::State_FINISH);
}

TEST_F(CourseTest, EstimatesTimeInTenthsOfAMileUpToTheLine)
{
    // A run is run from its start to its line, and a last step counts only as far as it goes.
    const struct {
        const char* type;
        double from, to, ms;
    } cases[] = {
        {"run", 0, 1, 360000},   {"bike", 1, 2, 137930},  {"swim", 1, 2, 1125000},   {"run", 9.96, 10, 14400},
        {"run", 9.9, 10, 36000}, {"run", 9, 10, 360000},  {"run", 9, 1e300, 360000}, {"run", 2, 2, 0},
        {"run", 2, 1, 0},        {"run", 0, 0.05, 18000}, {"swim", 0, 0.1, 112500},
    };
    for (const auto& [type, from, to, ms] : cases) {
        lay(type, {{0}, {10}});
        EXPECT_EQ(course.estimatedTimeForSegmentFromTo(from, to), ms) << type << ' ' << from << ' ' << to;
    }
}

TEST_F(CourseTest, TheEstimateEndsForAbsurdDistances)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    lay("run", {{0}, {10}});
    // The end is normally cut to the length, so the length has to be infinite for the loop to face
    // an endless distance.
    course.length = Infinity;
    // From the last two, adding a step changes nothing.
    for (const double from : {1.0, 1e18, -Infinity})
        EXPECT_EQ(course.estimatedTimeForSegmentFromTo(from, Infinity), 100'000 * 36000.0);
    // Comparisons with NaN are false, so a start that is not a number has to end in 0 and not in
    // the full count of steps.
    EXPECT_EQ(course.estimatedTimeForSegmentFromTo(Numbers::NaN, 5), 0);
}

} // namespace
} // namespace fq::test
