/*
 * Shows the stage profile in a window and checks what it paints: leg colours, labels and tracked
 * athletes, and also which course's route it holds. Most tests call showStage to put a hand-made
 * triathlon on the screen, change the stage through track and move, and read the result back with
 * colorAt, texts and shows. The last test uses a loaded race instead, so there the athletes move
 * as the clock advances.
 */
#include "views/profile/StageProfileView.h"

#include "model/Sovrell.h"
#include "support/Fixture.h"
#include "support/screen/ScreenWorld.h"
#include "views/TodaysStageProfileView.h"
#include "views/profile/TestCourse.h"

#include <QFontInfo>

namespace fq::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class StageProfileViewTest : public Fixture<ScreenWorld> {
protected:
    // Legs of 10, 60, 20 and 10 miles make 100 in all, so a mile is also a percentage of the
    // band's width: the bike runs from 10 to 70. colorAt relies on this total.
    static StagePtr triathlon()
    {
        auto made = std::make_shared<Stagey>(nullptr);
        layOut(
            made->course,
            {{"swim", 10, 900, 900}, {"bike", 60, 900, 900}, {"run", 20, 900, 900}, {"walk", 10, 900, 900}});
        return made;
    }

    profile::StageProfileView& showStage()
    {
        screen = &show<StageProfileView>();
        screen->setStagey(stage);
        settle();
        return *screen->profileView();
    }

    AthletePtr track(const QString& name, double distance)
    {
        const auto athlete = std::make_shared<Athlete>();
        athlete->setName(name);
        stage->addAthlete(athlete);
        move(*athlete, distance);
        return athlete;
    }

    void move(Athlete& athlete, double distance)
    {
        athlete.location()->distance = distance;
        // The distance is written straight into the location, so the stage then announces loaded
        // fixes, and settle lets the view act on them.
        stage->athleteGpsLoaded({});
        settle();
    }

    /// Inside the silhouette, between two lines of the grid.
    QString colorAt(double distance)
    {
        const auto& view = *screen->profileView();
        const QRectF band = view.profileRect;
        const QPointF point(band.left() + band.width() * distance / 100, band.bottom() - 5);
        return screenshot().pixelColor(view.mapToScene(point).toPoint()).name();
    }

    StagePtr stage = triathlon();
    StageProfileView* screen = nullptr;
};

TEST_F(StageProfileViewTest, PaintsEachLegInItsColourUnderTheGridAndMarkers)
{
    auto& view = showStage();
    EXPECT_THAT((QStringList{colorAt(9), colorAt(40), colorAt(80), colorAt(95)}),
                ElementsAre("#fe8a15", "#fe6015", "#fe8a15", "#f9a020"));
    EXPECT_THAT(texts(), testing::IsSupersetOf({"500 ft", "50", "Bike-Run Transition", "Start • 900 ft"}));
    EXPECT_EQ(texts().count("100.0"), 1);
    EXPECT_FALSE(shows("Presented by"));
    const auto font = view.markers.at(0)->labelView->property("font").value<QFont>();
    // QFontInfo names the font really in use, where QFont would give back the family asked for
    // even if it were missing.
    EXPECT_THAT(QFontInfo(font).family(), testing::AnyOf("Myriad Pro", "Roboto"));

    view.setStyle("profileColor", QColor(Qt::green));
    view.setProperty("runColor", QColor(Qt::blue));
    view.setProperty("drawElevation", false);
    // The walk alone turns green: profileColor does not reach the swim, which keeps its colour,
    // and the run takes runColor.
    EXPECT_THAT((QStringList{colorAt(9), colorAt(80), colorAt(95)}),
                ElementsAre("#fe8a15", "#0000ff", "#00ff00"));
    EXPECT_THAT(texts(), Not(Contains("500 ft")));

    // The distances already made take a new style and mode.
    view.setStyle("profileDistanceText", QVariantMap{{"fontSize", 20}});
    view.setProperty("blackMode", false);
    const QQuickItem& distance = *find("50");
    EXPECT_EQ(distance.property("font").value<QFont>().pixelSize(), 20);
    EXPECT_EQ(distance.property("color"), QColor(Qt::black));
}

TEST_F(StageProfileViewTest, LabelsShortenAndThenGoAsTheProfileGetsLower)
{
    const auto& label = *showStage().markers.at(1)->labelView;
    const auto fontSize = [&] { return label.property("font").value<QFont>().pixelSize(); };
    EXPECT_EQ(fontSize(), 12);
    resize(400, 290);
    // Contains compares whole texts, so this finds only the short label; the full one goes on with
    // the distance and the height.
    EXPECT_THAT(texts(), Contains("Finish"));
    EXPECT_EQ(fontSize(), 8);
    resize(400, 180);
    EXPECT_THAT(texts(), Not(Contains("Finish")));
    EXPECT_THAT(texts(), Contains("100.0"));
    resize(400, 800);
    EXPECT_EQ(fontSize(), 12);
}

