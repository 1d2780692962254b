/*
 * Feeds small XML race documents to the loader and checks the model that comes out: fields, route
 * points, markers, teams, and stage routes fetched later. A test puts its XML together from the
 * fixture's helpers, loads it, then reads the result through race() and stage(). The later tests
 * also count events and requests, and move time on with advance(), so the order of their calls is
 * part of what they check.
 */
#include "model/RaceFixture.h"

namespace fq::test {
namespace {

class TourLoaderTest : public RaceFixture {
protected:
    // Loads a whole race around the one course, so take a fresh reference after each call and keep
    // none from an earlier race. The description matters because the start and finish can take
    // their names from it.
    Course& loadCourse(const QString& content, const QString& description = {})
    {
        loadRace(stageXml(1, tag("description", description) + tag("course", content)));
        return stage()->course;
    }

    // Reads the stage at the moment of the call, so it tells of the race loaded last.
    static auto markerNames() { return each(*stage()->course.markers, &CourseMarker::name); }
};

TEST_F(TourLoaderTest, ReadsTheRaceAndItsStages)
{
    serve("tour.xml", R"(<tour><id>7.9</id><name>Giro</name><startTime>1600000000000</startTime>
        <timezone>60</timezone><leaderJerseyTitle>a</leaderJerseyTitle><sprintJerseyTitle>b</sprintJerseyTitle>
        <komJerseyTitle>c</komJerseyTitle><youngJerseyTitle>d</youngJerseyTitle>
        <aggressiveJerseyTitle>e</aggressiveJerseyTitle><bestJerseyTitle>f</bestJerseyTitle>
        <courageousJerseyTitle>g</courageousJerseyTitle>
        <stages><stage><id>x</id></stage></stages>
        <stages><stage><id>12</id><tour_id>5</tour_id><name>Queen</name><description>A to B</description>
            <longDescription>Long</longDescription><startTime>1600000001000</startTime><timezone>120</timezone>
            <number>2b</number><type>fondo</type><videoStartTime>3</videoStartTime><videoStopTime>4</videoStopTime>
            <sponsorName>Oat</sponsorName><course><length>9</length></course><course/></stage></stages></tour>)");
    load();
    const Tour& tour = *race();
    // The id 7.9 is cut to 7, not rounded to 8. The document has no type, which leaves it empty.
    EXPECT_EQ(std::tuple(tour.tour_id, tour.name, tour.startTime, tour.timezone, tour.type),
              std::tuple(7, "Giro", 16e11, 60, ""));
    // Each title has its own letter, so two swapped fields would show as letters out of order.
    EXPECT_EQ(tour.leaderJerseyTitle + tour.sprintJerseyTitle + tour.komJerseyTitle + tour.youngJerseyTitle
                  + tour.aggressiveJerseyTitle + tour.bestJerseyTitle + tour.courageousJerseyTitle,
              "abcdefg");
    // Stages from both `stages` elements land in one list. The id "x" is no number and reads as 0,
    // but its stage is kept.
    EXPECT_THAT(each(*tour.stages, &Stagey::stage_id), ElementsAre(0, 12));

    const Stagey& day = *stage(1);
    // The finish city "B" comes from the description "A to B".
    EXPECT_THAT(
        (QStringList{day.name, day.finishCity, day.longDescription, day.number, day.type, day.sponsorName}),
        ElementsAre("Queen", "B", "Long", "2b", "fondo", "Oat"));
    // The index is the place in the joined list, counted from 0, and has nothing to do with the
    // number "2b".
    EXPECT_EQ(std::tuple(day.index, day.tour_id, day.date.toMSecsSinceEpoch(), day.timezone,
                         day.videoStartTime, day.videoStopTime),
              std::tuple(1, 5, 1600000001000, 120, 3, 4));
    EXPECT_EQ(day.course.length, 0) << "one of two courses is not read";
    EXPECT_EQ(day.tour.lock(), race());
}

TEST_F(TourLoaderTest, SkipsTokensThatGiveNoFinitePointAndRoutesLeftWithout)
{
    const auto route = [](const char* points) { return tag("route", tag("coordinates", points)); };
    Course& course =
        loadCourse(tag("route") + route("1,2,3,4 x,1")
                   + route(" 1.5,43.2,100  7 1,x 1,2,NaN Infinity,2 1,2,1e308 1,2,3\n4,5,6 1.6,43.3 "));
    EXPECT_THAT(each(course.segments, &CourseSegment::type), ElementsAre("route"));
    EXPECT_THAT(each(*course.route(), &CoursePoint::longitude), ElementsAre(1.5, 1.6));
    // 100 metres are 328.08399 feet; a point without an elevation gets 0.
    EXPECT_THAT(each(*course.route(), &CoursePoint::elevation), ElementsAre(DoubleNear(328.08399, 1e-9), 0));
    // In miles: 0.1 degrees each way near latitude 43 is about 8.1 km by 11.1 km, so 13.8 km.
    EXPECT_NEAR(course.length, 8.55, 0.01);
}

TEST_F(TourLoaderTest, NamesAndPlacesMarkers)
{
    const Course& course = loadCourse(routeXml("bike", 0, 20) + R"(<length>112</length>
        <start><name>Unused</name></start><finish><distance>19</distance></finish>
        <sprints><a><distance>1</distance></a>
                 <b><name>Bridge</name><coordinates>0,0</coordinates><distance>12.5</distance></b>
                 <c><coordinates>x,2,3</coordinates><distance>13</distance></c></sprints>
        <climbs><climb><category>HC</category><coordinates>1,2,3</coordinates><distance>5</distance></climb></climbs>
        <feedzones><zone><distance>13</distance></zone></feedzones>)",
                                      "Paris to Nice");
    // The description names both ends, even over the start's own name. Numbers count from 0 within
    // a kind and include named markers, so the sprint after Bridge is #2. At mile 13 the sprint
    // comes before the feedzone.
    EXPECT_THAT(markerNames(),
                ElementsAre("Paris", "Sprint #0", "Climb #0", "Bridge", "Sprint #2", "Feedzone #0", "Nice"));
    const auto at = [](double mile) { return DoubleNear(latitudeAt(mile), 1e-7); };
    // Only the climb stands at its own coordinates, latitude 2. Bridge's 0,0 and the unreadable
    // x,2,3 give way to the route's point at their distance.
    EXPECT_THAT(each(*course.markers, [](const CourseMarker& marker) { return marker.location()->latitude; }),
                ElementsAre(at(0), at(1), 2, at(12.5), at(13), at(13), at(19)));
    EXPECT_EQ(course.markers->at(2)->category, "HC");
    EXPECT_EQ(course.length, 112);

