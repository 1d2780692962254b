#include "model/Sovrell.h"
#include "support/Fixture.h"
#include "support/screen/AppWorld.h"
#include "views/AthletesDataView.h"
#include "views/DataBox.h"

namespace fq::test {
namespace {

using testing::ElementsAre;

/// A flat triathlon due north along the Greenwich meridian: one mile of swim, ten of bike, five of run.
constexpr double DegreesPerMile = 0.014457;
constexpr double StartLatitude = 10;

class DataTabTest : public Fixture<AppWorld> {
protected:
    DataTabTest()
    {
        const auto leg = [](const char* type, double from, double to) {
            return QString("<route><type>%1</type><coordinates>0,%2 0,%3</coordinates></route>")
                .arg(type)
                .arg(StartLatitude + from * DegreesPerMile, 0, 'f', 8)
                .arg(StartLatitude + to * DegreesPerMile, 0, 'f', 8);
        };
        server.answer("/races/1/xml/tour.xml",
                      ("<tour><id>1</id><stages><stage><type>triathlon</type><course>" + leg("swim", 0, 1)
                       + leg("bike", 1, 11) + leg("run", 11, 16) + "</course></stage></stages></tour>")
                          .toUtf8());
        server.answer("/races/1/xml/live/athletes.xml",
                      "<riders><rider><imei>1</imei><name>SMITH Anna</name></rider>"
                      "<rider><imei>2</imei><name>ROBERT</name></rider></riders>");
        openRace(Triathlon);
        tap("Anna Smith");
        tap("Data");
    }

    /// Has the athlete's tracker report these elements, and waits for the next tick to fetch them.
    void fix(const QString& state, const std::map<QString, double>& numbers, int imei = 1)
    {
        QString xml =
            QString("<riders><rider><imei>%1</imei><riderState>%2</riderState><timeUTC>%3</timeUTC>")
                .arg(imei)
                .arg(state)
                .arg(clock.now(), 0, 'f', 0);
        for (const auto& [name, value] : numbers)
            xml += QString("<%1>%2</%1>").arg(name).arg(value, 0, 'f', 3);
        server.answer(QString("/races/1/xml/live/%1.xml").arg(imei), (xml + "</rider></riders>").toUtf8());
        advance(5000);
    }

    /// The nine figures in reading order, the dimmed ones in brackets.
    QString figures()
    {
        QStringList values;
        for (const char* name : {"totalTime", "currentDistance", "currentSpeed", "swimTime", "swimSpeed",
                                 "bikeTime", "bikeSpeed", "runTime", "runSpeed"}) {
            const auto* box = qobject_cast<DataBox*>(find(name));
            values << (box->textAlpha() == 1 ? box->value() : '(' + box->value() + ')');
        }
        return values.join(" | ");
    }

    /// The alert's text, which this then dismisses.
    QString answer()
    {
        const QStringList shown = texts();
        if (!shown.contains("Okay"))
            return {};
        tap("Okay");
        return shown[shown.indexOf("Okay") - 1];
    }

    QString ask(const QString& target)
    {
        tap("ETA");
        tap(target);
        return answer();
    }

    QString askFrom(double mile, double longitude = 0)
    {
        EXPECT_EQ(ask("To My Location"), "");
        geolocation.report(longitude, StartLatitude + mile * DegreesPerMile);
        return answer();
    }

    QStringList targets()
    {
        tap("ETA");
        const QStringList offered = texts().filter("To ");
        press(Qt::Key_Escape);
        return offered;
    }

    /// Whether the pages have come to rest with the given one filling the view. A turn glides, and a change
    /// of size places the page on the next frame; both run on Qt's own clock, so a test waits on this.
    bool restsOnPage(int page)
    {
        return waitUntil([&] { return pageAtRest() == page; });
    }
    /// The page that fills the view while the pages stand still; none while they move or stand between two.
    std::optional<int> pageAtRest()
    {
        QQuickItem* rows = find("rows");
        if (rows->property("moving").toBool())
            return {};
        for (int page = 0; page < rows->property("count").toInt(); ++page) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, page));
            if (item && item->x() == rows->property("contentX").toReal() && item->width() == rows->width())
                return page;
        }
        return {};
    }

    /// At mile 6, in twice the time that the speed model would need.
    void onTheBike(int imei = 1)
    {
        const Course& course = app().tour()->todaysStage()->course;
        fix("bike", {{"distance", 6}, {"totalTime", 2 * course.estimatedTimeForSegmentFromTo(0, 6)}}, imei);
    }
};

