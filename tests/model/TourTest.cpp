/*
 * Runs a tour on the manual clock and checks which stage it follows, how it finds and tracks
 * athletes, and how their times advance. Most tests first make a stage today's stage, because
 * favourites are passed on to that stage's athlete list and the running times depend on its day
 * and timezone. Loaded athletes are kept sorted for display, while tracking goes by the order of
 * the feed. The tour's clock ticks every five seconds, so expected times are multiples of 5000 ms
 * and advances are chosen by how many ticks fit in them.
 */
#include "model/RaceFixture.h"

namespace fq::test {
namespace {

class TourTest : public Fixture<> {
protected:
    // The stage gets its tour on construction and its start time before it joins the list. Joining
    // does not make it today's stage; that takes updateTodaysStage or setTodaysStage.
    StagePtr addStage(double startTime)
    {
        auto stage = std::make_shared<Stagey>(tour);
        stage->setStartTime(startTime);
        tour->stages->append(stage);
        return stage;
    }

    // Leaves the tour with a stage that starts at the present moment and is today's stage. Tests
    // that move the clock or the start time afterwards do so relative to this.
    StagePtr goLive()
    {
        addStage(clock.now());
        tour->tourLoaded();
        tour->updateTodaysStage();
        return tour->todaysStage();
    }

    // Expected lists follow this order: total, swim, bike, run.
    static auto timesOf(const Athlete& athlete)
    {
        return std::vector{athlete.totalTime(), athlete.swimTime, athlete.bikeTime, athlete.runTime};
    }

