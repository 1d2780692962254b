/*
 * Pins down how places on a course are measured, read from text, copied and gathered into boxes.
 * The expectations fix the units: distances come out in miles while elevations are in feet, and
 * longitude comes before latitude in constructors and in KML text. Small helpers flatten an object
 * into a list in a fixed order, so one matcher checks several fields at once and a swapped pair
 * shows.
 */
#include "model/RaceFixture.h"
#include "model/User.h"

#include <cmath>

namespace fq::test {
namespace {

auto placeOf(const GpsPoint& point)
{
    return std::vector{point.longitude, point.latitude, point.elevation};
}

TEST(GpsPointTest, MeasuresAlongTheSphereAndAddsTheClimbAboveSeaLevel)
{
    // One mile northwards: 90 degrees are 6225.32690 miles in the last case, so 0.014457 degrees
    // are 0.014457 * 6225.32690 / 90, or 1.0000.
    const double north = 45 + 0.014457;
    // The climb counts when both elevations are above 0 and the points differ on the ground. From
    // 1 to 5281 feet it is one mile, which with a mile of ground gives the square root of 2; from
    // 0 to 5280 it is dropped. At latitude 60 a degree of longitude is half as long, hence 0.5.
    const struct {
        GpsPoint a, b;
        double miles;
    } cases[] = {
        {GpsPoint(10, 45, 100), GpsPoint(10, 45, 9000), 0},
        {GpsPoint(10, 45), GpsPoint(10, north), 1},
        {GpsPoint(10, 45, 0), GpsPoint(10, north, 5280), 1},
        {GpsPoint(10, 45, 5280), GpsPoint(10, north, -5), 1},
        {GpsPoint(10, 45, 1), GpsPoint(10, north, 5281), std::sqrt(2)},
        {GpsPoint(10, 60), GpsPoint(10.014457, 60), 0.5},
        {GpsPoint(0, 0), GpsPoint(90, 0), 6225.32690},
    };
    for (const auto& [a, b, miles] : cases)
        EXPECT_NEAR(GpsPoint::distanceBetween(a, b), miles, 1e-4);

    // At some of these the cosine rounds to above 1.
    for (double latitude = 0.1; latitude < 89; latitude += 0.1)
        ASSERT_NEAR(GpsPoint(10, latitude).distanceTo(GpsPoint(10 + 1e-13, latitude)), 0, 1e-3);
}

TEST(GpsPointTest, ReadsTuplesOfTwoOrThreeParts)
{
    // Altitudes come in metres and are kept in feet: 1000 / 0.3048 is 3280.8399.
    EXPECT_THAT(placeOf(*GpsPoint::fromKML(u"1.5, 43.2 ,1000")),
                ElementsAre(1.5, 43.2, DoubleNear(3280.8399, 1e-9)));
    EXPECT_THAT(placeOf(*GpsPoint::fromKML(u"-1.5,43.2")), ElementsAre(-1.5, 43.2, 0));
    EXPECT_THAT(placeOf(*GpsPoint::fromKML(u"x,,")), ElementsAre(testing::IsNan(), 0, 0));
    // A trailing comma makes a fourth, empty part, so that text is refused too.
    for (const QStringView text : {u"", u"1.5", u"1,2,3,4", u"1,2,3,"})
        EXPECT_FALSE(GpsPoint::fromKML(text)) << text.toString().toStdString();
}

TEST(GpsPointTest, IsValidAwayFromTheOriginAndTheInvalidMark)
{
    EXPECT_FALSE(GpsPoint(0, 0, 5).latitudeLonValid());
    EXPECT_FALSE(GpsPoint(1, 666).latitudeLonValid());
    EXPECT_FALSE(GpsPoint(666, 1).latitudeLonValid());
    EXPECT_TRUE(GpsPoint(0, 1).latitudeLonValid());
    EXPECT_TRUE(GpsPoint(1, 0).latitudeLonValid());
}

TEST(GpsPointTest, CopiesOnlyTheFieldsThatBothClassesHave)
{
    const auto fields = [](const GpsState& s) {
        return std::vector{s.longitude, s.latitude,  s.elevation, s.distance,
                           s.speed(),   s.timeUTC(), s.bearing()};
    };
    GpsState state;
    int notices = 0;
    for (const auto signal : {&GpsState::speedChanged, &GpsState::timeUTCChanged, &GpsState::bearingChanged})
        QObject::connect(&state, signal, [&] { ++notices; });
    // The repeated speed must stay silent, and so must both copies below: one notice each for
    // speed, time and bearing makes the 3 expected.
    state.setSpeed(5);
    state.setSpeed(5);
    state.setTimeUTC(6);
    state.setBearing(7);

    state.copy(CoursePoint(1, 2, 3, 4));
    EXPECT_THAT(fields(state), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    // A GpsPoint has no distance, so the 4 from the CoursePoint stays.
    state.copy(GpsPoint(8, 9, 10));
    EXPECT_THAT(fields(state), ElementsAre(8, 9, 10, 4, 5, 6, 7));
    EXPECT_EQ(notices, 3);

    const auto clone = state.clone();
    state.reset();
    EXPECT_THAT(fields(state), testing::Each(0));
    EXPECT_THAT(fields(dynamic_cast<GpsState&>(*clone)), ElementsAre(8, 9, 10, 4, 5, 6, 7));
}

TEST(GpsBoundsTest, GrowsAroundPointsAndLocatedObjects)
{
    GpsBounds box;
    const auto sides = [&] {
        return std::vector{box.minLatitude,  box.maxLatitude,  box.minLongitude,
                           box.maxLongitude, box.minElevation, box.maxElevation};
    };
    box.addGpsPoints(
        {std::make_shared<CoursePoint>(10, 50, 100), std::make_shared<CoursePoint>(12, 48, 300)});
    EXPECT_THAT(sides(), ElementsAre(48, 50, 10, 12, 100, 300));

    // Reset leaves each minimum above its maximum, so the first point added sets both. The marker
    // below has only negative values, which a maximum starting at 0 would get wrong.
    box.reset();
    EXPECT_THAT(sides(), ElementsAre(90, -90, 180, -180, 50000, -50000));

    const auto marker = std::make_shared<CourseMarker>("", "", std::make_shared<CoursePoint>(-1, -2, -3));
    box.addObjectsWithLocation(*makeList<CourseMarker>({marker}));
    EXPECT_THAT(sides(), ElementsAre(-2, -2, -1, -1, -3, -3));
}

TEST(UserTest, AnnouncesEvenTheSameLocation)
{
    User user;
    EventLog events;
    events.watch(user, User::LocationChanged);
    user.setLocation(user.location());
    user.setLocation(user.location());
    EXPECT_THAT(events.take(), ElementsAre("locationChanged", "locationChanged"));
}

} // namespace
} // namespace fq::test