    // Doubled elements are not read, and a dash does not split the description into two cities.
    loadCourse("<start/><finish/><finish/><sprints><a/></sprints><sprints/>", "Paris - Nice");
    EXPECT_THAT(markerNames(), ElementsAre("Start"));
}

TEST_F(TourLoaderTest, AMarkerWhoseDistanceIsNotANumberStandsAtTheStartAndLeavesTheOthersInOrder)
{
    const Course& course = loadCourse(routeXml("bike", 0, 20) + R"(<sprints>
        <a><name>Three</name><distance>3</distance></a><a><name>Unknown</name><distance>n/a</distance></a>
        <a><name>One</name><distance>1</distance></a><a><name>Two</name><distance>2</distance></a>
        <a><name>Four</name><distance>NaN</distance></a></sprints>)");
    // Both unreadable distances become 0 and sort ahead of the start, in document order. A NaN
    // kept as it is would compare false with every distance and leave sorting without a consistent
    // order.
    EXPECT_THAT(markerNames(), ElementsAre("Unknown", "Four", "Start", "One", "Two", "Three", "Finish"));
    EXPECT_EQ(course.markers->at(0)->location()->distance, 0);
}

TEST_F(TourLoaderTest, AFinishWithoutADistanceStandsAtTheCoursesLength)
{
    const QString route = routeXml("run", 0, 20);
    const QString placed = tag("finish", tag("coordinates", "1,2,3"));
    // Without a told length, the finish takes the length added up from the route's points, hence
    // the tolerance. The told 21 below wins over the route's 20 and is exact.
    EXPECT_NEAR(loadCourse(route + placed).finish->location()->distance, 20, Slack);
    EXPECT_EQ(loadCourse(route + placed + tag("length", 21)).finish->location()->distance, 21);
    EXPECT_EQ(loadCourse(placed + tag("length", 21)).finish->location()->distance, 21);
    // With no coordinates either, the finish is placed at the route's end.
    EXPECT_EQ(loadCourse(route + tag("finish")).finish->location()->latitude, latitudeAt(20));
}

TEST_F(TourLoaderTest, AnnouncesTheRaceOnlyWithItsTeams)
{
    events.watch(driver(), Sovrell::TourLoaded, Sovrell::TourError);
    const QString withTeams = tag("TEAMS_URL", "teams.xml");
    // teams.xml is not served yet, so the whole load fails although the race itself could be read.
    loadRace(stageXml(1), withTeams);
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_TourError"));
    EXPECT_EQ(race(), nullptr);

    serve("teams.xml", R"(<teams>
        <team name="Red" code="RED" nationality="NED" bike="a" components="b" wheels="c">
            <riders><rider name="ROE Cy" bib="9" team="RED" nationalityCode="FRA"/></riders>
            <riders><rider name="ROE Bo" bib="10"/></riders></team>
        <team name="Blue"><riders><rider name="ROE Ann"/></riders></team></teams>)");
    load(withTeams);
    EXPECT_THAT(events.take(), ElementsAre("Sovrell_TourLoaded"));
    EXPECT_THAT(each(*race()->teams, &Team::name), ElementsAre("Blue", "Red"));
    EXPECT_THAT(each(*race()->athletes, &Athlete::firstName), ElementsAre("Ann", "Bo", "Cy"));
    const TeamPtr red = race()->getTeamByCode("RED");
    EXPECT_EQ(red->nationality + red->bike + red->components + red->wheels, "Netherlandsabc");
    // Bib 10 comes before 9, so athletes are not in the numeric order of their bibs.
    EXPECT_THAT(each(*red->athletes, &Athlete::bib), ElementsAre("10", "9"));
    const AthletePtr cy = race()->getAthleteByBib(u"9");
    EXPECT_EQ(std::tuple(cy->team.lock(), cy->teamCode, cy->nationality), std::tuple(red, "RED", "France"));
}

TEST_F(TourLoaderTest, FetchesAMissingRouteOnceForEachUse)
{
    events.watch(driver(), Sovrell::TourError);
    const QString course = tag("course", tag("finish"));
    // The name is the template below filled in: tour 7, stage number 1, stage id 11.
    serve("7-1-11.xml", tag("stage", tag("course", routeXml("swim", 0, 1) + routeXml("run", 1, 3))));
    loadRace(stageXml(1, course) + stageXml(2, course),
             tag("STAGE_URL", "$TOUR_ID$-$STAGE_NUMBER$-$STAGE_ID$.xml"));
    EXPECT_THAT(markerNames(), ElementsAre("Start", "Swim-Run Transition", "Finish"));
    EXPECT_NEAR(stage()->course.finish->location()->distance, 3, Slack);
    EXPECT_EQ(fetches("7-2-12.xml"), 0);

    Course& second = stage(1)->course;
    // Asking for a missing route is what starts its fetch. Nothing is served under that name, and
    // asking again a minute later sends no second request.
    second.route();
    advance(Minute);
    EXPECT_EQ(second.route(), nullptr);
    EXPECT_EQ(fetches("7-2-12.xml"), 1);
    EXPECT_THAT(events.take(), IsEmpty());

    // Unloading forgets the failed attempt too, so the next use fetches again.
    race()->unloadData();
    second.route();
    EXPECT_EQ(fetches("7-2-12.xml"), 2);

    // With nowhere to fetch it from again, a route stays.
    loadRace(stageXml(1) + stageXml(2, tag("course", routeXml("run", 0, 1))));
    race()->unloadData();
    EXPECT_NE(stage(1)->course.route(), nullptr);
}

// The race is usable without it, but a route that a login page stood in for is missing for the day unless it
// is asked for again.
TEST_F(TourLoaderTest, AStageDocumentBehindALoginPageIsAskedForUntilItComes)
{
    // Unlike the missing document in the test above, this one does get an answer, just not a
    // stage, and so is tried again.
    http.serve(url("7-2-12.xml"), LoginPage);
    loadRace(stageXml(1) + stageXml(2), tag("STAGE_URL", "$TOUR_ID$-$STAGE_NUMBER$-$STAGE_ID$.xml"));
    Course& course = stage(1)->course;
    course.route();
    advance(Minute);
    EXPECT_EQ(course.route(), nullptr);
    // Let go and asked for again, it is one request, which starts its back-off afresh.
    course.unloadData();
    course.route();
    EXPECT_THAT(fetchTimes("7-2-12.xml", 40), ElementsAre(6, 14, 22, 33));

    serve("7-2-12.xml", tag("stage", tag("course", routeXml("run", 0, 2))));
    // route() is not called in between: the retry already under way has to pick up the real
    // document within these 30 seconds.
    advance(30 * Second);
    ASSERT_NE(course.route(), nullptr);
    EXPECT_NEAR(course.length, 2, Slack);
}

} // namespace
} // namespace fq::test
