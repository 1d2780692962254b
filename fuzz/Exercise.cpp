/*
 * Puts one input through the XML parser, the race and feed readers, the course calculations and
 * the settings loaders. `exercise` plays the document twice through `runRace`, once as the race
 * and once as the feed, with `sound` in the other part, so that each side also gets past the point
 * where two bad halves would stop. Refused documents are a normal outcome, while a broken promise
 * throws out of `require`. The world is shared by all calls, so its clock is set back and its
 * requests are cleared.
 */
#include "Exercise.h"

#include "model/Sovrell.h"
#include "model/feeds/RaceDocuments.h"
#include "views/profile/geometry/AnnotationPlace.h"

#include <cmath>

namespace fq::fuzz {
namespace {

/// A race, its teams and a fix in one. A hostile feed meets this race, and a hostile race this feed.
XmlElement sound()
{
    // Parsed on the first call and kept for the rest of the program. The second stage has only a
    // number, which covers a stage without course, type or start time.
    static const XmlPtr document = XmlDocument::parse(R"(<sound><stages>
        <stage><number>1</number><type>triathlon</type><startTime>1878742800000</startTime><course>
            <route><type>swim</type><coordinates>10,45 10,45.002</coordinates></route>
            <route><type>bike</type><coordinates>10,45.002,5 10,45.01,40</coordinates></route>
            <route><type>run</type><coordinates>10,45.01,40 10.005,45.01,9</coordinates></route></course></stage>
        <stage><number>2</number></stage></stages>
        <team code="A"><riders><rider name="ROE Bo" bib="1"/></riders></team>
        <rider><imei>7</imei><name>ROE Ann</name><timeUTC>1</timeUTC><riderState>finish</riderState>
            <totalTime>60000</totalTime><distance>0.5</distance></rider></sound>)");
    return document->root();
}

void require(bool condition, const char* promise)
{
    // Nothing here catches this, so a broken promise ends the call to `exercise`.
    if (!condition)
        throw std::logic_error(promise);
}

/// A loader that can be handed a document, which spares parsing it again for each.
template <class Loader>
struct Reader : Loader {
    // Needed for the loaders that have no race, since the constructor below suppresses the
    // implicit one.
    Reader() = default;
    explicit Reader(const TourPtr& race) { this->setTour(race); }