    TourPtr tour = std::make_shared<Tour>();
    EventLog events;
};

TEST_F(TourTest, TodaysStageIsAlwaysTheFirstWhileTheFlagsFollowTheRacesCalendar)
{
    // Without stages the flags all stay false and there is no stage to return.
    tour->updateTodaysStage();
    EXPECT_FALSE(tour->isLive || tour->hasStarted || tour->isOver || tour->todaysStage());

    // The stages start at noon there.
    tour->timezone = -5 * 60;
    const StagePtr first = addStage(ManualClock::Start);
    addStage(ManualClock::Start + Day);
    // Days count from midnight in the race's zone. With the first start at noon, the race has
    // started 12 hours before it. The second stage starts at 24 hours, so its day ends, and the
    // race is over, at 36. Each edge is tried one millisecond before and exactly on it.
    const struct {
        qint64 after;
        bool started, over;
    } cases[] = {{-12 * Hour - 1, false, false},
                 {-12 * Hour, true, false},
                 {36 * Hour - 1, true, false},
                 {36 * Hour, true, true}};
    for (const auto& [after, started, over] : cases) {
        clock.setNow(ManualClock::Start + after);
        tour->updateTodaysStage();
        EXPECT_EQ(tour->hasStarted, started) << after;
        EXPECT_EQ(tour->isOver, over) << after;
        EXPECT_TRUE(tour->isLive);
        EXPECT_EQ(tour->todaysStage(), first);
    }
}

TEST_F(TourTest, TodaysStageHoldsItsRouteAndPlaysUntilItIsReplaced)
{
    const StagePtr first = addStage(0);
    const StagePtr second = addStage(0);
    events.watch(*tour, Tour::TodaysStageChanged);
    for (const StagePtr& stage : {first, second}) {
        events.watch(*stage, Stagey::PlaysRequested, Stagey::PlaysUnloaded);
        events.watch(stage->course, Course::RouteRequested);
    }
    tour->setTodaysStage(first);
    // Setting the same stage again must not acquire its route and plays twice; a second
    // acquisition would keep them held after the stage is replaced.
    tour->setTodaysStage(first);
    EXPECT_THAT(events.take(),
                ElementsAre("Course_RouteRequested", "Stage_PlaysRequested", "TodaysStageChanged"));

    tour->setTodaysStage(second);
    // The old stage lets go before the new one asks, and the change is announced last, when both
    // requests are already out.
    EXPECT_THAT(events.take(), ElementsAre("Stage_PlaysUnloaded", "Course_RouteRequested",
                                           "Stage_PlaysRequested", "TodaysStageChanged"));
    EXPECT_THAT(each(*tour->stages, &Stagey::isLive), ElementsAre(false, true));
    EXPECT_EQ(first->course.acquireCount(), 0);

    // Clearing the stage releases its plays but announces no change.
    tour->setTodaysStage(nullptr);
    EXPECT_THAT(events.take(), ElementsAre("Stage_PlaysUnloaded"));
}

TEST_F(TourTest, FindsTheFirstAthleteWithABibsNumberHoweverTheListChanges)
{
    // Bibs are compared as numbers, so "7", "07" and "007" are the same. "x" is not a number and
    // finds nobody, although Max wears it.
    const auto seven = makeAthlete("Zed", "7");
    const auto double_ = makeAthlete("Abe", "07");
    tour->athletes->appendAll({makeAthlete("Max", "x"), seven});
    EXPECT_EQ(tour->getAthleteByBib(u"007"), seven);
    EXPECT_EQ(tour->getAthleteByBib(u"x"), nullptr);

    tour->athletes->appendAll({double_, makeAthlete("Ned", "9")});
    // Both now match, and the one earlier in the list wins. Each change to the list follows a
    // lookup, so an answer remembered from before it would show.
    EXPECT_EQ(tour->getAthleteByBib(u"7"), seven);
    EXPECT_EQ(tour->getAthleteByBib(u"9"), tour->getAthleteByName("Ned"));
    // Sorting puts Abe ahead of Zed, which changes the winner without adding or removing anyone.
    tour->sortTeams();
    EXPECT_EQ(tour->getAthleteByBib(u"7"), double_);
    tour->athletes->remove(double_);
    EXPECT_EQ(tour->getAthleteByBib(u"7"), seven);
}

TEST_F(TourTest, TakesInABatchOfAthletesAsOneChange)
{
    // Loaded before the log is attached, so that the second batch has to be merged among athletes
    // already there: Ann goes before Bo and Cy after him.
    tour->athletesLoaded({makeAthlete("ABEL Zed"), makeAthlete("ROE Bo")});
    events.watch(*tour, Tour::AthletesLoaded);
    events.watch(*tour->athletes, AbstractList::Changed);
    tour->athletesLoaded({makeAthlete("ROE Cy"), makeAthlete("ROE Ann")});
    EXPECT_THAT(each(*tour->athletes, &Athlete::fullName),
                ElementsAre("Ann Roe", "Bo Roe", "Cy Roe", "Zed Abel"));
    // Two athletes arrive, yet the list reports one change, followed by the tour's own event.
    EXPECT_THAT(events.take(), ElementsAre("collectionChange", "AthletesLoaded"));
}

TEST_F(TourTest, TracksFavouritesAndTheirNamesakes)
{
    const StagePtr stage = goLive();
    const auto ann = makeAthlete("ROE Ann");
    const auto bo = makeAthlete("ROE Bo");
    const auto otherBo = makeAthlete("ROE Bo");
    ann->setFavorite(true);
    tour->athletesLoaded({bo, ann, otherBo});
    EXPECT_THAT(stage->athletes->items(), ElementsAre(ann));

    // Athletes of the same name are tracked together: ticking one Bo brings in the other, and
    // clearing the other further down lets both go.
    bo->setFavorite(true);
    ann->setFavorite(false);
    EXPECT_THAT(stage->athletes->items(), ElementsAre(bo, otherBo));
    otherBo->setFavorite(false);
    EXPECT_THAT(stage->athletes->items(), IsEmpty());

    std::vector<AthletePtr> crowd(1500);
    // Calls makeAthlete for each element, giving 1500 separate athletes who share a name; a fill
    // would repeat a single one.
    std::ranges::generate(crowd, [] { return makeAthlete("ROE Bo"); });
    tour->athletesLoaded(crowd);
    bo->setFavorite(true);
    EXPECT_EQ(stage->athletes->size(), Tour::MaxTracked);
    // Bo and his first namesake take places 0 and 1, so crowd[i] stands at place i + 2 and the
    // last place, MaxTracked - 1, belongs to crowd[MaxTracked - 3].
    EXPECT_EQ(stage->athletes->at(Tour::MaxTracked - 1), crowd.at(Tour::MaxTracked - 3))
        << "the first in the feed's order";
}

TEST_F(TourTest, APlaceLeftAmongThoseTrackedGoesToTheNextFavouriteInTheFeedsOrder)
{
    const StagePtr stage = goLive();
    std::vector<AthletePtr> ticked(Tour::MaxTracked + 21);
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        // Names count down from 999 while the feed counts up, so filling places by name would pick
        // different athletes than filling them by feed order.
        ticked[i] = makeAthlete(QString("ROE Ann%1").arg(999 - i)); // Sorted against the feed's order.
        ticked[i]->setFavorite(true);
    }
    tour->athletesLoaded(ticked);
    ASSERT_EQ(stage->athletes->size(), Tour::MaxTracked);

