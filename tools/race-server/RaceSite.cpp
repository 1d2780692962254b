/*
 * Turns a path and a time into the bytes of a document. `get` cleans the path and asks `siteFile`,
 * which hands whatever lies under a race's folder to `raceFile`, and that in turn tries
 * `stageFile` for the stages one by one; a path that nothing recognises comes back as nullopt
 * through the same chain. The races are the one thing kept between calls: each is made when first
 * asked for and shared by all threads from then on.
 */
#include "race-server/RaceSite.h"

#include "race-server/ContentFeeds.h"
#include "race-server/Pages.h"
#include "race-server/Pictures.h"
#include "race-server/RaceFeeds.h"
#include "race-server/SettingsFeeds.h"
#include "race-server/Tiles.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace fq::demo {
namespace {

/// The pattern's groups, counted from 1; empty unless it matches the whole path.
QStringList match(const QString& path, const QString& pattern)
{
    // Without a match the list is empty; with one, element 0 is the whole path. That is why
    // callers test `isEmpty()` first and read from `m[1]`.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(path).capturedTexts();
}

QByteArray contentType(const QString& path)
{
    if (path.endsWith(".png"))
        return "image/png";
    if (path.endsWith(".html"))
        return "text/html; charset=utf-8";
    // The .cgi path served here answers in XML. What has none of these endings, such as
    // /advert/impression, goes out as plain text.
    return path.endsWith(".xml") || path.endsWith(".cgi") ? "application/xml" : "text/plain";
}

std::optional<QByteArray> picture(const QString& path)
{
    // The digit limits keep `toInt` from overflowing: nine digits reach 999,999,999 at most, which
    // fits an int. A longer number does not match and so has no picture.
    if (const auto m = match(path, R"(/tiles/(street|hybrid)/(\d{1,2})/(\d{1,9})/(\d{1,9})\.png)");
        !m.isEmpty())
        return mapTile(m[1] == "street" ? TileStyle::Street : TileStyle::Hybrid, m[2].toInt(), m[3].toInt(),
                       m[4].toInt());
    if (const auto m = match(path, R"(/images/avatars/(\w+)\.png)"); !m.isEmpty())
        return pictures::avatar(m[1]);
    if (const auto m = match(path, R"(/images/photos/(\d{1,4})_(thumbnail|medium|original)\.png)");
        !m.isEmpty())
        return pictures::photo(m[1].toInt(), m[2] == "thumbnail" ? 150 : m[2] == "medium" ? 480 : 960);
    if (path == "/advert/banner.png")
        return pictures::advert();
    return std::nullopt;
}

} // namespace

RaceSite::RaceSite(RaceOptions options, double startedAt, QString baseUrl)
    : _options(options), _startedAt(startedAt), _baseUrl(std::move(baseUrl))
{}

std::optional<Document> RaceSite::get(const QString& path, double now) const
{
    // The app's default address for pictures has a ".." in it.
    const auto body = siteFile(QDir::cleanPath(path), now);
    if (!body)
        return std::nullopt;
    return Document{*body, contentType(path)};
}

const Race& RaceSite::race(int raceId) const
{
    // Ids 1 to 3 sit in slots 0 to 2. An id of 0 becomes a huge index when converted to unsigned,
    // so `at` throws for it just as for 4.
    LazyRace& lazy = _races.at(raceId - 1);
    // Threads that ask for the same race at once wait here until one of them has made it. If
    // making it throws, the flag stays unset and the next caller tries again. A finished race is
    // not replaced, so the reference holds as long as the site lives.
    std::call_once(lazy.made,
                   [&] { lazy.race.emplace(static_cast<Race::Id>(raceId), _options, _startedAt); });
    return lazy.race.value();
}

Progress RaceSite::progress(int raceId, const QString& imei, double now) const
{
    const Entrant* entrant = race(raceId).findEntrant(imei);
    if (!entrant)
        throw std::out_of_range("no tracker " + imei.toStdString());
    return race(raceId).progress(*entrant, now);
}

