/*
 * Builds the race model from XML elements. readRace starts from readHeading and appends the
 * stages; a stage with exactly one course element has its length, markers and legs read in that
 * order, and is then told that its course is loaded. readTeams adds teams and riders to a race
 * that exists already, and readRoutes can also be used alone to give a course its legs. Repeated
 * elements are cut to a fixed maximum before they are worked through.
 */
#include "model/feeds/RaceDocuments.h"

#include "platform/Numbers.h"
#include "utilities/general/DateUtils.h"
#include "utilities/general/StringUtils.h"
#include "utilities/xml/XmlUtil.h"

#include <cmath>

namespace fq::RaceDocuments {
namespace {

using namespace XmlUtil;

// Far beyond any real race. An empty element costs a hundred times its size in the model, and legs and
// markers are worked through in pairs, so a document could otherwise exhaust the device.
constexpr std::ptrdiff_t MaxStages = 100;
constexpr std::ptrdiff_t MaxLegs = 100;
constexpr std::ptrdiff_t MaxMarkersOfAKind = 1000;
constexpr std::ptrdiff_t MaxTeams = 10'000;
constexpr std::ptrdiff_t MaxRiders = 100'000;

// Keeps the first elements in document order: with a limit of 2 and five elements, the erasing
// starts at the third. A limit at or above the size erases nothing. The limit must not be
// negative, since the iterator would then step back past begin().
std::vector<XmlElement> atMost(std::ptrdiff_t limit, std::vector<XmlElement> elements)
{
    elements.erase(elements.begin() + std::min(limit, std::ssize(elements)), elements.end());
    return elements;
}

/// The child of that name, unless there are several.
std::optional<XmlElement> onlyChild(const XmlElement& element, QStringView name)
{
    const auto found = element.children(name);
    return found.size() == 1 ? std::optional(found.front()) : std::nullopt;
}

// An element without coordinates gives a null view, so callers need no check of their own.
QStringView coordinatesOf(const XmlElement& element)
{
    const auto coordinates = element.child(u"coordinates");
    return coordinates ? coordinates->text() : QStringView();
}

/// None for a point that is not finite, which would make every later distance NaN.
std::optional<CoursePoint> readPlace(QStringView text)
{
    const auto point = GpsPoint::fromKML(text);
    if (!point || !std::isfinite(point->longitude) || !std::isfinite(point->latitude)
        || !std::isfinite(point->elevation))
        return std::nullopt;
    return CoursePoint(point->longitude, point->latitude, point->elevation);
}

// Copies the place into an allocation of its own, unlike the points of a leg, which share one
// block.
PointPtr readPoint(QStringView text)
{
    const auto place = readPlace(text);
    return place ? std::make_shared<CoursePoint>(*place) : nullptr;
}

// The distance falls back to the course length for a finish and to 0 for every other type, so
// course.length has to be set before a finish is read. On a course of length 180, a finish without
// a distance goes to 180 and a sprint without one to 0.
void readMarker(const XmlElement& element, const QString& type, const QString& name, Course& course)
{
    const auto marker = std::make_shared<CourseMarker>(name, type, readPoint(coordinatesOf(element)));
    marker->category = getChildString(element, u"category");
    // One that is not a number would also put every later marker out of order.
    marker->location()->distance =
        getChildFiniteNumber(element, u"distance", type == CourseMarker::Finish ? course.length : 0);
    course.addMarker(marker);
}

// Takes every child of the container as a marker, whatever its element name. A container that is
// missing or occurs more than once gives no markers.
void readMarkers(const XmlElement& element, QStringView container, const QString& type, Course& course)
{
    const auto markers = onlyChild(element, container);
    if (!markers)
        return;
    int position = 0;
    for (const XmlElement& marker : atMost(MaxMarkersOfAKind, markers->children())) {
        const QString name = getChildString(marker, u"name");
        // The number counts from 0 and moves on for named markers too: if the first marker has a
        // name and the second has none, the second ends in "#1".
        const QString numbered = StringUtils::toMixed(type) + " #" + QString::number(position++);
        readMarker(marker, type, name.isEmpty() ? numbered : name, course);
    }
}

void readCourse(const XmlElement& element, Stagey& stage)
{
    Course& course = stage.course;
    // A length that is zero, negative or NaN fails this test and leaves the course's own. This
    // comes before the markers because a finish without a distance is placed at the length.
    if (const double length = getChildNumber(element, u"length"); length > 0)
        course.length = length;
    // The markers go in first, so that the route adds no start or finish of its own.
    if (const auto start = onlyChild(element, u"start"))
        readMarker(*start, CourseMarker::Start, stage.startCity.isEmpty() ? "Start" : stage.startCity,
                   course);
    if (const auto finish = onlyChild(element, u"finish"))
        readMarker(*finish, CourseMarker::Finish, stage.finishCity.isEmpty() ? "Finish" : stage.finishCity,
                   course);
    readMarkers(element, u"sprints", CourseMarker::Sprint, course);
    readMarkers(element, u"climbs", CourseMarker::Climb, course);
    readMarkers(element, u"feedzones", CourseMarker::FeedZone, course);
    readRoutes(element, course);
    // Called last, when the length, the markers and the legs are all in place.
    stage.courseLoaded();
}

StagePtr readStage(const XmlElement& element, const TourPtr& tour)
{
    auto stage = std::make_shared<Stagey>(tour);
    // The index is the number of stages already in the race, so a stage must be appended before
    // the next one is read: the first gets 0, the second 1. StandingsLoader compares these indexes
    // to tell an earlier stage from a later one.
    stage->index = tour->stages->size();
    stage->stage_id = Numbers::toInt64(getChildNumber(element, u"id"));
    stage->tour_id = Numbers::toInt64(getChildNumber(element, u"tour_id"));
    stage->name = getChildString(element, u"name");
    stage->setDescription(getChildString(element, u"description"));
    stage->longDescription = getChildString(element, u"longDescription");
    stage->setStartTime(getChildNumber(element, u"startTime"));
    stage->timezone = getChildNumber(element, u"timezone");
    stage->number = getChildString(element, u"number");
    stage->type = getChildString(element, u"type");
    stage->videoStartTime = getChildNumber(element, u"videoStartTime");
    stage->videoStopTime = getChildNumber(element, u"videoStopTime");
    stage->sponsorName = getChildString(element, u"sponsorName");
    // Read after the stage's own fields, because the start and finish markers take their names
    // from the stage.
    if (const auto course = onlyChild(element, u"course"))
        readCourse(*course, *stage);
    return stage;
}

AthletePtr readRider(const XmlElement& element, const TeamPtr& team)
{
    auto athlete = std::make_shared<Athlete>();
    athlete->setName(getAttributeString(element, u"name"));
    // Cut to the same length that TriGpsLoader allows for a device id.
    athlete->bib = getAttributeString(element, u"bib").left(Athlete::MaxBibLength);
    athlete->teamCode = getAttributeString(element, u"team");
    athlete->setNationalityCode(getAttributeString(element, u"nationalityCode"));
    athlete->team = team;
    return athlete;
}

} // namespace

// The date is derived from startTime, which is in milliseconds. defaultType is used only where the
// element gives no type.
TourPtr readHeading(const XmlElement& element, const QString& defaultType)
{
    auto tour = std::make_shared<Tour>();
    tour->tour_id = Numbers::toInt64(getChildNumber(element, u"id"));
    tour->name = getChildString(element, u"name");
    tour->startTime = getChildNumber(element, u"startTime");
    tour->date = DateUtils::fromMillis(tour->startTime);
    tour->timezone = getChildNumber(element, u"timezone");
    tour->type = getChildString(element, u"type", defaultType);
    return tour;
}

TourPtr readRace(const XmlElement& root)
{
    TourPtr tour = readHeading(root, {});
    // Each stage is appended before the next is read, which readStage needs for its index.
    for (const XmlElement& stage : atMost(MaxStages, getDescendants(root, {u"stages", u"stage"})))
        tour->stages->append(readStage(stage, tour));
    tour->leaderJerseyTitle = getChildString(root, u"leaderJerseyTitle");
    tour->sprintJerseyTitle = getChildString(root, u"sprintJerseyTitle");
    tour->komJerseyTitle = getChildString(root, u"komJerseyTitle");
    tour->youngJerseyTitle = getChildString(root, u"youngJerseyTitle");
    tour->aggressiveJerseyTitle = getChildString(root, u"aggressiveJerseyTitle");
    tour->bestJerseyTitle = getChildString(root, u"bestJerseyTitle");
    tour->courageousJerseyTitle = getChildString(root, u"courageousJerseyTitle");
    return tour;
}

// Appends to what the race holds already, so reading the same document twice would add its teams
// twice.
void readTeams(const XmlElement& root, Tour& tour)
{
    for (const XmlElement& element : atMost(MaxTeams, root.children(u"team"))) {
        const auto team = std::make_shared<Team>();
        team->name = getAttributeString(element, u"name");
        team->code = getAttributeString(element, u"code");
        team->setNationalityCode(getAttributeString(element, u"nationality"));
        team->bike = getAttributeString(element, u"bike");
        team->components = getAttributeString(element, u"components");
        team->wheels = getAttributeString(element, u"wheels");
        const auto riders = getDescendants(element, {u"riders", u"rider"});
        // The rider limit is for the whole race, not for one team. With 99,990 athletes in the
        // race, the next team gets at most 10, and later ones none, though the teams themselves
        // are still added. This needs the race's list to grow within the loop.
        for (const XmlElement& rider : atMost(MaxRiders - tour.athletes->size(), riders))
            team->athletes->append(readRider(rider, team));
        tour.teams->append(team);
        // The team and the race share the same athlete objects, so a change made through one list
        // shows in the other.
        tour.athletes->appendAll(team->athletes->items());
    }
}

void readRoutes(const XmlElement& element, Course& course)
{
    std::vector<SegmentPtr> legs;
    for (const XmlElement& route : atMost(MaxLegs, element.children(u"route"))) {
        // A leg's points share one block, which saves an allocation and a third of the memory of each.
        const auto block = std::make_shared<std::vector<CoursePoint>>();
        // Pieces that give no usable place are dropped one by one, and the rest of the leg is
        // kept.
        for (const QStringView token : coordinatesOf(route).tokenize(u' ')) {
            if (const auto place = readPlace(token))
                block->push_back(*place);
        }
        // Must come before any address is taken: shrinking may move the points, and growing the
        // block later would leave the pointers below dangling.
        block->shrink_to_fit();
        const auto points = std::make_shared<Route>();
        points->reserve(block->size());
        // Each pointer refers to one point but shares ownership of the whole block, so a single
        // point that is still held keeps its entire leg in memory.
        for (CoursePoint& point : *block)
            points->emplace_back(block, &point);
        // A leg without a usable point is left out, so the course is not given an empty one.
        if (!points->empty()) {
            legs.push_back(std::make_shared<CourseSegment>(
                points, getChildString(route, u"type", CourseSegment::Type_Route)));
        }
    }
    if (!legs.empty())
        course.setCourseSegments(legs);
}

} // namespace fq::RaceDocuments
