/*
 * Builds the small documents of settings from the arguments alone, so equal arguments give equal
 * bytes. The configurations, the country and the domain policy are written field by field with
 * `Xml`, while the others collect key and value pairs for `keyValuesDocument`. Only `parameters`
 * depends on the time.
 */
#include "race-server/SettingsFeeds.h"

#include "race-server/Xml.h"

#include <algorithm>

namespace fq::demo::feeds {
namespace {

// Returns the same `xml`, so that callers can go on chaining. $TOUR_ID$ is written out literally,
// for the reader to fill in from the field before it.
Xml& nameRace(Xml& xml, Race::Id id, const QString& baseUrl)
{
    return xml.field("TOUR_ID", id).field("DATA_ROOT", baseUrl + "/races/$TOUR_ID$/xml/");
}

} // namespace

QByteArray triathlonConfiguration(const QString& baseUrl)
{
    Xml xml("config");
    return nameRace(xml, Race::Triathlon, baseUrl).field("USE_METRIC", "true").finish();
}

QByteArray stageRaceConfiguration(const QString& baseUrl)
{
    Xml xml("config");
    nameRace(xml, Race::StageRace, baseUrl).field("USE_VERSIONS_MANAGER", "true");
    // With $STAGE_NUMBER$ read as 2, this gives stages/stage2.xml, which `RaceSite::stageFile`
    // answers below xml/.
    xml.field("TEAMS_URL", "teams.xml").field("STAGE_URL", "stages/stage$STAGE_NUMBER$.xml");
    return xml.field("GEO_URL", baseUrl + "/cgi-bin/geo-ip.cgi")
        .field("GEO_ALLOWED_COUNTRIES", "US,CA")
        .finish();
}

QByteArray parameters(const Race& race, double now, const QString& baseUrl)
{
    KeyValues entries;
    if (race.id == Race::StageRace)
        entries = {{"alert_android", "The canyon road is closed to cars until the last rider has passed."},
                   {"welcome_url", baseUrl + "/pages/welcome.html"}};
    if (race.id == Race::Run)
        entries = {{"mobile_image_advert_info", QString("imageURL|%1/advert/banner.png||clickURL|%1/advert/"
                                                        "click.html||reportURL|%1/advert/impression")
                                                    .arg(baseUrl)},
                   {"mobile_image_advert_wait_after_launch", "5"},
                   {"mobile_image_advert_wait_for_repeat", "120"},
                   {"mobile_image_advert_wait_to_hide", "20"}};

    // The latest finish of all, so the entry appears once everyone is in: with finishes at 100,
    // 300 and 200 it is there from 300 on. A race without entrants yields `end()` and gets no
    // entry.
    const auto last = std::ranges::max_element(race.entrants, {}, &Entrant::finishTime);
    if (last != race.entrants.end() && last->finishTime() <= now)
        entries.emplace_back("0_finishTime", decimal(last->finishTime()));
    return keyValuesDocument(entries);
}

QByteArray extras(const QString& baseUrl)
{
    return keyValuesDocument({{"Tweets", "class:com.corvane.pelomara.mobile.views.TwitterView"},
                              {"Spectator Guide", baseUrl + "/pages/guide.html"}});
}

// Every document carries the race's edition, so a new edition marks them all as changed together.
QByteArray versions(const Race& race)
{
    KeyValues entries{{"tour.xml", race.edition}, {"teams.xml", race.edition}};
    for (const Stage& stage : race.stages)
        entries.emplace_back(QString("stages/stage%1.xml").arg(stage.number), race.edition);
    return keyValuesDocument(entries);
}

// US is among the GEO_ALLOWED_COUNTRIES of the stage race's configuration.
QByteArray country()
{
    return Xml("geo").field("countryCode", "US").finish();
}

QByteArray crossDomain()
{
    return Xml("cross-domain-policy").open("allow-access-from", {{"domain", "*"}}).finish();
}

} // namespace fq::demo::feeds