std::optional<QByteArray> RaceSite::siteFile(const QString& path, double now) const
{
    // Matching only 1 to 3 keeps `race` from throwing: /races/4/xml/tour.xml fits no pattern and
    // ends as nullopt.
    if (const auto m = match(path, "/races/([1-3])/(.+)"); !m.isEmpty())
        return raceFile(race(m[1].toInt()), m[2], now);
    if (path == "/races/tours.xml")
        return feeds::races(std::array{&race(Triathlon), &race(Run), &race(StageRace)});
    if (path == "/config.xml")
        return feeds::triathlonConfiguration(_baseUrl);
    if (path == "/config-stagerace.xml")
        return feeds::stageRaceConfiguration(_baseUrl);
    if (path == "/cgi-bin/geo-ip.cgi")
        return feeds::country();
    if (path == "/crossdomain.xml")
        return feeds::crossDomain();
    if (path == "/pages/welcome.html")
        return pages::welcome();
    if (path == "/pages/guide.html")
        return pages::guide();
    if (path == "/advert/click.html")
        return pages::advertiser();
    if (path == "/advert/impression")
        return "Counted\n";
    return picture(path);
}

std::optional<QByteArray> RaceSite::raceFile(const Race& race, const QString& path, double now) const
{
    if (const auto m = match(path, R"(xml/live/(\d+)\.xml)"); !m.isEmpty()) {
        const Entrant* entrant = race.findEntrant(m[1]);
        // Rounds the time down to the last fix, so that requests between two fixes ask for the
        // same moment. With `fixSeconds` at 10 the step is 10,000 ms, and 1,234,567 becomes
        // 1,230,000. A step of 0 would divide by zero, so the time is then used as it is.
        const double step = 1000.0 * _options.fixSeconds;
        const double fixTime = step > 0 ? std::floor(now / step) * step : now;
        return entrant ? std::optional(feeds::device(race, *entrant, fixTime)) : std::nullopt;
    }
    if (path == "xml/tour.xml")
        return feeds::definition(race);
    if (path == "xml/teams.xml")
        return feeds::teams(race);
    if (path == "xml/live/athletes.xml")
        return feeds::athletes(race);
    if (path == "xml/results/standings.xml")
        return feeds::standings(race, now);
    if (path == "xml/tweets/tweets.xml")
        return feeds::tweets(race, now, _baseUrl);
    if (path == "xml/params/params.xml")
        return feeds::parameters(race, now, _baseUrl);
    if (path == "xml/params/extra_tabs.xml")
        return feeds::extras(_baseUrl);
    if (path == "xml/versions.xml")
        return feeds::versions(race);
    for (const Stage& stage : race.stages)
        if (auto body = stageFile(stage, path, now))
            return body;
    return std::nullopt;
}

std::optional<QByteArray> RaceSite::stageFile(const Stage& stage, const QString& path, double now) const
{
    // Puts the stage's number in place of %1, so stage 2 answers to xml/stages/stage2.xml. It
    // serves the patterns below as well, since a number needs no escaping there.
    const auto numbered = [&](const char* name) { return QString(name).arg(stage.number); };
    if (path == numbered("xml/stages/stage%1.xml"))
        return feeds::route(stage);
    if (path == numbered("xml/plays/stage%1plays.xml"))
        return feeds::plays(stage, now);
    if (path == numbered("xml/photos/stage%1photos.xml"))
        return feeds::photos(stage, now, _baseUrl);
    if (path == numbered("xml/videos/stage%1videos.xml"))
        return feeds::videos(stage, now, _baseUrl);
    if (path == numbered("xml/results/stage%1results.xml"))
        return feeds::results(stage, now);
    if (const auto m = match(path, numbered(R"(xml/plays/stage%1plays_(\d{4,9})\.xml)")); !m.isEmpty())
        return feeds::numberedPlay(stage, m[1].toInt(), now);
    // A stage without a sponsor has no such picture, whatever the path says.
    if (const auto m = match(path, numbered(R"(images/sponsors/sponsor_stage_%1_100x30_([bw])bg@2x\.png)"));
        !m.isEmpty() && !stage.sponsor.isEmpty())
        return pictures::sponsor(stage.sponsor, m[1] == "b");
    return std::nullopt;
}

} // namespace fq::demo
