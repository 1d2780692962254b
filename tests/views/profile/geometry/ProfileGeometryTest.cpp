/*
 * Pins down the arithmetic that turns a course and a size into a drawing. geometryOf lays legs out
 * on the fixture's course and makes a ProfileGeometry, whose scale, silhouette, grid and distance
 * labels are compared with exact pixels. layoutAnnots then fills in icon, label and leader for
 * places that a test describes, and fadeCovered marks labels hidden by others. One test feeds in
 * absurd values, where only the number of parts and their finiteness count.
 */
#include "views/profile/geometry/ProfileGeometry.h"

#include "platform/Numbers.h"
#include "support/Fixture.h"
#include "utilities/general/StringUtils.h"
#include "views/profile/TestCourse.h"
#include "views/profile/geometry/AnnotationPlace.h"
#include "views/profile/geometry/Cluster.h"

#include <cmath>

namespace fq::test {
namespace {

using namespace profile;
using testing::ElementsAre;

class ProfileGeometryTest : public Fixture<> {
protected:
    // metric is static, so it would outlast the test that turns it on and change the units of
    // later tests, even when a failed assertion ended that test early.
    ~ProfileGeometryTest() override { StringUtils::metric = false; }

    /// At the usual size the band is 300 by 120, from (10, 170).
    ProfileGeometry geometryOf(const std::vector<TestLeg>& legs, QSizeF size = {320, 300})
    {
        // The legs stay on the course after the call, so a test can make a geometry of another
        // size from it.
        layOut(course, legs);
        return {course, size};
    }

    QString distanceLabels(double miles, double width = 320)
    {
        QStringList labels;
        for (const auto& [text, x] : geometryOf({{"bike", miles, 0, 0}}, {width, 300}).mileMarkers())
            labels.append(text + u'@' + QString::number(x));
        return labels.join(u' ');
    }

    static AnnotationPlace marker(double distance)
    {
        return {.distance = distance, .height = 40, .iconSize = {20, 20}, .labelSize = {100, 18}};
    }