TEST_F(DataTabTest, ShowsTheFiguresOfEachStateInMilesWhateverTheSetting)
{
    StringUtils::metric = true;
    EXPECT_EQ(figures(), "0 | - | - | (-) | (-) | (-) | (-) | (-) | (-)");
    EXPECT_TRUE(shows("Updated: -"));
    EXPECT_TRUE(shows("activityView"));
    EXPECT_FALSE(shows("ETA"));

    clock.setNow(static_cast<double>(QDateTime({2029, 7, 14}, {19, 5}).toMSecsSinceEpoch()));
    fix("swim", {{"distance", 0.5}, {"speed", 2}, {"swimTime", 900000}, {"totalTime", 900000}});
    EXPECT_EQ(figures(), "15:00 | 0.5 mi | 2.0 mph | 15:00 | 2.0 mph | (-) | (-) | (-) | (-)");
    EXPECT_TRUE(shows("Updated: 7:05 PM"));
    // Told by the phone's clock as it reads at each tick, when the user sets it back and forth.
    clock.setNow(clock.now() - 3600000);
    advance(5000);
    EXPECT_TRUE(shows("Updated: 6:05 PM"));
    clock.setNow(clock.now() + 3600000);
    EXPECT_FALSE(shows("activityView"));
    EXPECT_FALSE(find("etaButton")->isEnabled());

    // No one covers eleven miles in the five seconds of a tick. The times fed say how long it has been, and
    // the race clock has run on by as much meanwhile.
    advance(4085000 - 900000 - 5000);
    fix("run", {{"distance", 11.99},
                {"speed", 6},
                {"swimTime", 1800000},
                {"bikeTime", 1800000},
                {"runTime", 485000},
                {"totalTime", 4085000}});
    EXPECT_EQ(figures(),
              "1:08:05 | 1.0 mi | 10:00 mpm | (30:00) | (2.0 mph) | (30:00) | (20.0 mph) | 08:05 | 8:09 mpm");
    EXPECT_TRUE(find("etaButton")->isEnabled());

    fix("finish",
        {{"swimTime", 1800000}, {"bikeTime", 1800000}, {"runTime", 2400000}, {"totalTime", 6000000}});
    EXPECT_EQ(figures(), "1:40:00 | (-) | (-) | 30:00 | 2.0 mph | 30:00 | 20.0 mph | 40:00 | 8:09 mpm");
    EXPECT_FALSE(find("etaButton")->isEnabled());
}

TEST_F(DataTabTest, TheRaceClockMovesTheTimesBetweenFixesAlsoBehindAnotherTab)
{
    fix("bike", {{"distance", 2},
                 {"startTimeUTC", clock.now() - 3600000},
                 {"bikeStartTimeUTC", clock.now() - 60000}});
    advance(5000);
    // The fix was five seconds on its way, and nothing yet tells that from a tracker's clock five seconds
    // behind; so the times run from its own stamp. The leg's time at the fix runs from the leg's start, and
    // gives its speed.
    EXPECT_EQ(figures(), "1:00:05 | 1.0 mi | 0.0 mph | (-) | (-) | 01:05 | 60.0 mph | (-) | (-)");
    tap("Athletes");
    advance(5000);
    tap("Data");
    EXPECT_TRUE(figures().startsWith("1:00:10 | "));
}

TEST_F(DataTabTest, HasAPageForEachFollowedAthleteAndKeepsItsPlaceWhenTurned)
{
    const AthletePtr anna = app().tour()->getAthleteByBib(u"1");
    const AthletePtr robert = app().tour()->getAthleteByBib(u"2");
    robert->setFavorite(true);
    EXPECT_TRUE(shows("Page 1 of 2"));
    drag({380, 300}, {60, 300});
    ASSERT_TRUE(restsOnPage(1));
    EXPECT_TRUE(shows("Page 2 of 2"));

    resize(800, 400);
    EXPECT_TRUE(restsOnPage(1));
    EXPECT_TRUE(shows("Robert"));
    EXPECT_TRUE(shows("Page 2 of 2"));

    robert->setFavorite(false);
    EXPECT_TRUE(waitUntil([&] { return shows("Anna Smith"); }));
    anna->setFavorite(false);
    EXPECT_TRUE(shows("Select an athlete in Athletes!"));
}

TEST_F(DataTabTest, KeepsItsPageWhenPlacedBeforeTheFrameThatLaysThePagesOut)
{
    app().tour()->getAthleteByBib(u"2")->setFavorite(true);
    drag({380, 300}, {60, 300});
    ASSERT_TRUE(restsOnPage(1));

    // After a change of size a timer places the page on Qt's clock, which under load may come before the
    // frame that lays the pages out at their new width. Here its work is done before, always.
    QQuickItem* rows = find("rows");
    find("list")->setWidth(800);
    int timers = 0;
    for (QObject* timer : rows->findChildren<QObject*>()) {
        if (timer->inherits("QQmlTimer") && timer->property("running").toBool()) {
            QMetaObject::invokeMethod(timer, "stop");
            ++timers;
        }
    }
    ASSERT_EQ(timers, 1);
    QMetaObject::invokeMethod(rows, "showPage");
    EXPECT_TRUE(restsOnPage(1));
    EXPECT_TRUE(shows("Robert"));
}

