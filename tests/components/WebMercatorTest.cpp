/*
 * Checks the projection between degrees and a unit square in both directions, against known metres
 * and with input beyond its range.
 */
#include "components/WebMercator.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fq::test {
namespace {

TEST(WebMercatorTest, AgreesWithTheMetresOfEpsg3857)
{
    constexpr double HalfWorld = 20037508.342789244;
    const struct {
        double longitude, latitude, east, north;
    } cases[] = {{0, 0, 0, 0},
                 {10, 45, 1113194.907933, 5621521.486192},
                 {-120, -60, -13358338.895193, -8399737.889818},
                 {90, 30, 10018754.171395, 3503549.843504},
                 {180, 85.0511287798066, HalfWorld, HalfWorld}};
    for (const auto& [longitude, latitude, east, north] : cases) {
        const QPointF point = WebMercator::project(GpsPoint(longitude, latitude));
        // x grows eastwards from 0 to 1 and y southwards, hence the opposite signs: longitude 10
        // gives x = 0.52778, and 0.05556 of HalfWorld is 1113194.9 m.
        EXPECT_NEAR((2 * point.x() - 1) * HalfWorld, east, 0.001);
        EXPECT_NEAR((1 - 2 * point.y()) * HalfWorld, north, 0.001);
        EXPECT_NEAR(WebMercator::unproject(point).longitude, longitude, 1e-10);
        EXPECT_NEAR(WebMercator::unproject(point).latitude, latitude, 1e-10);
    }
}

TEST(WebMercatorTest, HoldsWhatIsOutOfRangeAtTheEdge)
{
    EXPECT_EQ(WebMercator::project(GpsPoint(666, 666)), QPointF(1, 0));
    EXPECT_EQ(WebMercator::project(GpsPoint(-INFINITY, -90)), QPointF(0, 1));
    // NaN must not reach the result: it lands where the lowest longitude and latitude do, at the
    // south-west corner.
    EXPECT_EQ(WebMercator::project(GpsPoint(Numbers::NaN, Numbers::NaN)), QPointF(0, 1));
    EXPECT_EQ(WebMercator::unproject({7, 0.5}).longitude, 180);
}

} // namespace
} // namespace fq::test
