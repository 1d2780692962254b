/*
 * Checks the texts and pictures that stand for course markers and athletes on the profile. The
 * four texts of an annotation are joined into one string, so a single comparison covers them all
 * and shows which are empty. Pictures are checked in two steps: the name that ImageHelper or the
 * annotation chooses, then whether PictureCache can draw a picture of that name, since a name
 * alone proves little.
 */
#include "components/PictureCache.h"
#include "support/Fixture.h"
#include "utilities/ImageHelper.h"
#include "views/profile/AthleteAnnotation.h"
#include "views/profile/CourseMarkerAnnotation.h"

namespace fq::test {
namespace {

class AnnotationsTest : public Fixture<> {
protected:
    // Name, height and distance are fixed, so two texts can differ only through the type and the
    // category.
    static MarkerPtr marker(const QString& type, const QString& category)
    {
        auto made =
            std::make_shared<CourseMarker>("Oak", type, std::make_shared<CoursePoint>(1, 1, 800, 12.5));
        made->category = category;
        return made;
    }

    static QString textsOf(const BaseAnnotation& annotation)
    {
        return QStringList{annotation.title(), annotation.subtitle(), annotation.profileLabel(),
                           annotation.shortProfileLabel()}
            .join(u'/');
    }

    static bool isDrawn(const QString& picture)
    {
        const QImage image = PictureCache::instance().builtIn(picture, {24, 24});
        // A picture may load and still be blank, so its middle pixel has to be nearly opaque:
        // alpha above 200 of 255.
        return !image.isNull() && image.pixelColor(12, 12).alpha() > 200;
    }
};

TEST_F(AnnotationsTest, AMarkersTextsDependOnItsType)
{
    for (const auto& [type, category, texts] : std::vector<std::array<QString, 3>>{
             {"start", "", "Oak//Oak • 800 ft/"},
             {"finish", "", "Oak//Oak • 12.5 mi • 800 ft/Oak"},
             {"climb", "HC", "Oak KOM/12.5 mi • Category HC • 800 ft/Oak • 800 ft/Oak"},
             {"climb", "", "Oak KOM/12.5 mi • 800 ft/Oak • 800 ft/Oak"},
             {"sprint", "", "Oak Sprint/12.5 mi/Oak • 12.5 mi/Oak"},
             {"split", "", "Oak/12.5 mi/12.5 mi/12.5 mi"},
             {"feedzone", "", "Oak//Oak/Oak"}})
        EXPECT_EQ(textsOf(CourseMarkerAnnotation(marker(type, category))), texts);

    // A name of 10,000 letters is cut to 200 before the suffix is added, so "Sprint" and the
    // distance survive.
    const MarkerPtr absurd = marker("sprint", "");
    absurd->name = QString(10'000, u'x');
    const QString name(200, u'x');
    EXPECT_EQ(textsOf(CourseMarkerAnnotation(absurd)),
              name + " Sprint/12.5 mi/" + name + " • 12.5 mi/" + name);
}

TEST_F(AnnotationsTest, AnAthletesTextsGainTheDistanceWithinTheLeg)
{
    const auto athlete = std::make_shared<Athlete>();
    athlete->setName("ROE Ann");
    athlete->state = Athlete::State_BIKE;
    // The location's own distance, 4.4, turns up in none of the texts; what they show is
    // currentDistance, still unset here.
    athlete->location()->distance = 4.4;
    const AthleteAnnotation annotation(athlete);
    EXPECT_EQ(textsOf(annotation), "Ann Roe/Bike/Ann Roe/Roe");

    athlete->currentDistance = 3.2;
    EXPECT_EQ(textsOf(annotation), "Ann Roe/Bike | 3.2 mi/Ann Roe • 3.2 mi/Roe • 3.2 mi");

    athlete->setName(QString(10'000, u'R') + " " + QString(10'000, u'a'));
    // The full name is cut to 200 letters as a whole, which leaves nothing of the last name; the
    // short label cuts the last name by itself.
    const QString first = 'A' + QString(199, u'a');
    const QString last = 'R' + QString(199, u'r');
    EXPECT_EQ(textsOf(annotation), first + "/Bike | 3.2 mi/" + first + " • 3.2 mi/" + last + " • 3.2 mi");
}

TEST_F(AnnotationsTest, EveryKindOfMarkerHasItsPictureInBothSets)
{
    // Categories match exactly: "HC" has its own picture, while "hc" and "1 " fall back to the
    // plain climb. A start ignores its category.
    std::vector<std::array<QString, 3>> cases{{"start", "1", "start"},      {"finish", "", "finish"},
                                              {"sprint", "", "sprint"},     {"split", "", "split"},
                                              {"feedzone", "", "feedzone"}, {"climb", "HC", "climb_hc"},
                                              {"climb", "hc", "climb"},     {"climb", "1 ", "climb"}};
    for (const QString category : {"1", "2", "3", "4", "5"})
        cases.push_back({"climb", category, "climb_" + category});
    for (const auto& [type, category, stem] : cases) {
        EXPECT_EQ(ImageHelper::imageForCourseMarker(*marker(type, category)), stem + "_25");
        EXPECT_EQ(CourseMarkerAnnotation(marker(type, category)).image(), stem + "_annotation");
        EXPECT_TRUE(isDrawn(stem + "_25") && isDrawn(stem + "_annotation")) << stem.toStdString();
    }
    EXPECT_EQ(ImageHelper::imageForCourseMarker(*marker("transition", "")), "marker_25");
    EXPECT_EQ(ImageHelper::imageForCourseMarkerAnnotation(*marker("other", "")), "transition_annotation");
    for (const char* name :
         {"marker_25", "marker_annotation", "transition_annotation", "athlete_annotation", "XXX", "XXX_flag"})
        EXPECT_TRUE(isDrawn(name)) << name;
}

TEST_F(AnnotationsTest, EveryListedNationsFlagIsBuiltInAndOthersGetTheBlankOne)
{
    EXPECT_EQ(ImageHelper::nationsWithFlags().size(), 61);
    for (const QString& code : ImageHelper::nationsWithFlags()) {
        EXPECT_EQ(ImageHelper::imageForNationality(code), code + "_flag");
        EXPECT_TRUE(isDrawn(code + "_flag")) << code.toStdString();
    }
    // The blank flag can be drawn too, so an athlete without a nation needs no case of its own.
    for (const char* code : {"", "fra", "KEN"})
        EXPECT_EQ(ImageHelper::imageForNationality(code), "XXX_flag");
}

} // namespace
} // namespace fq::test
