/*
 * Feeds race documents with absurd values and sizes to the readers. The first test asks only that
 * nothing throws on the way through fuzz::exercise; the second exceeds several limits and checks
 * the exact size that is kept. The helpers wrap a fragment in just enough of a race to reach the
 * code that reads it.
 */
#include "Exercise.h"
#include "model/RaceFixture.h"
#include "model/feeds/RaceDocuments.h"

namespace fq::test {
namespace {

using HostileDocumentsTest = Fixture<>;

QString times(int count, const QString& text)
{
    return text.repeated(count);
}

QString raceWith(const QString& course)
{
    return tag("stages", stageXml(1, tag("type", "triathlon") + tag("course", course)));
}

QString routeOf(const QString& points)
{
    return tag("route", tag("type", "bike") + tag("coordinates", points));
}

// These go the way of the fuzzer's inputs. They fail by a broken promise, a sanitizer or the time limit.
TEST_F(HostileDocumentsTest, EveryReaderSurvivesThem)
{
    // Doubles near 1e308 overflow to infinity when added or multiplied, and dividing by 1e-320 can
    // do so too, so whatever is computed from them may meet infinities and NaN.
    const QString documents[] = {
        // Markers on route points once wrote into the route.
        raceWith(tag("length", 0.5) + routeXml("swim", 0, 1) + routeXml("bike", 1, 2)
                 + routeXml("run", 2, 3)),
        raceWith(routeOf("1,2")),
        raceWith(tag("length", "Infinity") + routeOf("1e308,-1e308,1e307 -1e308,1e308,1 0,0,-1e307 1,1")),
        raceWith(tag("sprints", "<a><distance>x</distance></a><a><distance>-Infinity</distance></a>")
                 + routeOf("1,2 1,3")),
        tag("timezone", 1e308)
            + tag("stages", tag("stage", tag("startTime", 8.64e15) + tag("timezone", -1e308))),
        tag("rider", tag("imei", 7) + tag("timeUTC", 1e308) + tag("riderState", "run")
                         + tag("distance", 1e308) + tag("startTimeUTC", -1e308) + tag("runTime", 1e-320)
                         + tag("totalTime", 1e308)),
        tag("rider", tag("imei", 8) + tag("name", times(1'000'000, "A "))),
    };
    for (const QString& content : documents) {
        const QByteArray bytes = tag("a", content).toUtf8();
        // A document that did not parse would leave the readers untried, and the check below would
        // prove nothing.
        ASSERT_TRUE(XmlDocument::parse(bytes));
        EXPECT_NO_THROW(fuzz::exercise(*this, bytes)) << bytes.left(300).toStdString();
    }
}

TEST_F(HostileDocumentsTest, ARaceIsReadOnlyUpToItsLimits)
{
    const QString longBib = times(33, "1");
    const QString riders =
        tag("riders", QString("<rider bib='%1'/>").arg(longBib) + times(60'000, "<rider/>"));
    // Both teams share one limit: 60,001 riders of the first leave room for 39,999 of the second
    // within the 100,000 kept. The stages likewise stand in two lists, of 1 and 100, and 100
    // remain.
    const QString content = raceWith(times(101, routeOf("1,2")) + tag("climbs", times(1001, "<a/>")))
                            + tag("stages", times(100, "<stage/>")) + times(2, tag("team", riders))
                            + times(10'000, "<team/>")
                            + tag("rider", tag("imei", "2" + longBib) + tag("name"));
    const XmlPtr xml = XmlDocument::parse(tag("a", content).toUtf8());
    const TourPtr race = RaceDocuments::readRace(xml->root());
    RaceDocuments::readTeams(xml->root(), *race);
    race->updateTodaysStage();
    TriGpsLoader live;
    live.setTour(race);
    // Comes after the teams, when the list of athletes is already full, so the rider it brings
    // must not be added.
    live.athletesSuccessCallbackWithData(xml->root());

    EXPECT_EQ(race->stages->size(), 100);
    EXPECT_EQ(race->todaysStage()->course.segments.size(), 100);
    EXPECT_EQ(race->todaysStage()->course.numKoms, 1000);
    EXPECT_EQ(race->teams->size(), 10'000);
    EXPECT_EQ(race->athletes->size(), 100'000);
    // The 33-character bib is cut to 32 and its rider stays.
    EXPECT_EQ(race->athletes->at(0)->bib.size(), 32);
}

} // namespace
} // namespace fq::test
