/*
 * Drives a stage that belongs to no tour and checks how it asks for its content, bounds it and
 * lets it go. Tests subscribe the event log to the stage, act on it, then compare the logged names
 * in order; taking the log empties it, so each expectation covers just the events since the last
 * one. Time comes from the fixture's manual clock, which moves when a test advances it, so timer
 * counts are exact. Lists and results obtained from the stage are kept across loads and unloads to
 * show that they are changed in place.
 */
#include "model/RaceFixture.h"

namespace fq::test {
namespace {

class StageyTest : public Fixture<> {
protected:
    StagePtr stage = std::make_shared<Stagey>(nullptr);
    EventLog events;
};

// Keeps the records in the order given and sets nothing but the timestamp, so an order seen later
// in a stage's list is the stage's own doing.
template <class Record>
std::vector<std::shared_ptr<Record>> stamped(std::initializer_list<double> timestamps)
{
    std::vector<std::shared_ptr<Record>> records;
    for (const double timestamp : timestamps)
        records.emplace_back(std::make_shared<Record>())->timestamp = timestamp;
    return records;
}

TEST_F(StageyTest, OnlyADescriptionOfTwoPlacesNamesTheCities)
{
    // The valid description has to come first: the other two would show up by overwriting Nice and
    // Monaco. Three places joined by "to", or two joined by a dash, leave the cities as they were.
    for (const char* description : {"Nice to Monaco", "A to B to C", "Paris - Lyon"})
        stage->setDescription(description);
    EXPECT_EQ(stage->startCity, "Nice");
    EXPECT_EQ(stage->finishCity, "Monaco");
}

TEST_F(StageyTest, ContentIsRequestedByItsFirstUserAndDroppedByItsLast)
{
    events.watch(*stage, Stagey::PlaysRequested, Stagey::PlaysLoaded, Stagey::PlaysUnloaded);
    // The first of the two acquisitions asks for the plays and the second adds a user without a
    // new request, so two releases are needed before the list may be emptied.
    const auto plays = stage->acquirePlays();
    stage->acquirePlays();
    stage->playsLoaded(stamped<Play>({1, 2}));
    stage->setIsLive(true);
    stage->playsLoaded(stamped<Play>({3, 4}));
    stage->releasePlays();
    // The first batch arrives before the stage is live and is appended as 1, 2. The second arrives
    // live, where each play goes to the top: 3, then 4 above it, giving 4, 3, 1, 2. One user is
    // still left, so the first release has dropped nothing.
    EXPECT_THAT(each(*plays, &Play::timestamp), ElementsAre(4, 3, 1, 2));
    EXPECT_THAT(events.take(),
                ElementsAre("Stage_PlaysRequested", "Stage_PlaysLoaaded", "Stage_PlaysLoaaded"));

    // Release and unload together give a single unloaded event, and they do so although the stage
    // is still live; being live protects content from unloadData, not from losing its last user.
    stage->releasePlays();
    stage->unloadPlays();
    EXPECT_TRUE(plays->isEmpty());
    // The list is emptied rather than replaced, so whoever holds the pointer sees the change.
    // Reading the plays while none are loaded asks for them again, which accounts for the request
    // in the events below.
    EXPECT_EQ(stage->plays(), plays);
    stage->releasePlays(); // Below zero.
    EXPECT_THAT(events.take(), ElementsAre("Stage_PlaysUnloaded", "Stage_PlaysRequested"));
}

// Two limits apply at once, one on the number of plays and one on their total text. Four plays of
// limit / 4 characters just fit; with one character more each they exceed the limit, and dropping
// the oldest brings them back within it, leaving three.
TEST_F(StageyTest, KeepsTheNewestCommentaryWithinItsBounds)
{
    const qsizetype limit = Stagey::MaxPlayText;
    const struct {
        bool live;
        qsizetype plays, text;
        qsizetype kept;
    } cases[] = {
        {true, Stagey::MaxPlays, 1, Stagey::MaxPlays},
        {true, Stagey::MaxPlays + 1, 1, Stagey::MaxPlays},
        {false, Stagey::MaxPlays + 1, 1, Stagey::MaxPlays},
        {true, 4, limit / 4, 4},
        {true, 4, limit / 4 + 1, 3},
        {false, 4, limit / 4, 4},
        {false, 4, limit / 4 + 1, 3},
    };
    for (const auto& [live, count, text, kept] : cases) {
        SCOPED_TRACE(testing::Message() << count << " plays of " << text << (live ? ", live" : ""));
        // Hides the fixture's stage on purpose: a stage remembers which plays it dropped, so each
        // row needs a new one.
        const StagePtr stage = std::make_shared<Stagey>(nullptr);
        stage->setIsLive(live);
        std::vector<std::shared_ptr<Play>> plays;
        for (qsizetype id = 1; id <= count; ++id) {
            auto& play = plays.emplace_back(std::make_shared<Play>());
            play->play_id = id;
            play->title = "t";
            // With the one-letter title this makes exactly the row's number of characters, as
            // title and comment both count. For a text of 1 the comment is empty.
            play->comment = QString(text - 1, u'c');
        }
        stage->playsLoaded(plays);
        const auto held = stage->plays();
        // Has to stop the row on failure, since the indexes below are worked out from the expected
        // size.
        ASSERT_EQ(held->size(), kept);
        // The finish and the winner are the newest, at the top while live and at the bottom after.
        const qsizetype newest = live ? 0 : kept - 1;
        EXPECT_EQ(held->at(newest)->play_id, count);
        // The oldest play kept sits at the other end. With 4 plays and 3 kept, the newest is id 4
        // and the oldest is id 4 - 3 + 1 = 2.
        EXPECT_EQ(held->at(kept - 1 - newest)->play_id, count - kept + 1);
        // Continuing that example, id 1 is reported as dropped and id 2 is not. When nothing was
        // dropped this asks about id 0, which no play had, and the answer is false.
        EXPECT_EQ(stage->droppedPlay(count - kept), kept < count);
        EXPECT_FALSE(stage->droppedPlay(count - kept + 1));
    }
}

TEST_F(StageyTest, UnloadsItsDataUnlessLive)
{
    events.watch(*stage, Stagey::PlaysUnloaded, Stagey::PhotosRequested, Stagey::PhotosLoaded,
                 Stagey::PhotosUnloaded, Stagey::VideosRequested, Stagey::VideosLoaded,
                 Stagey::VideosUnloaded, Stagey::ResultsRequested, Stagey::StatsUpdated,
                 Stagey::ResultsLoaded, Stagey::ResultsUnloaded);
    stage->setIsLive(true);
    const auto photos = stage->photos();
    stage->videos();
    // Has to be a reference: the checks below rely on it showing what is loaded and cleared later.
    // Reading the results also requests them, as reading photos and videos does.
    const Results& held = stage->results();
    EXPECT_EQ(held.stage, stage.get());
    stage->photosLoaded(stamped<Photo>({1, 2}));
    stage->videosLoaded(stamped<Video>({1}));
    Results results(stage.get());
    results.gcLeaders.push_back(std::make_shared<Result>());
    stage->resultsLoaded(results);
    stage->unloadData();
    EXPECT_THAT(each(*photos, &Photo::timestamp), ElementsAre(1, 2));
    EXPECT_EQ(held.gcLeaders, results.gcLeaders);
    EXPECT_TRUE(stage->hasResults());
    // Unloading while live adds no event. The statistics are updated before the results are
    // announced, so a listener to the latter finds them current.
    EXPECT_THAT(events.take(),
                ElementsAre("Stage_PhotosRequested", "Stage_VideosRequested", "Stage_ResultsRequested",
                            "Stage_PhotosLoaaded", "Stage_VideosLoaaded", "Stage_StatsUpdated",
                            "Stage_ResultsLoaded"));

    stage->setIsLive(false);
    stage->unloadData();
    // Plays are watched too but were not loaded, so no unloaded event appears for them.
    EXPECT_THAT(events.take(),
                ElementsAre("Stage_PhotosUnloaded", "Stage_VideosUnloaded", "Stage_ResultsUnloaded"));
    EXPECT_FALSE(stage->hasResults());
    EXPECT_EQ(held.stage, nullptr);
}

TEST_F(StageyTest, WorksOutItsStatistics)
{
    events.watch(*stage, Stagey::StatsUpdated);
    // Markers at 0, 20 and 30 miles let the next one be told from the distance covered.
    for (const double mile : {0, 20, 30})
        stage->course.addMarker(
            std::make_shared<CourseMarker>("", "climb", std::make_shared<CoursePoint>(1, 1, 1, mile)));
    // With the start an hour ahead the elapsed time stays at 0 instead of going negative, and the
    // average speed is 0 as well.
    stage->setStartTime(clock.now() + Hour);
    stage->distanceCovered = 20;
    stage->updateStats();
    EXPECT_EQ(stage->timeEllapsed, 0);
    EXPECT_EQ(stage->averageSpeed, 0);
    // A marker exactly at the distance covered counts as passed: at mile 20 the next one is at 30,
    // which is 10 miles on.
    EXPECT_EQ(stage->nextMarker, stage->course.markers->at(2));

    stage->setStartTime(clock.now() - Hour);
    stage->distanceCovered = 40;
    // Setting a route is enough to refresh the statistics, with no call to updateStats. The start
    // is now an hour back, so 40 miles give 40 miles an hour.
    stage->course.setRoute(std::make_shared<Route>());
    EXPECT_EQ(stage->averageSpeed, 40);
    EXPECT_EQ(stage->nextMarkerDistance, 10) << "kept, as no marker lies beyond";

    // Once there is a finish time the elapsed time runs from start to finish, two hours here
    // though the clock is one hour in. A finish that is not after the start leaves that value
    // alone.
    stage->setFinishTime(stage->startTime() + 2 * Hour);
    stage->setFinishTime(stage->startTime());
    EXPECT_EQ(stage->timeEllapsed, 2 * Hour);
    EXPECT_EQ(events.take().size(), 3);
}

TEST_F(StageyTest, RefreshesItsStatisticsEveryMinuteWhileLive)
{
    events.watch(*stage, Stagey::StatsUpdated);
    // Counts what has been logged since the last take, so an update made at once by the resume or
    // setIsLive before it would be counted as well.
    const auto updatesIn = [&](qint64 ms) {
        advance(ms);
        return events.take().size();
    };
    stage->resume();
    EXPECT_EQ(updatesIn(2 * Minute), 0);
    stage->setIsLive(true);
    EXPECT_EQ(updatesIn(2 * Minute + 59 * Second), 2);
    // Going live again starts the minute afresh. The old timer had one second left, so without the
    // restart an update would fall within the next 59 seconds.
    stage->setIsLive(true);
    EXPECT_EQ(updatesIn(59 * Second), 0);
    stage->pause();
    EXPECT_EQ(updatesIn(2 * Minute), 0);
    stage->resume();
    EXPECT_EQ(updatesIn(Minute), 1);
    stage->setIsLive(false);
    EXPECT_EQ(updatesIn(2 * Minute), 0);
}

TEST_F(StageyTest, TracksAnAthleteOnceAndLetsGoWhenDisposed)
{
    events.watch(*stage, Stagey::AthleteAdded);
    std::vector<AthletePtr> removed;
    const auto subscription = stage->addEventListener(
        Stagey::AthleteRemoved, [&](const StageyEvent& event) { removed.push_back(event.athlete); });
    const auto ann = makeAthlete("ROE Ann");
    const auto bo = makeAthlete("ROE Bo");
    // Removing an athlete who is not tracked is silent; the list of removals at the end holds just
    // the two from dispose.
    stage->removeAthlete(bo);
    for (const auto& athlete : {ann, ann, bo})
        stage->addAthlete(athlete);
    EXPECT_THAT(events.take(), ElementsAre("Stage_AthleteAdded", "Stage_AthleteAdded"));

    const auto plays = stamped<Play>({1});
    plays[0]->title = "Attack";
    stage->playsLoaded(plays);
    const auto photos = stamped<Photo>({1});
    photos[0]->photo_id = 1;
    photos[0]->caption = photos[0]->thumbnail = "Summit";
    stage->photosLoaded(photos);
    stage->name = stage->longDescription = "Queen stage";
    stage->setDescription("Nice to Monaco");
    // Makes dispose face the harder case: a live stage has its minute timer running and would keep
    // its content through unloadData.
    stage->setIsLive(true);
    stage->dispose();
    EXPECT_THAT(removed, ElementsAre(ann, bo));
    // The records themselves are blanked, not just taken off the lists, as the test still holds
    // them. The joined text is empty only if each part is.
    EXPECT_EQ(plays[0]->title + photos[0]->caption + photos[0]->thumbnail, "");
    EXPECT_EQ(stage->name + stage->description() + stage->longDescription + stage->startCity
                  + stage->finishCity,
              "");
    EXPECT_EQ(stage->course.stage, nullptr);
    EXPECT_EQ(clock.runningTimers(), 0);
}

} // namespace
} // namespace fq::test