    Course course{nullptr};
};

TEST_F(ProfileGeometryTest, TheScaleLeavesRoomAroundTheCourse)
{
    for (const auto& [low, high, base, top] : std::vector<std::array<double, 4>>{
             {100, 900, -200, 2500}, {5200, 9100, 4500, 10000}, {5200, 5300, 4500, 7000}}) {
        const ProfileGeometry geometry = geometryOf({{"bike", 100, low, high}});
        EXPECT_EQ(geometry.baseElevation, base);
        EXPECT_EQ(geometry.maxElevation, top);
        EXPECT_EQ(geometry.elevationToY(base), 290);
        EXPECT_EQ(geometry.elevationToY(top), 170);
    }
    const ProfileGeometry geometry = geometryOf({{"bike", 600, 100, 900}});
    // 600 miles on 300 pixels give half a pixel a mile, so mile 1 falls at 10.5. Mile 300 lies at
    // 500 ft, which is 700 of the scale's 2700 ft above the base: 290 - 31.1 rounds to 259.
    EXPECT_EQ(geometry.distanceToX(1), 11) << "halves round up";
    EXPECT_EQ(geometry.distanceToY(300), 259);
    EXPECT_EQ(geometry.xToDistance(85), 150);
}

TEST_F(ProfileGeometryTest, LabelsShrinkAndThenGoAsTheRoomAboveTheBandDoes)
{
    for (const auto& [height, labels, areShort] :
         {std::tuple(300, true, false), {250, true, false}, {200, true, true}, {120, false, false}}) {
        const ProfileGeometry geometry = geometryOf({{"bike", 1, 0, 0}}, QSizeF(320, height));
        EXPECT_EQ(geometry.drawLabels, labels) << height;
        EXPECT_EQ(geometry.shortLabels, areShort) << height;
    }
}

TEST_F(ProfileGeometryTest, LegsLieSideBySideWithAPointForEachColumn)
{
    const auto legs = geometryOf({{"swim", 10.1, -200, -200}, {"bike", 89.9, -200, 1150}}).silhouette();

    ASSERT_EQ(legs.size(), 2);
    EXPECT_EQ(legs[0].type, "swim");
    EXPECT_EQ(legs[0].outline.last(), QPointF(40, 290));
    const QList<QPointF>& bike = legs[1].outline;
    // The swim ends at 10 + 30.3, rounded to 40, so the bike fills columns 40 to 310. Those 271
    // points and two corners on the bottom line make the shape; index 1 + n is therefore column 40
    // + n.
    ASSERT_EQ(bike.size(), 271 + 2);
    EXPECT_EQ(bike.first(), QPointF(40, 290));
    EXPECT_EQ(bike[1 + 135], QPointF(175, 260));
    EXPECT_EQ(bike[1 + 270], QPointF(310, 230));
    EXPECT_EQ(bike.last(), QPointF(310, 290));
}

TEST_F(ProfileGeometryTest, TheGridTakesTheFirstStepWithRoomAndFadesAboveTheSummit)
{
    const auto grid = geometryOf({{"bike", 100, 100, 900}}).grid();
    ASSERT_EQ(grid.size(), 7);
    EXPECT_EQ(grid[0], (GridLine{0, 281, 1}));
    EXPECT_EQ(grid[1], (GridLine{500, 259, 1}));
    // Lines above the 900 ft summit lose strength by a factor of 0.4 each: 0.4 at 1000 ft, 0.16 at
    // 1500 ft.
    EXPECT_EQ(grid[2], (GridLine{1000, 237, 0.4}));
    EXPECT_DOUBLE_EQ(grid[3].strength, 0.16);
    EXPECT_EQ(grid.back().elevation, 3000);

    EXPECT_EQ(geometryOf({{"bike", 100, 100, 900}}, {320, 800}).grid()[1].elevation, 250);
    EXPECT_EQ(geometryOf({{"bike", 100, 100, 29000}}).grid()[1].elevation, 4000) << "crowded, but no coarser";
}

TEST_F(ProfileGeometryTest, DistanceLabelsComeAtRoundIntervalsAndEndWithTheLength)
{
    // Labels up to 75 stand at their own x, but the closing one is the length itself, set 5 pixels
    // inside the band's end at 310.
    EXPECT_EQ(distanceLabels(100), "0@10 25@85 50@160 75@235 100.0@305 100.0@305");
    EXPECT_EQ(distanceLabels(2), "0.0@10 0.5@85 1.0@160 1.5@235 2.0@305 2.0@305");
    EXPECT_TRUE(distanceLabels(1000).startsWith("0@10 125@48 250@85 "));
    EXPECT_TRUE(distanceLabels(150, 1280).endsWith(" 145@1228 150.0@1265"));
    EXPECT_EQ(distanceLabels(100, 54), "");

    StringUtils::metric = true;
    // The course is still laid out in miles: 100 of them are 160.9 km, so 25 km falls at 10 +
    // 46.6, rounded to 57.
    EXPECT_EQ(distanceLabels(100), "0@10 25@57 50@103 75@150 100@196 125@243 160.9@305 160.9@305");
    EXPECT_TRUE(distanceLabels(4).startsWith("0@10 1@57 2@103 "));
}

TEST_F(ProfileGeometryTest, ACourseWithoutLengthHasOnlyItsGrid)
{
    const ProfileGeometry geometry = geometryOf({{"run", 0, 100, 100}});
    EXPECT_FALSE(geometry.grid().empty());
    EXPECT_TRUE(geometry.silhouette().empty());
    EXPECT_TRUE(geometry.mileMarkers().empty());
    EXPECT_EQ(annotationLimit(geometry), 0);
}

TEST_F(ProfileGeometryTest, TheSizeBoundsTheDrawingWhateverTheCourseHolds)
{
    const double values[] = {5, 1e-300, 1e9, 1e308, -1e308, INFINITY, Numbers::NaN};
    for (const double feet : values) {
        for (const double length : values) {
            for (const QSizeF size : {QSizeF(320, 300), QSizeF(20, 1), QSizeF(0, 300)}) {
                SCOPED_TRACE(testing::Message() << feet << " ft, " << length << " mi, " << size.width());
                layOut(course, {{"swim", 5, 0, feet}, {"run", 5, feet, feet}});
                // Replaces the length that layOut added up, so the course claims a length that its
                // points, ending at mile 10, may contradict.
                course.length = length;
                const ProfileGeometry geometry(course, size);

                EXPECT_LE(geometry.grid().size(), size.height() / 4 + 1);
                EXPECT_LE(geometry.mileMarkers().size(), size.width() / 35 + 3);
                for (const LegShape& leg : geometry.silhouette()) {
                    ASSERT_LE(leg.outline.size(), size.width() + 3);
                    for (const QPointF point : leg.outline)
                        ASSERT_TRUE(std::isfinite(point.manhattanLength()));
                }
                // The wild height serves here as a distance, which can put the place far off the
                // course.
                AnnotationPlaces places{marker(feet), marker(3)};
                layoutAnnots(geometry, places);
                EXPECT_TRUE(std::isfinite(places[0].leader.length() + places[1].leader.length()));
            }
        }
    }
    const auto grid = geometryOf({{"bike", 100, 0, 1e9}}).grid();
    EXPECT_GT(grid.at(0).y - grid.at(1).y, 16) << "an absurd height still gets a legible grid";
}

TEST_F(ProfileGeometryTest, AnAnnotationFloatsAboveItsPlaceWithItsLabelOnTop)
{
    AnnotationPlaces places{marker(50)};
    places[0].centerOffset = {6, -11};
    layoutAnnots(geometryOf({{"bike", 100, -200, -200}}), places);
    // The place is x 160 on the ground at 290. Going up 40 and adding the offset puts the icon's
    // centre at (166, 239). The label stands upright, 18 wide and 100 high, and ends 4 pixels
    // above the icon; the leader stops 2 pixels short of both the ground and the icon.
    EXPECT_EQ(places[0].icon, QRectF(156, 229, 20, 20));
    EXPECT_EQ(places[0].label, QRectF(155, 125, 18, 100));
    EXPECT_EQ(places[0].leader, QLineF(160, 288, 160, 251));

    layoutAnnots({course, {320, 200}}, places);
    EXPECT_EQ(places[0].icon.center(), QPointF(166, 159)) << "half as high with short labels";
    EXPECT_EQ(places[0].label.center().x(), 166);

    layoutAnnots({course, {320, 50}}, places);
    EXPECT_EQ(places[0].icon.center().y(), 10);
}

TEST_F(ProfileGeometryTest, IconsAtOnePlaceMoveApartAndTheirLeadersStillPointToIt)
{
    AnnotationPlaces places{marker(50), marker(50)};
    layoutAnnots(geometryOf({{"bike", 100, -200, -200}}), places);
    // Icons 20 wide with a gap of 1 put the centres 10.5 to either side of 160.
    EXPECT_EQ(places[0].leader, QLineF(160, 288, 149.5, 262));
    EXPECT_EQ(places[1].leader, QLineF(160, 288, 170.5, 262));
    EXPECT_EQ(places[1].label.center().x(), 168.5);
}

TEST_F(ProfileGeometryTest, OnlyALabelCoveredByMoreThanFivePixelsFades)
{
    AnnotationPlaces markers{
        {.label = {88, 0, 18, 50}}, {.label = {113, 0, 18, 50}}, {.label = {100, 60, 18, 50}}};
    fadeCovered(markers, {{.label = {100, 0, 18, 50}}});
    // The covering label spans 100 to 118. The first marker label ends at 106 and loses 6 pixels,
    // the second starts at 113 and loses exactly 5, and the third lies wholly below.
    EXPECT_TRUE(markers[0].faded);
    EXPECT_FALSE(markers[1].faded);
    EXPECT_FALSE(markers[2].faded);
}

TEST(ClusterTest, SpreadsIconsAboutTheirMiddleAndKeepsThemInTheArea)
{
    const auto spread = [](std::vector<double> lefts, double areaWidth = 300) {
        // Sized before the loop, because the pointers taken there would dangle if the vector grew.
        std::vector<QRectF> icons(lefts.size());
        std::vector<QRectF*> pointers;
        for (std::size_t i = 0; i < lefts.size(); ++i)
            pointers.push_back(&(icons[i] = {lefts[i], 0, 20, 20}));
        spreadOutViews(pointers, {0, 0, areaWidth, 100});
        std::ranges::transform(icons, lefts.begin(), &QRectF::left);
        return lefts;
    };
    EXPECT_THAT(spread({110, 100}), ElementsAre(115.5, 94.5));
    EXPECT_THAT(spread({100, 122}), ElementsAre(100, 122));
    EXPECT_THAT(spread({-5, 0, 285, 290}), ElementsAre(0, 21, 259, 280));
    EXPECT_THAT(spread({78, 100, 100}), ElementsAre(77.5, 98.5, 119.5)) << "two clusters meet and become one";
    // Three icons need 62 pixels and have 50, so they start at the left edge and run past the
    // right one.
    EXPECT_THAT(spread({10, 10, 10}, 50), ElementsAre(0, 21, 42));
}

TEST(ClusterTest, TakesInAnIconExactlyItsSpacingAway)
{
    Cluster cluster;
    EXPECT_EQ(cluster.right(), 0);
    QRectF icon(100, 0, 20, 20);
    cluster.addView(icon);
    // The icon covers 100 to 120. One starting at 121, or at 79 and so ending at 99, leaves a gap
    // of 1 and joins; a gap of 2 keeps it out.
    for (const auto& [left, joins] : {std::pair(121, true), {122, false}, {79, true}, {78, false}})
        EXPECT_EQ(cluster.viewShouldBeInCluster(QRectF(left, 0, 20, 20)), joins) << left;
}

} // namespace
} // namespace fq::test
