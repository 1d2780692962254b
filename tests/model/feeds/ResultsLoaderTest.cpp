/*
 * Checks how polled standings rank athletes and teams, and when a document is taken or ignored.
 * The fixture loads two stages and two teams, and poll serves one document and reports whether it
 * was taken. What a test sees depends on the polls before it, since the race remembers the last
 * time stamp and the positions.
 */
#include "model/RaceFixture.h"

namespace fq::test {
namespace {

class ResultsLoaderTest : public RaceFixture {
protected:
    ResultsLoaderTest()
    {
        serve("teams.xml", R"(<teams><team name="Blue" code="B"/><team name="Red" code="R"><riders>
            <rider name="Ann" bib="10"/><rider name="Bo" bib="9"/><rider name="Cy" bib="7"/></riders></team></teams>)");
        loadRace(stageXml(1) + stageXml(2), tag("TEAMS_URL", "teams.xml"));
        events.watch(*race(), Tour::StandingsRequested, Tour::StandingsLoaded, Tour::StandingsUnloaded);
    }

    /// Gives whether the race took the standings.
    bool poll(int stageNumber, int timestamp, const QString& riders, const QString& teams = {})
    {
        serve("results/standings.xml",
              QString("<results number='%1' timestamp='%2'>%3</results>")
                  .arg(stageNumber)
                  .arg(timestamp)
                  .arg(tag("overall", tag("standings", riders) + tag("teams", teams))));
        // Reading the standings starts the feed; the five minutes let a feed that was already
        // running poll again. Taking the events empties the log, so the next poll sees only its
        // own.
        race()->standings();
        advance(5 * Minute);
        return std::ranges::count(events.take(), "StandingsLoaded") > 0;
    }

    static auto order() { return each(*race()->athletes, &Athlete::name); }
    static auto positions() { return each(*race()->athletes, &Athlete::position); }
};

TEST_F(ResultsLoaderTest, RanksAthletesAndTeams)
{
    // Bib 007 finds rider 7. The unknown 99 still uses up second place, so Ann becomes 3, and Bo,
    // who is not listed, gets 666. Times go from seconds to milliseconds: 3675 gives 3675000.
    ASSERT_TRUE(poll(1, 1,
                     "<rider bib='007' time='3600'/><rider bib='99'/><rider bib='10' time='3675' gap='75'/>",
                     "<team code='R' time='10' gap='2'/><team code='?'/>"));
    EXPECT_THAT(order(), ElementsAre("Cy", "Ann", "Bo"));
    EXPECT_THAT(positions(), ElementsAre(1, 3, 666));
    EXPECT_THAT(each(*race()->athletes, &Athlete::totalTime), ElementsAre(3600000, 3675000, 0));
    EXPECT_THAT(each(*race()->athletes, &Athlete::timeGap), ElementsAre(0, 75000, 0));
    EXPECT_THAT(each(*race()->teams, &Team::totalTime), ElementsAre(0, 10000));
    EXPECT_EQ(race()->gcLeader->name(), "Cy");
    EXPECT_EQ(race()->teamLeader->name, "Red");
    EXPECT_THAT(each(race()->standings().gcLeaders, &Result::type), ElementsAre("time", "time", "time"));

    // Places end at 500: after 499 unknown riders Ann is 500th, while Cy, 501st, gets 666 like the
    // unlisted Bo. Without teams in the document their positions are 0, but the leader stays.
    ASSERT_TRUE(poll(1, 2, QString("<rider bib='1'/>").repeated(499) + "<rider bib='10'/><rider bib='7'/>"));
    EXPECT_THAT(order(), ElementsAre("Ann", "Cy", "Bo"));
    EXPECT_THAT(positions(), ElementsAre(500, 666, 666));
    EXPECT_THAT(each(*race()->teams, &Team::position), ElementsAre(0, 0));
    EXPECT_EQ(race()->teamLeader->name, "Red");
}

TEST_F(ResultsLoaderTest, IgnoresUnchangedAndUnusableStandings)
{
    const QString rider = "<rider bib='9'/>";
    EXPECT_TRUE(poll(1, 5, rider));
    // The same time stamp is ignored even with other riders; so are a stage the race lacks and a
    // list without riders.
    EXPECT_FALSE(poll(1, 5, "<rider bib='7'/>"));
    EXPECT_FALSE(poll(3, 6, rider));
    EXPECT_FALSE(poll(1, 6, {}, "<team code='R'/>"));
    EXPECT_THAT(positions(), ElementsAre(1, 666, 666));

    race()->unloadStandings();
    race()->unloadStandings();
    EXPECT_THAT(events.take(), ElementsAre("StandingsUnloaded"));
    // Unloading forgets the time stamp, so 5 is taken once more. A stamp of 0 is taken both times,
    // even after the 5.
    EXPECT_TRUE(poll(1, 5, rider));
    EXPECT_TRUE(poll(1, 0, rider));
    EXPECT_TRUE(poll(1, 0, rider));
}

TEST_F(ResultsLoaderTest, StandingsOfAnEarlierStageLeaveThePositions)
{
    poll(2, 1, "<rider bib='9'/>");
    EXPECT_TRUE(poll(1, 2, "<rider bib='7'/>"));
    // The document is taken, yet Bo keeps the first place won in stage 2.
    EXPECT_EQ(race()->standings().stage, stage(0).get());
    EXPECT_THAT(order(), ElementsAre("Bo", "Cy", "Ann"));
}

TEST_F(ResultsLoaderTest, TakesAStagesResultsWhenTheirTimeStampIsNew)
{
    events.watch(*stage(1), Stagey::ResultsLoaded);
    // Held across the loads, this reference must show each new time stamp, so the results have to
    // be updated in place.
    const Results& results = stage(1)->results();
    for (const int timestamp : {5, 5, 6}) {
        serve("results/stage2results.xml", QString("<results timestamp='%1'/>").arg(timestamp));
        advance(5 * Minute);
        EXPECT_EQ(results.timestamp, timestamp);
    }
    EXPECT_EQ(events.take().size(), 2);
}

} // namespace
} // namespace fq::test
