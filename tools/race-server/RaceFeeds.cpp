/*
 * Turns races, stages and entrants into XML documents. The public functions each build one
 * document from its root element; the helpers above them write the pieces, some of which several
 * documents share. Helpers write into whatever element is open, so the order of open and close
 * calls shapes the result, and elements still open at the end are left to finish(). Documents that
 * take now depend on the time; the others follow from the race or stage alone.
 */
#include "race-server/RaceFeeds.h"

#include "race-server/Units.h"
#include "race-server/Xml.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace fq::demo::feeds {
namespace {

// Longitude comes first, as in KML. The text must hold no spaces, because writeRoutes() separates
// points with them.
QString coordinates(const Place& place)
{
    return QString::number(place.longitude, 'f', 6) + ',' + QString::number(place.latitude, 'f', 6) + ','
           + QString::number(place.elevation, 'f', 2);
}

// Opens and closes nothing: races() calls it inside a tour element, definition() at the root.
void writeHeading(Xml& xml, const Race& race)
{
    xml.field("id", race.id).field("name", race.name).field("type", race.type);
    xml.field("startTime", race.today().startTime).field("timezone", race.timezone);
}

void writeRoutes(Xml& xml, const Course& course)
{
    for (const Leg& leg : course.legs()) {
        QStringList points;
        for (const Place& place : leg.points)
            points.append(coordinates(place));
        // One route for each leg, so that each carries its own sport.
        xml.open("route").field("type", leg.sport.name).field("coordinates", points.join(' ')).close();
    }
}

// An empty name or category leaves its element out altogether. The start and finish of a course
// are written that way, with nothing but coordinates and distance.
void writeMarker(Xml& xml, const char* element, const Marker& marker)
{
    xml.open(element);
    if (!marker.name.isEmpty())
        xml.field("name", marker.name);
    if (!marker.category.isEmpty())
        xml.field("category", marker.category);
    xml.field("coordinates", coordinates(marker.place)).field("distance", marker.place.distance).close();
}

void writeMarkers(Xml& xml, const char* group, const char* element, const std::vector<Marker>& markers)
{
    xml.open(group);
    for (const Marker& marker : markers)
        writeMarker(xml, element, marker);
    xml.close();
}

// Writes one complete stage element and leaves xml at the level where it found it. Pass the stage
// by reference from race.stages: today's is recognised by its address, so a copy would lose its
// route.
void writeStage(Xml& xml, const Race& race, const Stage& stage)
{
    xml.open("stage").field("id", stage.id).field("tour_id", race.id).field("number", stage.number);
    xml.field("name", stage.name).field("type", stage.type).field("description", stage.description);
    xml.field("longDescription",
              QString("%1: %2 miles.").arg(stage.description).arg(stage.course.length(), 0, 'f', 1));
    xml.field("startTime", stage.startTime)
        .field("timezone", race.timezone)
        .field("sponsorName", stage.sponsor);

    xml.open("course").field("length", stage.course.length());
    writeMarker(xml, "start", {{}, {}, stage.course.start()});
    writeMarker(xml, "finish", {{}, {}, stage.course.finish()});
    writeMarkers(xml, "sprints", "sprint", stage.sprints);
    writeMarkers(xml, "climbs", "climb", stage.climbs);
    writeMarkers(xml, "feedzones", "feedzone", stage.feedZones);
    // Today's route must be here, since stage documents are off by default. The others wait to be asked for.
    if (&stage == &race.today())
        writeRoutes(xml, stage.course);
    // Closes the course, then the stage.
    xml.close().close();
}

// Leaves the rider element open: athletes() closes it at once, while device() goes on to add the
// tracker's fields.
Xml& openRider(Xml& xml, const Entrant& entrant)
{
    return xml.open("rider")
        .field("imei", entrant.imei)
        .field("name", entrant.name)
        .field("category", entrant.category);
}

// One line of a ranking: a bib, imei or team code, with the time it is ranked by.
struct Row {
    QString key;
    double seconds;
};

void writeRanking(Xml& xml, const char* group, const char* element, const char* key, std::vector<Row> rows)
{
    // Rows come as a copy, so sorting does not touch the caller's. Equal times keep the order they
    // arrived in.
    std::ranges::stable_sort(rows, {}, &Row::seconds);
    xml.open(group);
    // Gaps count from the fastest: 5400, 5412 and 5430 seconds give 0, 12 and 30. Without rows the
    // first row is never read, and the group stays empty.
    for (const Row& row : rows)
        xml.open(element, {{key, row.key},
                           {"time", decimal(row.seconds)},
                           {"gap", decimal(row.seconds - rows.front().seconds)}})
            .close();
    xml.close();
}

} // namespace

QByteArray races(std::span<const Race* const> all)
{
    Xml xml("tours");
    for (const Race* race : all) {
        writeHeading(xml.open("tour"), *race);
        xml.field("status", "public").close();
    }
    return xml.finish();
}