    // Frees one place among the tracked. It goes to ticked[MaxTracked], the first of the 21 left
    // out.
    ticked[3]->setFavorite(false);
    EXPECT_EQ(stage->athletes->size(), Tour::MaxTracked);
    EXPECT_TRUE(stage->hasAthlete(ticked[Tour::MaxTracked]));

    // Clears 20 more. With the one before, 21 of MaxTracked + 21 are gone, so those still ticked
    // exactly fill the places.
    for (std::size_t i = 10; i < 30; ++i)
        ticked[i]->setFavorite(false);
    std::vector<AthletePtr> followed(stage->athletes->items().begin(), stage->athletes->items().end());
    // Sorts by pointer, on both sides, because what matters here is who is tracked and not in
    // which place.
    std::ranges::sort(followed);
    std::vector<AthletePtr> expected;
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        if (ticked[i]->favorite())
            expected.push_back(ticked[i]);
    }
    std::ranges::sort(expected);
    EXPECT_EQ(followed, expected) << "every one ticked, once there is room";
}

TEST_F(TourTest, TheClockAdvancesTheRunningLegAndLeavesTimesWithoutAStart)
{
    goLive();
    // The moment of the next tick, when the times are worked out. A start of tick - 3727000 gives
    // 3727000 ms, rounded down to 3725000; a leg begun at tick - 1801000 gives 1800000.
    const double tick = clock.now() + 5 * Second;
    const struct {
        int state;
        double start, legStart;
        std::vector<double> times;
    } cases[] = {
        {Athlete::State_START, tick - 3727000, 0, {40000, 10000, 20000, 30000}},
        {Athlete::State_SWIM, tick - 3727000, 0, {3725000, 3725000, 20000, 30000}},
        {Athlete::State_BIKE, tick - 3727000, tick - 1801000, {3725000, 10000, 1800000, 30000}},
        {Athlete::State_RUN, tick - 3727000, tick - 1801000, {3725000, 10000, 20000, 1800000}},
        {Athlete::State_FINISH, tick - 3727000, tick - 1801000, {40000, 10000, 20000, 30000}},
        {Athlete::State_SWIM, 0, 0, {40000, 10000, 20000, 30000}},
        {Athlete::State_BIKE, tick - 3727000, 0, {3725000, 10000, 20000, 30000}},
        {Athlete::State_RUN, 0, tick - 1801000, {40000, 10000, 20000, 1800000}},
    };
    for (const auto& row : cases) {
        const auto athlete = makeAthlete({});
        athlete->state = row.state;
        // A row has one leg start, which goes to the bike for State_BIKE and to the run for the
        // other states. The finished row thus has a run start and must still not advance.
        athlete->startTimeUTC = row.start;
        (row.state == Athlete::State_BIKE ? athlete->bikeStartTimeUTC : athlete->runStartTimeUTC) =
            row.legStart;
        // Deliberately off the five-second grid: times that are not running are still rounded
        // down, 44999 to 40000, 10001 to 10000, 22000 to 20000 and 33000 to 30000. A start of 0
        // means there is none, so that time is rounded and not counted from zero.
        athlete->setTotalTime(44999);
        athlete->swimTime = 10001;
        athlete->bikeTime = 22000;
        athlete->runTime = 33000;
        // Not one of the times the tick works out, so it has to come through unchanged.
        athlete->currentTime = 123;
        tour->athletes->append(athlete);
    }
    advance(5 * Second);
    for (int i = 0; i < std::ssize(cases); ++i)
        EXPECT_EQ(timesOf(*tour->athletes->at(i)), cases[i].times) << i;
    EXPECT_THAT(each(*tour->athletes, &Athlete::currentTime), testing::Each(123));
}