    void read(const XmlElement& xml, const Token& data = {})
    {
        // `UnusableAnswer` is how a loader turns a document down. Any other exception goes through
        // to the caller.
        try {
            this->loadFromXMLWithData(xml, data);
        } catch (const UnusableAnswer&) {
        }
    }
};

void layOutProfile(const Course& course)
{
    constexpr QSizeF Size(120, 300);
    const profile::ProfileGeometry geometry(course, Size);
    // Fewer than 300 lines and 120 labels, however long the course or high its climbs.
    require(std::ssize(geometry.grid()) < Size.height() && std::ssize(geometry.mileMarkers()) < Size.width(),
            "a profile's size bounds its lines and labels");
    for (const profile::LegShape& leg : geometry.silhouette()) {
        for (const QPointF point : leg.outline)
            require(point.x() <= Size.width() && std::isfinite(point.y()), "a leg ends within the profile");
    }

    // Takes no more places than there are markers, so `at(i)` below stays in range, and no more
    // than the geometry allows.
    profile::AnnotationPlaces places(std::min(course.markers->size(), annotationLimit(geometry)));
    for (int i = 0; i < std::ssize(places); ++i)
        places[i] = {.distance = course.markers->at(i)->location()->distance, .iconSize = {20, 20}};
    layoutAnnots(geometry, places);
    for (const profile::AnnotationPlace& place : places)
        require(std::isfinite(place.leader.length()), "a marker has a place on the profile");
}

/// Everything that the screens work out from a course.
void useCourse(Course& course, bool wholeWalk)
{
    if (const RoutePtr route = course.route()) {
        double before = 0;
        // `exchange` hands back the previous distance while storing this one. 0, 0.4, 0.4 passes,
        // but 0.4 followed by 0.3 fails, as does a NaN.
        for (const PointPtr& point : *route)
            require(std::exchange(before, point->distance) <= point->distance, "a route runs forwards");
        layOutProfile(course);
    }
    // The text is not checked. The call only has to get through.
    for (const MarkerPtr& marker : *course.markers)
        marker->label();

    // The start, a point near it, the middle and the end. On a very short course 0.3 already lies
    // beyond the end.
    for (const double distance : {0.0, 0.3, course.length / 2, course.length}) {
        const CoursePoint point = course.coursePointAtDistance(distance);
        course.elevationAtDistance(distance);
        course.getCurrentDistanceToGo(distance);
        course.getSegmentDistanceToGo(distance, CourseSegment::Type_Bike);
        course.routePointNear(point, 0, 200.0 / 5280);
        // From the last distance this asks for a stretch that runs 0.3 past the finish.
        course.estimatedTimeForSegmentFromTo(distance, distance + 0.3);
    }
    if (wholeWalk)
        course.estimatedTimeForSegmentFromTo(0, course.length);
}

void readLiveFeeds(const XmlElement& xml, const TourPtr& race)
{
    TriGpsLoader live;
    live.setTour(race);
    // Set before the first callback, so that athletes can come from the feed alone.
    live.createAthletesFromGps = true;
    live.athletesSuccessCallbackWithData(xml);
    // The sound fixes go in first, so the document's own fixes arrive at a race that has already
    // read a good set. When the document is the sound one, the same fixes simply come twice.
    live.imeiSuccessCallbackWithData(sound());
    live.imeiSuccessCallbackWithData(xml);
    for (const AthletePtr& athlete : *race->athletes) {
        const double distance = athlete->location()->distance;
        require(std::isfinite(distance) && distance >= 0, "an athlete is somewhere after the start");
    }
}

void readContent(const XmlElement& xml, const TourPtr& race, const StagePtr& stage)
{
    Reader<PlaysLoader> plays(race);
    // Must be set before `read`.
    plays.playsIndexTemplate = test::World::Server + "/$STAGE_NUMBER$/$INDEX$";
    plays.read(xml, stage);
    Reader<PhotosLoader>(race).read(xml, stage);
    Reader<VideosLoader>(race).read(xml, stage);
    Reader<ResultsLoader>(race).read(xml, stage);
    Reader<TwitterLoader>(race).read(xml);
    Reader<StandingsLoader>(race).read(xml);
}

void runRace(test::World& world, const XmlElement& definition, const XmlElement& feed, bool wholeWalk)
{
    // An earlier run has moved the clock on. Setting it back makes the result depend on the input
    // alone, not on how many inputs came before.
    world.clock.setNow(test::ManualClock::Start);
    const TourPtr race = RaceDocuments::readRace(definition);
    RaceDocuments::readTeams(definition, *race);
    race->tourLoaded();
    race->updateTodaysStage();
    // A race may have no stage today. Its feeds are then skipped, but the courses of all its
    // stages are still used below.
    if (const StagePtr stage = race->todaysStage()) {
        // The feed's routes go into the course before the fixes are read.
        if (const auto course = feed.child(u"course"))
            RaceDocuments::readRoutes(*course, stage->course);
        readLiveFeeds(feed, race);
        readContent(feed, race, stage);
    }
    world.advance(static_cast<qint64>(Athlete::TimeStep));
    // The long walk is kept to live stages, as a race can have many stages.
    for (const StagePtr& stage : *race->stages)
        useCourse(stage->course, wholeWalk && stage->isLive());
    race->dispose();
}

void readSettings(const XmlElement& xml)
{
    Reader<ToursLoader>().read(xml);
    Reader<Config>().read(xml);
    // This loader gets a dictionary in the place where the content loaders get their stage.
    Reader<KeyValueLoader>().read(xml, std::make_shared<KeyValueDictionary>());
    Reader<GeoChecker> geo;
    geo.allowedCountries = "US,CA";
    geo.read(xml);
}

} // namespace

void exercise(test::World& world, const QByteArray& bytes)
{
    const XmlPtr document = XmlDocument::parse(bytes);
    if (!document)
        return;
    // One wrong digit makes a course thousands of miles long, and walking each of those would take up the
    // run.
    const bool wholeWalk = qHash(bytes) % 64 == 0;
    // `wholeWalk` follows from the bytes alone, so an input that fails during the long walk takes
    // it again when replayed.
    runRace(world, document->root(), sound(), wholeWalk);
    runRace(world, sound(), document->root(), wholeWalk);
    readSettings(document->root());
    // Both races share this list, which would otherwise grow with every input.
    world.http.requests.clear();
}

} // namespace fq::fuzz
