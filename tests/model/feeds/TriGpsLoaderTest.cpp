/*
 * Feeds hand-made rider documents to a TriGpsLoader and checks the athletes, times, distances and
 * events that come of them. Most tests hand a parsed document straight to one of the loader's two
 * callbacks, one for the list of athletes and one for device fixes; the later ones start the
 * loader and let it fetch from the fixture's server. Time is a manual clock, so fixes, ticks and
 * timeouts fall at exact moments. Events pile up until events.take() empties them, so a test takes
 * the old ones before it checks what a single step sends.
 */
#include "model/RaceFixture.h"
#include "model/feeds/RaceDocuments.h"
#include "support/CategoryLog.h"

namespace fq::test {
namespace {

using Fields = std::vector<std::pair<const char*, double>>;

// What is passed as more goes in as raw XML after the imei, so several tags can be joined into it.
QString riderXml(const QString& imei, const QString& more = {})
{
    return tag("rider", tag("imei", imei) + more);
}

// Callers use root() within the same expression, so the returned pointer lives until the loader's
// callback has returned.
XmlPtr parse(const QString& xml)
{
    return XmlDocument::parse(xml.toUtf8());
}

auto near(double value)
{
    return DoubleNear(value, 1e-4);
}

/// Ann, with device 1, on a course of a mile's swim, ten miles' ride and three miles' run.
class TriGpsLoaderTest : public RaceFixture {
protected:
    // The order matters: the race must be set before riders are listed, and Ann is listed before
    // the events are watched, so a test starts with no AthletesLoaded of hers on record.
    TriGpsLoaderTest()
    {
        loader.setTour(readRace());
        today = loader.tour()->todaysStage();
        list(riderXml("1", tag("name", "ROE Ann") + tag("category", "F30")));
        ann = loader.tour()->athletes->at(0);
        events.watch(loader, TriGpsLoader::AthletesLoaded, TriGpsLoader::GpsLoaded);
        events.watch(*today, Stagey::AthleteGpsLoaded);
        events.watch(*ann, Athlete::Updated);
    }

    static TourPtr readRace()
    {
        // The legs meet at miles 1 and 11 of 14. A distance is told from the start of the whole
        // course: 5 on the bike is 4 miles into that leg, with 6 to go.
        const QString course = routeXml("swim", 0, 1) + routeXml("bike", 1, 11) + routeXml("run", 11, 14);
        const QString stages = tag("stages", stageXml(1, tag("type", "triathlon") + tag("course", course)));
        TourPtr race = RaceDocuments::readRace(parse(tag("tour", tag("id", 7) + stages))->root());
        race->updateTodaysStage();
        return race;
    }

    void list(const QString& riders)
    {
        loader.athletesSuccessCallbackWithData(parse(tag("r", riders))->root());
    }
    void deliver(const QString& riders)
    {
        loader.imeiSuccessCallbackWithData(parse(tag("r", riders))->root());
    }

    /// A fix for Ann, ten minutes after the last, unless the fields give its time. It comes that long after
    /// the last too, by this device's uptime, whatever its time.
    void fix(const char* state, const Fields& fields = {}, double after = FixInterval)
    {
        // The cast drops any part of a millisecond, so the uptime may fall just short of the
        // interval asked for.
        clock.advance(static_cast<qint64>(after));
        // A null state leaves the element out altogether, which is not the same as an empty or
        // unknown state.
        QString xml = state ? tag("riderState", state) : QString();
        for (const auto& [name, value] : fields)
            xml += tag(name, value);
        // The device is written 01 but was listed as 1, so these fixes reach Ann only while
        // leading zeros are ignored. A timeUTC among the fields stands before this one and is the
        // one that counts; fixTime moves on all the same.
        deliver(riderXml("01", xml + tag("timeUTC", fixTime += FixInterval)));
    }