TEST_F(TourTest, OnAnotherDayOfTheStagesZoneTheClockOnlyRoundsDown)
{
    goLive()->timezone = 6 * 60; // An hour to midnight.
    const auto athlete = makeAthlete({});
    athlete->state = Athlete::State_SWIM;
    athlete->startTimeUTC = clock.now();
    athlete->setTotalTime(3727000);
    tour->athletes->append(athlete);
    events.watch(*athlete, Athlete::TimeUpdated);
    events.watch(*tour, Tour::AthletesTimeUpdated);

    // Past midnight in its zone the stage's clock still runs, for the day from its start.
    advance(Hour);
    EXPECT_THAT(timesOf(*athlete), ElementsAre(Hour, Hour, 0, 0));
    // Throws away what an hour of ticks has logged, so that the next take sees a single tick.
    events.take();

    athlete->setTotalTime(3727000);
    clock.setNow(clock.now() + Day);
    // One millisecond short of two ticks, so one fits. The total is rounded down from 3727000,
    // while the swim, already a whole hour, stays as it is.
    advance(9999);
    EXPECT_THAT(timesOf(*athlete), ElementsAre(3725000, Hour, 0, 0));
    EXPECT_THAT(events.take(), ElementsAre("athleteTimeUpdated", "AthletesTimeUpdated"));

    // Nor does a stage dated tomorrow run before its day.
    tour->todaysStage()->setStartTime(clock.now() + Day);
    athlete->setTotalTime(3727000);
    advance(9999);
    EXPECT_THAT(timesOf(*athlete), ElementsAre(3725000, Hour, 0, 0));
    events.take();

    // Without a stage for today the ticks bring no events at all.
    tour->setTodaysStage(nullptr);
    advance(Minute);
    EXPECT_THAT(events.take(), IsEmpty());
}

TEST_F(TourTest, DisposingEmptiesWhatOthersStillHold)
{
    const StagePtr stage = goLive();
    const auto athlete = makeAthlete("ROE Ann", "7");
    athlete->setFavorite(true);
    tour->athletesLoaded({athlete});
    const auto team = std::make_shared<Team>();
    // The rider belongs to the team alone and is not on the tour's own list, so dispose has to
    // reach him through the team.
    const auto rider = makeAthlete("ROE Bo");
    team->name = "Red";
    team->athletes->append(rider);
    rider->team = team;
    tour->teams->append(team);
    // The test's copy shares its Result records with what the tour was given, so dispose clears
    // the athlete link seen here too.
    Results results(stage.get());
    results.gcLeaders.emplace_back(std::make_shared<Result>())->athlete = athlete;
    tour->standingsLoaded(results);

    tour->dispose();
    EXPECT_FALSE(tour->todaysStage() || tour->gcLeader || tour->getAthleteByBib(u"7") || stage->tour.lock()
                 || rider->team.lock() || results.gcLeaders[0]->athlete);
    EXPECT_EQ(tour->stages->size() + tour->teams->size() + tour->athletes->size() + stage->athletes->size(),
              0);
    EXPECT_EQ(athlete->fullName() + athlete->bib + rider->name() + team->name, "");
    // An athlete may outlive the tour; with no listeners left, a later change to him cannot call
    // back into it.
    EXPECT_EQ(athlete->listenerCount(), 0);
    EXPECT_EQ(clock.runningTimers(), 0);
}

} // namespace
} // namespace fq::test