TEST_F(StageProfileViewTest, ShowsTrackedAthletesWhoAreUnderWayOnALiveStage)
{
    auto& view = showStage();
    const AthletePtr ann = track("ROE Ann", 30);
    EXPECT_TRUE(view.riders.isEmpty()) << "the stage is not live";

    stage->setIsLive(true);
    const AthletePtr bo = track("DOE Bo", 0);
    EXPECT_TRUE(shows("Ann Roe"));
    EXPECT_FALSE(shows("Bo Doe"));

    const auto& transition = *view.markers.at(2);
    // The Bike-Run Transition is at mile 70, 10 + 60, so Bo's label at 68.5 covers it and the
    // marker fades with its own label.
    move(*bo, 68.5);
    EXPECT_EQ(transition.view->opacity(), 0.2);
    EXPECT_EQ(transition.labelView->opacity(), 0.2);

    stage->removeAthlete(ann);
    EXPECT_FALSE(shows("Ann Roe"));
    move(*bo, 0);
    EXPECT_FALSE(shows("Bo Doe"));
    // Annotations hold markers and riders together, so equal counts mean that no rider has stayed
    // behind.
    EXPECT_EQ(view.annotations.size(), view.markers.size());
    EXPECT_EQ(transition.labelView->opacity(), 1);
}

TEST_F(StageProfileViewTest, AHiddenProfileCatchesUpOnlyWhenItIsShown)
{
    stage->setIsLive(true);
    auto& view = showStage();
    const AthletePtr ann = track("ROE Ann", 30);
    const QQuickItem& icon = *view.riders.at(0)->view;
    const double before = icon.x();

    screen->setVisible(false);
    move(*ann, 55);
    screenshot();
    EXPECT_EQ(icon.x(), before);

    screen->setVisible(true);
    settle();
    // From mile 30 to 55 is a quarter of the 100 miles, so the icon catches up by a quarter of the
    // band.
    EXPECT_EQ(icon.x(), before + view.profileRect.width() / 4);
}

TEST_F(StageProfileViewTest, HoldsOneUseOfTheShownRouteUntilItIsDisposed)
{
    const StagePtr next = triathlon();
    show<BaseView>();
    navigator().pushView(classOf<StageProfileView>(), stage);
    screen = static_cast<StageProfileView*>(navigator().activeView());
    EventLog log;
    log.watch(stage->course, Course::RouteUnloaded, Course::RouteRequested);
    // The view was pushed with this stage, so setting it again must neither add a use nor drop the
    // route and ask for it anew.
    screen->setStagey(stage);
    EXPECT_EQ(stage->course.acquireCount(), 1);
    EXPECT_THAT(log.take(), ElementsAre());

    screen->setStagey(next);
    EXPECT_EQ(stage->course.acquireCount(), 0);
    EXPECT_THAT(log.take(), ElementsAre("Course_RouteUnloaded")) << "and is not asked for again";
    EXPECT_EQ(next->course.acquireCount(), 1);

    navigator().popView();
    EXPECT_EQ(next->course.acquireCount(), 0);
    closeWindow();
    // The popped view has given its use back already, and closing the window must not do so a
    // second time.
    EXPECT_EQ(next->course.acquireCount(), 0);
}

TEST_F(StageProfileViewTest, AsksForAMissingRouteAndShowsNoOtherStageMeanwhile)
{
    auto& view = showStage();
    const auto next = std::make_shared<Stagey>(nullptr);
    EventLog log;
    log.watch(next->course, Course::RouteRequested);

    screen->setStagey(next);
    EXPECT_EQ(log.take().size(), 1);
    EXPECT_THAT(texts(), ElementsAre());
    EXPECT_NE(colorAt(40), "#fe6015");

    layOut(next->course, {{"bike", 42, 900, 900}});
    EXPECT_TRUE(shows("42.0"));

    next->course.unloadRoute();
    // The view still shows this stage, so losing the route makes it ask once more. The earlier
    // take emptied the log, and this counts the new request alone.
    EXPECT_EQ(log.take().size(), 1);
    EXPECT_TRUE(view.annotations.isEmpty());
}

TEST_F(StageProfileViewTest, AFloodOfMarkersMakesOnlyAsManyItemsAsTheWidthAllows)
{
    for (int i = 0; i < 20'000; ++i)
        stage->course.addMarker(std::make_shared<CourseMarker>(QString(300, u'x'), "sprint",
                                                               std::make_shared<CoursePoint>(1, 1, 1, 99)));
    auto& view = showStage();
    screenshot();
    EXPECT_LT(view.childItems().size(), view.width());
    EXPECT_TRUE(shows("Start • 900 ft"));
}

TEST_F(StageProfileViewTest, TheTabFollowsTodaysStageAndItsAthletesMoveWithTheirFixes)
{
    auto& view = *show<TodaysStageProfileView>().profileView();
    const StagePtr today = loadRace(1)->todaysStage();
    EXPECT_THAT(texts(), testing::IsSupersetOf({"FERNAQUIL", "races", "Swim-Bike Transition"}));
    entrant(2)->setFavorite(true);
    advance(5000);
    ASSERT_EQ(view.riders.size(), 1);
    // Held by copy, so that the last line can still look at the rider after the next race has
    // cleared it from the view.
    const auto rider = view.riders.at(0);
    const QString label = rider->labelView->property("text").toString();
    const double before = rider->view->x();

    advance(20 * 60'000 + 5000);

    EXPECT_GT(rider->view->x(), before + 10);
    EXPECT_FALSE(shows(label));
    EXPECT_TRUE(shows(rider->profileLabel()));
    EXPECT_EQ(screenshot().pixelColor(rider->view->mapToScene({11, 6}).toPoint()), QColor(0xFE8A15));

    // Others may hold this route as well, so the test asks for fewer uses than before and not for
    // none.
    const int uses = today->course.acquireCount();
    loadRace(3);
    EXPECT_LT(today->course.acquireCount(), uses);
    EXPECT_EQ(view.stagey(), Sovrell::instance().tour()->todaysStage());
    EXPECT_FALSE(shows("Swim-Bike Transition"));
    EXPECT_FALSE(rider->view);
}

} // namespace
} // namespace fq::test