QByteArray definition(const Race& race)
{
    Xml xml("tour");
    writeHeading(xml, race);
    if (race.id == Race::StageRace)
        xml.field("leaderJerseyTitle", "Amber Jersey")
            .field("sprintJerseyTitle", "Points Jersey")
            .field("komJerseyTitle", "Summit Jersey")
            .field("youngJerseyTitle", "Best Young Rider");
    // Left open on purpose, as finish() ends the document here.
    xml.open("stages");
    for (const Stage& stage : race.stages)
        writeStage(xml, race, stage);
    return xml.finish();
}

QByteArray route(const Stage& stage)
{
    // The same route elements as in the definition, for a stage whose route was left out there.
    Xml xml("stage");
    writeRoutes(xml.open("course"), stage.course);
    return xml.finish();
}

QByteArray teams(const Race& race)
{
    Xml xml("teams");
    for (const Team& team : race.teams) {
        xml.open("team", {{"name", team.name},
                          {"code", team.code},
                          {"nationality", team.nationality},
                          {"bike", "Oatvane"},
                          {"components", "Sunquill"},
                          {"wheels", "Rimbrook"}});
        xml.open("riders");
        for (const TeamRider& rider : team.riders)
            xml.open("rider", {{"name", rider.name},
                               {"bib", decimal(rider.bib)},
                               {"team", team.code},
                               {"nationalityCode", rider.nationality}})
                .close();
        // Closes the list of riders, then the team. A race without teams gives just the empty
        // root.
        xml.close().close();
    }
    return xml.finish();
}

QByteArray athletes(const Race& race)
{
    Xml xml("riders");
    for (const Entrant& entrant : race.entrants)
        openRider(xml, entrant).close();
    return xml.finish();
}

QByteArray device(const Race& race, const Entrant& entrant, double now)
{
    // One fix supplies all the fields below, so they agree on a single moment. timeUTC is rounded
    // down just as progress() rounds its own time.
    const Progress fix = race.progress(entrant, now);
    Xml xml("riders");
    openRider(xml, entrant).field("timeUTC", std::floor(now)).field("riderState", fix.state);
    xml.field("startTimeUTC", fix.startTimeUTC).field("bikeStartTimeUTC", fix.bikeStartTimeUTC);
    xml.field("runStartTimeUTC", fix.runStartTimeUTC).field("finishTimeUTC", fix.finishTimeUTC);
    xml.field("swimTime", fix.swimTime).field("bikeTime", fix.bikeTime).field("runTime", fix.runTime);
    xml.field("totalTime", fix.totalTime).field("distance", fix.distance).field("speed", fix.speed);
    return xml.field("latitude", fix.latitude).field("longitude", fix.longitude).finish();
}

QByteArray results(const Stage& stage, double now)
{
    // Carries a timestamp but no rows. It is 0 before the stage starts and then moves in steps of
    // five minutes, so the document is the same at 12:05 and at 12:09. Start times fall on such a
    // step too, so the timestamp is never earlier than the start.
    return Xml("results", {{"timestamp", decimal(now < stage.startTime ? 0 : floorTo(now, 5 * Minute))}})
        .finish();
}

QByteArray standings(const Race& race, double now)
{
    std::vector<Row> riders;
    std::vector<Row> teamRows;
    // With teams this stays at the start of the stage, and the document does not change with time.
    // Without teams it moves on to the latest finish so far.
    double changed = race.today().startTime;

    // In seconds, like the gaps added to it. With 7200 here, gaps of 40 and 100 rank as 7240 and
    // 7300, and writeRanking() then shows 0 and 60 behind the leader.
    const double winningTime = std::floor(0.75 * race.today().course.finish().par / Second);
    for (const Team& team : race.teams) {
        // The reference holds because teamRows does not grow again until this team's riders are
        // summed.
        Row& total = teamRows.emplace_back(Row{team.code, 0});
        for (const TeamRider& rider : team.riders)
            total.seconds += riders.emplace_back(Row{decimal(rider.bib), winningTime + rider.gap}).seconds;
    }
    // Without teams it is the finishers who are ranked; the app uses a tracker's id as its athlete's bib.
    for (const Entrant& entrant : race.entrants) {
        if (race.teams.empty() && entrant.finishTime() <= now) {
            // Splits are whole seconds, so this time is too.
            riders.push_back({entrant.imei, (entrant.finishTime() - entrant.startTime()) / Second});
            changed = std::max(changed, entrant.finishTime());
        }
    }

    Xml xml("results", {{"number", decimal(race.today().number)}, {"timestamp", decimal(changed)}});
    xml.open("overall");
    writeRanking(xml, "standings", "rider", "bib", std::move(riders));
    writeRanking(xml, "teams", "team", "code", std::move(teamRows));
    return xml.finish();
}

} // namespace fq::demo::feeds