    auto current() const
    {
        return std::vector{ann->currentTime, ann->currentDistance, ann->currentDistanceToGo,
                           ann->currentAverageSpeed};
    }
    // Total, swim, bike, run: the expected lists below rely on this order.
    auto times() const { return std::vector{ann->totalTime(), ann->swimTime, ann->bikeTime, ann->runTime}; }
    auto toGo() const
    {
        return std::vector{ann->swimDistanceToGo, ann->bikeDistanceToGo, ann->runDistanceToGo};
    }
    auto bibs() const { return each(*loader.tour()->athletes, &Athlete::bib); }

    TriGpsLoader loader;
    StagePtr today;
    AthletePtr ann;
    static constexpr double FixInterval = 10 * Minute;
    double fixTime = ManualClock::Start - Hour; // When the stage began.
};

TEST_F(TriGpsLoaderTest, MakesOneAthleteOfEachNewDeviceWithAName)
{
    // Without a fix as yet, she is placed at the start of the course with each leg whole before
    // her.
    EXPECT_EQ(std::tuple(ann->imei, ann->category, ann->location()->latitude),
              std::tuple("1", "F30", StartLatitude));
    EXPECT_THAT(toGo(), ElementsAre(near(1), near(10), near(3)));

    const QString name = tag("name", "ROE Zed");
    // None of these makes an athlete: 001 is Ann's device again, 2 has no name, the next two have
    // no device, and the rest are not plain digits. As nobody is added, no event is sent.
    list(riderXml("001", name) + riderXml("2") + tag("rider", name) + riderXml("", name)
         + riderXml("../3", name) + riderXml("1e3", name) + riderXml("-4", name));
    EXPECT_THAT(events.take(), IsEmpty());

    // The nameless 5 is passed over without barring the named one after it, and 05 is the same
    // device again. The list is then in order of name, Abe, Ann, Zed, and Ann is still the same
    // object.
    list(riderXml("5") + riderXml("5", name) + riderXml("05", name) + riderXml("6", tag("name", "ROE Abe")));
    EXPECT_THAT(bibs(), ElementsAre("6", "1", "5"));
    EXPECT_EQ(loader.tour()->athletes->at(1), ann);
    EXPECT_THAT(events.take(), ElementsAre("TriGpsLoader_AthletesLoaded"));
}

TEST_F(TriGpsLoaderTest, UntilConfiguredItAsksTheDataServersOwnFeeds)
{
    const TriGpsLoader fresh;
    EXPECT_EQ(fresh.athletesTemplate, Server + "/races/$TOUR_ID$/xml/live/athletes.xml");
    EXPECT_EQ(fresh.imeiTemplate, Server + "/races/$TOUR_ID$/xml/live/$IMEI$.xml");
}

TEST_F(TriGpsLoaderTest, AppliesAFix)
{
    fix("bike", {{"startTimeUTC", 1},
                 {"bikeStartTimeUTC", 2},
                 {"swimTime", 30 * Minute},
                 {"bikeTime", 15 * Minute + 900},
                 {"totalTime", 3727999},
                 {"distance", 5},
                 {"speed", 21},
                 {"longitude", 11}});
    EXPECT_THAT(events.take(),
                ElementsAre("athleteUpdated", "Stage_AthleteGpsLoaded", "TriGpsLoader_GpsLoaded"));
    EXPECT_EQ(ann->prettyState(), "Bike");
    // Times are rounded down: 3727999 to 3725000, a multiple of five seconds, and the 900 ms go
    // from the bike's 15 minutes.
    EXPECT_THAT(times(), ElementsAre(3725000, 30 * Minute, 15 * Minute, 0));
    // The average comes from the time before rounding: 4 miles in 900.9 seconds, or 0.25025 hours,
    // is 16 / 1.001 mph and not 16.
    EXPECT_THAT(current(), ElementsAre(15 * Minute, near(4), near(6), near(16 / 1.001)));
    EXPECT_THAT(toGo(), ElementsAre(0, near(6), near(3)));
    // The swim is over, so its whole mile counts against its 30 minutes: 2 mph. A leg without a
    // time has speed 0 and no division by it.
    EXPECT_THAT((std::vector{ann->swimSpeed, ann->runSpeed}), ElementsAre(near(2), 0));
    const GpsState& gps = *ann->gpsState();
    // The fix told a longitude but no latitude, so the latitude is worked out from mile 5 of the
    // route.
    EXPECT_THAT((std::vector{gps.distance, gps.longitude, gps.latitude, gps.speed(), gps.timeUTC()}),
                ElementsAre(5, 11, near(latitudeAt(5)), 21, fixTime));
}

TEST_F(TriGpsLoaderTest, NeverGoesBackwards)
{
    fix("bike", {{"startTimeUTC", 1},
                 {"swimTime", 20000},
                 {"bikeTime", Hour},
                 {"totalTime", 3730000},
                 {"distance", 5},
                 {"speed", 9}});
    fix("bike", {{"startTimeUTC", 9},
                 {"runStartTimeUTC", 8},
                 {"swimTime", 10000},
                 {"bikeTime", 5000},
                 {"totalTime", 3725000},
                 {"distance", 4},
                 {"latitude", 50}});
    // Times told ten minutes short of those running are one voice against them, which run on by the fixes'
    // stamps; a leg that is over takes what it is told.
    const double bikeTime = Hour + FixInterval;
    // The total runs on from 3730000 by the ten minutes between the stamps, to 4330000, and the
    // bike from 60 minutes to 70.
    EXPECT_THAT(times(), ElementsAre(3730000 + FixInterval, 10000, bikeTime, 0));
    // The average stays at the first fix's 4 miles in an hour, though the leg's time now reads 70
    // minutes.
    EXPECT_THAT(current(), ElementsAre(bikeTime, near(4), near(6), near(4)));
    // A start once known is kept, so 1 stands against 9; the run's start was not known and takes
    // the 8.
    EXPECT_EQ(std::tuple(ann->startTimeUTC, ann->runStartTimeUTC), std::tuple(1, 8));
    const GpsState& gps = *ann->gpsState();
    // Distance holds at the farthest told, but latitude follows the newest fix, and a speed left
    // out reads as 0 and not as the last one.
    EXPECT_EQ(std::tuple(gps.distance, gps.latitude, gps.speed()), std::tuple(5, 50, 0));

    events.take();
    // The braces are worked out before fix() moves fixTime, so this stamp equals the last one.
    // Such a fix is dropped: mile 12 is not taken and Ann sends no update, though the stage and
    // the loader still send theirs.
    fix("run", {{"timeUTC", fixTime}, {"distance", 12}});
    EXPECT_EQ(gps.distance, 5);
    EXPECT_THAT(events.take(), ElementsAre("Stage_AthleteGpsLoaded", "TriGpsLoader_GpsLoaded"));

    // A finish takes the total it is told, even one below the running total, and sets the legs it
    // tells nothing of to 0. The current leg's figures stay as they were.
    fix("finish", {{"totalTime", 3725000}, {"finishTimeUTC", 7}, {"distance", 15}});
    EXPECT_THAT(times(), ElementsAre(3725000, 0, 0, 0));
    EXPECT_THAT(current(), ElementsAre(bikeTime, near(4), near(6), near(4)));
    EXPECT_EQ(std::tuple(gps.distance, ann->finishTimeUTC), std::tuple(15, 7));
}

// The start is worked out before fix() adds its interval, so it lies an hour after the fix's stamp
// and the total would be minus one hour.
TEST_F(TriGpsLoaderTest, ATimeNeverRunsBelowNothingNorTakesADurationThatNoRaceLasts)
{
    // A start told later than the fix's own stamp: the time waits for it.
    fix("bike", {{"startTimeUTC", fixTime + FixInterval + Hour}});
    EXPECT_EQ(ann->gpsState()->timeUTC(), fixTime);
    EXPECT_EQ(ann->totalTime(), 0);

    // A finish normally replaces the times with what it tells, so zeros here show that a negative
    // or huge duration is refused and does not get through that way.
    for (const double absurd : {-60000.0, 1e300}) {
        fix("finish",
            {{"swimTime", absurd}, {"bikeTime", absurd}, {"runTime", absurd}, {"totalTime", absurd}});
        EXPECT_THAT(times(), testing::Each(0)) << absurd;
    }
}

TEST_F(TriGpsLoaderTest, LogsFixesOlderThanTheLastOnceAMinute)
{
    // Every other answer, for five minutes, an old copy of the document: each is one voice against the
    // true fixes between them.
    const CategoryLog log("fernaquil.fixes");
    // These stamps are kept apart from fixTime. Each round moves the clock and the stamp by ten
    // seconds, so the true fixes keep pace with the device's uptime.
    double stamp = fixTime;
    const auto made = [&](double time) {
        clock.advance(5 * Second);
        deliver(riderXml("1", tag("riderState", "bike") + tag("timeUTC", time)));
    };
    for (int i = 0; i < 30; ++i) {
        made(stamp += 10 * Second);
        made(stamp - Minute);
    }
    EXPECT_EQ(ann->gpsState()->timeUTC(), stamp);
    // The 30 old copies come over 300 seconds; at one line a minute that leaves five.
    EXPECT_EQ(log.count("before its last"), 5) << log.lines().join('\n').toStdString();
}

TEST_F(TriGpsLoaderTest, AFixAtTheStartOnlyZeroesTheCurrentLeg)
{
    fix("swim", {{"swimTime", Minute}, {"distance", 0.5}});
    events.take();
    // The capital makes this none of the known states, so it counts as state 0, the start. It
    // clears the current leg and gives back the swim's whole mile, but its total is not taken and
    // the stamp stays the first fix's.
    fix("Swim", {{"distance", 0.7}, {"totalTime", Hour}});
    EXPECT_THAT(current(), ElementsAre(0, 0, near(1), 0));
    EXPECT_EQ(std::tuple(ann->state, ann->totalTime(), ann->gpsState()->timeUTC()),
              std::tuple(0, 0, fixTime - FixInterval));
    EXPECT_THAT(events.take(), ElementsAre("Stage_AthleteGpsLoaded", "TriGpsLoader_GpsLoaded"));
}

TEST_F(TriGpsLoaderTest, AMissingStateFollowsTheStagesType)
{
    // Both types that name no sport come after one that does, so their 0 must be set by the fix
    // and cannot be left over.
    for (const auto& [type, state] :
         {std::pair{"swim", 1}, {"triathlon", 0}, {"bike", 2}, {"run", 3}, {"finish", 0}}) {
        today->type = type;
        fix(nullptr);
        EXPECT_EQ(ann->state, state) << type;
    }
}

TEST_F(TriGpsLoaderTest, FinishingAStageOfOneSportGivesThatLegTheWholeCourse)
{
    // This differs from the route's legs of 1, 10 and 3 miles, so a result of 6.2 can come only
    // from the course's length.
    today->course.length = 6.2;
    const auto finish = [&](const char* type, const Fields& more = {}) {
        today->type = type;
        Fields fields{{"startTimeUTC", 5}, {"totalTime", Hour}};
        fields.insert(fields.end(), more.begin(), more.end());
        fix("finish", fields);
    };
    // The one leg takes the stage's start and total as its own, so 6.2 miles in an hour give 6.2
    // mph.
    finish("run");
    EXPECT_THAT((std::vector{ann->runStartTimeUTC, ann->runTime, ann->runDistance, ann->runDistanceToGo,
                             ann->runSpeed}),
                ElementsAre(5, Hour, 6.2, 0, near(6.2)));
    finish("bike");
    EXPECT_THAT((std::vector{ann->bikeStartTimeUTC, ann->bikeTime, ann->bikeSpeed}),
                ElementsAre(5, Hour, near(6.2)));
    // A distance that is told goes before the course's length: half a mile in the hour.
    finish("swim", {{"distance", 0.5}});
    EXPECT_THAT((std::vector{ann->swimTime, ann->swimDistance, ann->swimSpeed}),
                ElementsAre(Hour, 0.5, near(0.5)));
}

TEST_F(TriGpsLoaderTest, ANumberThatIsNotFiniteCountsAsAbsent)
{
    const CategoryLog log("fernaquil.fixes");
    for (const double bad : {Numbers::NaN, std::numeric_limits<double>::infinity()}) {
        Fields fields;
        for (const char* name : {"startTimeUTC", "bikeStartTimeUTC", "swimTime", "bikeTime", "totalTime",
                                 "distance", "latitude", "longitude", "speed"})
            fields.emplace_back(name, bad);
        // The state and the good stamp still count when every other number is bad, so Ann goes on
        // to the bike but stays at the start of the course.
        fix("bike", fields);
        // The bad stamp comes before the good one that fix() adds, so the fix has no time and is
        // dropped whole: the state stays 2 and not 3.
        fix("run", {{"timeUTC", bad}});
        const GpsState& gps = *ann->gpsState();
        EXPECT_EQ(std::tuple(ann->state, gps.latitude, gps.longitude),
                  std::tuple(2, StartLatitude, Meridian));
        EXPECT_THAT(times(), testing::Each(0));
        EXPECT_THAT((std::vector{ann->startTimeUTC, ann->bikeStartTimeUTC, gps.distance, gps.speed()}),
                    testing::Each(0));
    }
    // Nor does a stamp that no calendar reaches, which says so.
    fix("run", {{"timeUTC", 1e22}});
    EXPECT_EQ(ann->state, Athlete::State_BIKE);
    // One line each for NaN, infinity and 1e22.
    EXPECT_EQ(log.count("which is no time of any day"), 3) << log.lines().join('\n').toStdString();
}

TEST_F(TriGpsLoaderTest, AFixAtASpeedThatNoAthleteOfTheLegReachesIsDropped)
{
    // Over one minute, swims of 0.2 and 0.3 miles are 12 and 18 mph, rides of 1.2 and 1.5 are 72
    // and 90, and runs of 0.4 and 0.6 are 24 and 36; the slower of each pair is kept. The long run
    // shows that the speed decides and not the distance: 1.9 miles in two hours pass, 2.4 miles in
    // six seconds do not.
    const struct {
        const char* state;
        double from, to, minutes;
        bool kept;
    } moves[] = {
        {"swim", 0.1, 0.3, 1, true},   {"swim", 0.1, 0.4, 1, false}, {"bike", 2, 3.2, 1, true},
        {"bike", 2, 3.5, 1, false},    {"run", 12, 12.4, 1, true},   {"run", 12, 12.6, 1, false},
        {"run", 11.6, 14, 0.1, false}, {"run", 12, 13.9, 120, true}, {"bike", 0.9, 1.5, 1, true},
    };
    const CategoryLog log("fernaquil.fixes");
    const double then = clock.now() - 3 * Hour;
    int id = 100;
    for (const auto& move : moves) {
        // A device of its own gives each row an athlete without earlier fixes, so the first fix
        // has nothing to be measured against.
        const QString device = QString::number(++id);
        list(riderXml(device, tag("name", "ROE Kim")));
        const AthletePtr athlete = loader.tour()->getAthleteByBib(device);
        ASSERT_TRUE(athlete);
        for (const auto& [minutes, distance] : {std::pair{0.0, move.from}, {move.minutes, move.to}}) {
            clock.advance(static_cast<qint64>(minutes * Minute));
            deliver(riderXml(device, tag("riderState", move.state) + tag("distance", distance)
                                         + tag("timeUTC", then + minutes * Minute)));
        }
        // A dropped fix leaves both distance and stamp as they were, so the next one is measured
        // from the last good fix.
        EXPECT_EQ(athlete->gpsState()->distance, move.kept ? move.to : move.from) << id;
        EXPECT_EQ(athlete->gpsState()->timeUTC(), then + (move.kept ? move.minutes * Minute : 0)) << id;
    }
    EXPECT_EQ(log.count("mph"), 4);

    // Measured from the last fix that told a distance, though it moved the athlete no farther: a stop of ten
    // minutes, then a mile in six seconds, is no ride.
    double last = 0;
    // From minute 0, mile 6.0 at minute 10.1 would be a believable 6 mph; from minute 10 it is
    // about 600 and is dropped. The last fix is then 0.1 mile beyond 5.0 in 12 seconds, 30 mph,
    // and is kept.
    for (const auto& [minutes, distance] : {std::pair{0.0, 5.0}, {10.0, 4.9}, {10.1, 6.0}, {10.2, 5.1}}) {
        fix("bike", {{"timeUTC", then + minutes * Minute}, {"distance", distance}},
            (minutes - last) * Minute);
        last = minutes;
    }
    EXPECT_EQ(ann->gpsState()->distance, 5.1);
}

TEST_F(TriGpsLoaderTest, MakesAthletesOfUnknownDevicesOnlyWhenAsked)
{
    const QString running = tag("timeUTC", ManualClock::Start) + tag("riderState", "run");
    const QString riders =
        riderXml("3", running) + riderXml("2", tag("name", "ROE Abe") + running) + riderXml("1", running);
    deliver(riders);
    EXPECT_THAT(bibs(), ElementsAre("1"));
    loader.createAthletesFromGps = true;
    // The riders come twice in one document, yet device 2 makes one athlete. Device 3 has no name
    // and makes none even now. Abe stands after Ann: an athlete made from a fix goes to the end of
    // the list, not into order of name.
    deliver(riders + riders);
    EXPECT_THAT(bibs(), ElementsAre("1", "2"));
    EXPECT_THAT(each(*loader.tour()->athletes, &Athlete::state), ElementsAre(3, 3));
}

TEST_F(TriGpsLoaderTest, MakesNoMoreThanItsCapOfAthletesButAlwaysTheFavourites)
{
    const auto namedRiders = [](int first, int count) {
        QString riders;
        for (int id = first; id < first + count; ++id)
            riders += riderXml(QString::number(id), tag("name", QString("ROE No%1").arg(id)));
        return riders;
    };
    // This athlete is in no race; only the name links it to the rider listed below.
    Athlete followed;
    followed.setName("ZED Zoe");
    followed.setFavorite(true);
    const qsizetype cap = TriGpsLoader::MaxAthletes;

    // Ann already takes one place, so the riders 2 to cap fill the rest and cap + 1 is refused.
    // Zoe comes after the list is full and is added beyond the cap.
    list(namedRiders(2, cap) + riderXml("900000", tag("name", "ZED Zoe")));
    list(namedRiders(100000, 1000));
    loader.createAthletesFromGps = true;
    deliver(riderXml("900001", tag("name", "ROE Late") + tag("timeUTC", 1)));

    EXPECT_EQ(loader.tour()->athletes->size(), cap + 1);
    const AthletePtr zoe = loader.tour()->getAthleteByBib(u"900000");
    ASSERT_TRUE(zoe);
    EXPECT_TRUE(today->athletes->contains(zoe));
    EXPECT_FALSE(loader.tour()->getAthleteByBib(QString::number(cap + 1)));
}

TEST_F(TriGpsLoaderTest, AThousandNamesakesCostNoMoreThanTheCapOfFollowedAthletes)
{
    QString namesakes;
    for (int id = 1; id <= 1000; ++id) {
        if (id > 1)
            namesakes += riderXml(QString::number(id), tag("name", "ROE Ann"));
        serve(QString("live/%1.xml").arg(id),
              tag("riders", riderXml(QString::number(id), tag("timeUTC", 200))));
        // Held answers keep their requests open, so the number open at once can be counted before
        // any of them ends.
        http.hold(url(QString("live/%1.xml").arg(id)));
    }
    list(namesakes);
    http.validates = true;
    loader.start();
    settle();
    http.requests.clear();
    // All 1000 share Ann's name, so following her follows them too, up to the race's limit.
    ann->setFavorite(true);
    settle();

    ASSERT_EQ(today->athletes->size(), Tour::MaxTracked);
    EXPECT_EQ(http.openRequests(), TriGpsLoader::MaxDeviceFetches);
    // Each answer let go makes room for the next waiting device, until every tracked one has been
    // asked.
    for (int id = 1; id <= 1000; ++id)
        http.release(url(QString("live/%1.xml").arg(id)));
    settle();
    const auto asked = http.requests.size();
    EXPECT_EQ(http.openRequests(), 0);
    EXPECT_EQ(asked, Tour::MaxTracked) << "each followed device once";

    // A tick asks each device once more, and a fix that has not changed comes back as no more than that.
    advance(loader.imeiDelay * Second);
    EXPECT_EQ(http.requests.size() - asked, Tour::MaxTracked);
    EXPECT_EQ(http.unchangedAnswers, Tour::MaxTracked);
}

TEST_F(TriGpsLoaderTest, TheRaceSaysWhileTheAthletesFeedFailsAndTakesOneUpToTheFeedsOwnLimit)
{
    const QString rider = riderXml("2", tag("name", "ROE Bo"));
    // Trailing spaces bring the document to an exact size and leave its XML well formed, so only
    // the size can cause a refusal.
    const auto sized = [&](qint64 size) {
        return tag("riders", rider + QString(size - tag("riders", rider).size(), u' '));
    };
    const TourPtr race = loader.tour();
    loader.start();
    settle();
    EXPECT_TRUE(race->athletesFailing()) << "unreachable";
    // One byte over the limit, then a document cut short: both count as failures, as does no
    // answer at all.
    for (const QString& document : {sized(AnswerSize::Athletes + 1), QString("<riders>")}) {
        serve("live/athletes.xml", document);
        advance(30 * Second);
        EXPECT_TRUE(race->athletesFailing()) << document.left(20).toStdString();
    }
    EXPECT_FALSE(race->getAthleteByBib(u"2"));

    serve("live/athletes.xml", sized(AnswerSize::Athletes));
    advance(30 * Second);
    EXPECT_FALSE(race->athletesFailing());
    EXPECT_TRUE(race->getAthleteByBib(u"2"));
    http.remove(url("live/athletes.xml"));
    advance(30 * Second);
    EXPECT_TRUE(race->athletesFailing());

    // Back with nothing new: a server that only says so has recovered all the same.
    http.validates = true;
    // The document must be fetched whole once, then fail, before the same document can come back
    // as unchanged. Only that last round adds to unchangedAnswers.
    for (const bool failing : {false, true, false}) {
        if (failing)
            http.remove(url("live/athletes.xml"));
        else
            serve("live/athletes.xml", sized(AnswerSize::Athletes));
        advance(30 * Second);
        EXPECT_EQ(race->athletesFailing(), failing);
    }
    EXPECT_EQ(http.unchangedAnswers, 1);
}

TEST_F(TriGpsLoaderTest, CountsTheAthletesOfDeviceFixesAgainstTheCapAndStartsEachRaceAfresh)
{
    const auto fixedRiders = [](int first, int count) {
        QString riders;
        for (int id = first; id < first + count; ++id)
            riders += riderXml(QString::number(id), tag("name", "ROE Fix") + tag("timeUTC", 1));
        return riders;
    };
    const qsizetype cap = TriGpsLoader::MaxAthletes;
    loader.createAthletesFromGps = true;
    // With Ann in the race, this document fills it to the cap and its last rider is left out, so
    // no place remains for the list that follows.
    deliver(fixedRiders(2, cap));
    list(riderXml("900000", tag("name", "ROE Late")));
    EXPECT_EQ(loader.tour()->athletes->size(), cap);
    EXPECT_FALSE(loader.tour()->getAthleteByBib(u"900000"));

    // The loader serves the next race too.
    loader.reset();
    // From here today and ann still belong to the race before; only loader.tour() gives the new
    // one, whose count begins again.
    loader.setTour(readRace());
    list(riderXml("900000", tag("name", "ROE Late")));
    EXPECT_TRUE(loader.tour()->getAthleteByBib(u"900000"));
}

TEST_F(TriGpsLoaderTest, IgnoresDocumentsWithoutRidersARouteOrAStage)
{
    deliver({});
    today->course.unloadRoute();
    fix("run");
    loader.tour()->setTodaysStage(nullptr);
    list(riderXml("2", tag("name", "ROE Bo")));
    EXPECT_THAT(events.take(), IsEmpty());
}

TEST_F(TriGpsLoaderTest, FetchesAFavouriteAtOnceAndThenOnEveryTick)
{
    // The second $IMEI$ stays as it is, since only the first in the template is replaced.
    const QString file = "1/$IMEI$";
    loader.imeiTemplate = Server + "/races/$TOUR_ID$/xml/$IMEI$/$IMEI$";
    loader.start();
    EXPECT_THAT(fetchTimes("live/athletes.xml", 63), ElementsAre(30, 60));
    EXPECT_EQ(fetches(file), 0);
    ann->setFavorite(true);
    EXPECT_EQ(fetches(file), 1);
    // Following Ann 63 seconds after the start fetches at once but does not move the ticks, which
    // come every ten seconds: 70 and 80 are 7 and 17 seconds from here.
    EXPECT_THAT(fetchTimes(file, 20), ElementsAre(7, 17));

    loader.stop();
    EXPECT_EQ(clock.runningTimers(), 1) << "only the stage's";
    // Each race ticks at its own pace.
    loader.imeiDelay = 4;
    loader.start();
    EXPECT_THAT(fetchTimes(file, 20), ElementsAre(4, 8, 12, 16, 20));
    ann->setFavorite(false);
    EXPECT_THAT(fetchTimes(file, 20), IsEmpty());
}

TEST_F(TriGpsLoaderTest, GivesAFetchUpAfterTwoTicksButNeverWaitsMoreThanHalfAMinute)
{
    http.hold(url("live/1.xml"));
    // The limit is twice the delay up to 30 seconds: 15 gives 30, and so do 60 and 3600. The
    // request must still be open one millisecond before it.
    for (const auto& [delay, limit] : {std::pair{10, 20}, {2, 4}, {15, 30}, {60, 30}, {3600, 30}}) {
        loader.imeiDelay = delay;
        loader.loadGpsForImei("1");
        advance(limit * Second - 1);
        EXPECT_EQ(http.openRequests(), 1) << delay;
        advance(1);
        EXPECT_EQ(http.openRequests(), 0) << delay;
    }
}

TEST_F(TriGpsLoaderTest, TakesADeviceDocumentOfAFewKilobytesOnly)
{
    const QString document =
        tag("riders", riderXml("1", tag("riderState", "run") + tag("timeUTC", ManualClock::Start)));
    // The document that is too long must come first: once the good one has set the run, the state
    // could no longer show a refusal.
    for (const auto& [padding, applied] : {std::pair{AnswerSize::Fix + 1, false}, {AnswerSize::Fix, true}}) {
        serve("live/1.xml", document + QString(padding - document.size(), u' '));
        loader.loadGpsForImei("1");
        settle();
        EXPECT_EQ(ann->state == Athlete::State_RUN, applied) << padding;
    }
}

TEST_F(TriGpsLoaderTest, TicksAtMostOnceASecond)
{
    ann->setFavorite(true);
    for (const double delay : {0.0, -1.0, 0.2}) {
        loader.stop();
        loader.imeiDelay = delay;
        // Counted before the start, so the fetch made on following Ann is left out. Ten in ten
        // seconds means that each of these delays ticks once a second.
        const int before = fetches("live/1.xml");
        loader.start();
        advance(10 * Second);
        EXPECT_EQ(fetches("live/1.xml") - before, 10) << delay;
    }
}

} // namespace
} // namespace fq::test