TEST_F(DataTabTest, StepsTheIndicatorOfAWaitOnTheRaceClockAndOnlyOnThePageShown)
{
    app().tour()->getAthleteByBib(u"2")->setFavorite(true);
    const QPointer<QQuickItem> indicator = find("Busy");
    ASSERT_TRUE(indicator);
    for (int tick = 0; tick < 2; ++tick) {
        const double before = indicator->rotation();
        EXPECT_EQ(framesDrawnBy([&] { advance(5000); }), 1);
        EXPECT_NE(indicator->rotation(), before);
    }

    // The list also makes the page beside the one shown; nothing of it may run out of sight.
    const QList<QQuickItem*> pages = find("rows")->property("contentItem").value<QQuickItem*>()->childItems();
    EXPECT_EQ(
        std::count_if(pages.begin(), pages.end(), [](const QQuickItem* page) { return page->isVisible(); }),
        1);
    EXPECT_GE(pages.size(), 2);
}

TEST_F(DataTabTest, EstimatesTheArrivalAtEachTargetFromThePaceSoFar)
{
    onTheBike();
    EXPECT_THAT(targets(), ElementsAre("To My Location", "To Transition", "To Finish Line"));
    // The model takes 2.3 minutes for a flat mile on the bike and 6 on foot.
    EXPECT_EQ(ask("To Transition"),
              "Anna is 5.0 miles from the transition area and should arrive in about 22 minutes.");
    EXPECT_EQ(ask("To Finish Line"),
              "Anna is 10.0 miles from the line and should finish in about an hour and 22 minutes.");
    StringUtils::metric = true;
    EXPECT_EQ(askFrom(7.95), "Anna is 3.1 km away and should pass by in about 8 minutes.");
    EXPECT_EQ(geolocation.watchers(), 0);
    EXPECT_EQ(ask("Cancel"), "");

    geolocation.supported = false;
    advance(3600000);
    fix("run", {{"distance", 12}});
    EXPECT_THAT(targets(), ElementsAre("To Finish Line"));
}

TEST_F(DataTabTest, PairsTheDistanceWithTheTimeAtTheSameFix)
{
    // A tracker that reports every five minutes: the time that has run on since its fix is no part of how
    // fast the athlete came this far.
    onTheBike();
    advance(4 * 60000 + 55000);
    EXPECT_EQ(ask("To Transition"),
              "Anna is 5.0 miles from the transition area and should arrive in about 22 minutes.");
}

TEST_F(DataTabTest, RefusesAnEstimateThatItCannotMake)
{
    fix("bike", {{"totalTime", 60000}});
    tap("ETA");
    EXPECT_EQ(answer(), "Sorry, your athlete's GPS hasn't reported in yet!");

    onTheBike();
    EXPECT_EQ(askFrom(8, 0.001), "It looks like you are not close enough to the course to get an ETA.");
    EXPECT_EQ(askFrom(3), "It looks like your athlete is not passing by here again today.");
    geolocation.disabled = true;
    EXPECT_EQ(ask("To My Location"), "Your phone's GPS feature seems to be disabled.");
}

TEST_F(DataTabTest, NamesAnAthleteWithoutAFirstNameAndNeverANegativeDistance)
{
    tap("Athletes");
    tap("Anna Smith");
    tap("Robert");
    tap("Data");
    fix("bike", {{"distance", 11.5}, {"totalTime", 3600000}}, 2);
    EXPECT_EQ(ask("To Transition"),
              "Robert is 0.0 miles from the transition area and should arrive any minute.");
}

TEST_F(DataTabTest, AQuestionEndsWithItsRace)
{
    onTheBike();
    ask("To My Location");
    ask("To My Location");
    EXPECT_EQ(geolocation.watchers(), 1);
    tap("ETA");

    loadRace(demo::RaceSite::Run);

    EXPECT_EQ(geolocation.watchers(), 0);
    tap("Data");
    EXPECT_FALSE(shows("Calculate ETA"));

    loadRace(demo::RaceSite::Triathlon);
    tap("Data");
    tap("ETA");
    tap("To Finish Line");
    press(Qt::Key_Space);
    EXPECT_FALSE(shows("Calculate ETA")) << "The covered button has let go of the keyboard";
    loadRace(demo::RaceSite::Run);
    tap("Data");
    EXPECT_EQ(answer(), "");
}

TEST(TimePhraseTest, DropsTheSecondsAndNamesHoursAndMinutes)
{
    const std::vector<std::pair<double, QString>> cases{
        {0, "any minute"},         {1.99, "any minute"},
        {2, "in about 2 minutes"}, {59.99, "in about 59 minutes"},
        {60, "in about an hour"},  {61, "in about an hour and 1 minutes"},
        {120, "in about 2 hours"}, {135, "in about 2 hours and 15 minutes"},
    };
    for (const auto& [minutes, phrase] : cases)
        EXPECT_EQ(AthletesDataView::createTimeString(minutes * 60000), phrase);
}

} // namespace
} // namespace fq::test
