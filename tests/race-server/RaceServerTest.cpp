/*
 * Tests a demo race site in two layers. The site is asked directly for a path at a given time,
 * which needs no network and makes any hour testable. The server is asked over HTTP on the local
 * machine, with the site's own answer as the expected body. Times are doubles in milliseconds
 * since the epoch, and most tests supply them, so results do not depend on when they run. The
 * helpers at the top fetch documents, pull texts out of XML and wait for conditions on other
 * threads.
 */
#include "race-server/RaceServer.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <future>

namespace fq::demo {
namespace {

constexpr double Minute = 60'000;
// A multiple of 86,400,000, so minutes added to it count from the start of a UTC day.
constexpr double Midnight = 1'780'012'800'000; // UTC
constexpr auto Base = "http://host";
constexpr std::array Races{RaceSite::Triathlon, RaceSite::Run, RaceSite::StageRace};

QString racePath(int raceId, const QString& file)
{
    return QString("/races/%1/xml/%2").arg(raceId).arg(file);
}

QByteArray body(const RaceSite& site, const QString& path, double now = Midnight)
{
    const auto document = site.get(path, now);
    // ASSERT_TRUE returns without a value and cannot be used here. The failure is recorded and the
    // caller goes on with an empty body.
    EXPECT_TRUE(document) << path.toStdString();
    return document ? document->body : QByteArray();
}

/// The text of every element of that name.
QStringList texts(const QByteArray& xml, const QString& element)
{
    QStringList found;
    QXmlStreamReader reader(xml);
    // The loop also ends at a parse error, which is why the error is checked after it. Reading an
    // element's text consumes its children too, so an element of the same name nested inside is
    // not listed separately.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            found.append(reader.readElementText(QXmlStreamReader::IncludeChildElements));
    EXPECT_FALSE(reader.hasError()) << xml.left(200).toStdString();
    return found;
}

template <typename Condition>
bool eventually(Condition condition)
{
    // Waits ten seconds or a little more, then asks a last time, so a condition that comes true
    // during the final sleep still counts.
    for (int tries = 0; tries < 10'000 && !condition(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

httplib::Result fetch(int port, const std::string& path)
{
    httplib::Client client("127.0.0.1", port);
    // Allows for requests that a test holds back on purpose.
    client.set_read_timeout(60);
    return client.Get(path, {{"User-Agent", "Tester"}});
}

/// The answer to a GET with those headers, as it came or decompressed.
httplib::Result ask(int port, const std::string& path, const httplib::Headers& headers,
                    bool decompress = false)
{
    httplib::Client client("127.0.0.1", port);
    // The client would otherwise unpack the body itself, and a test could not see the bytes that
    // were sent.
    client.set_decompress(decompress);
    return client.Get(path, headers);
}

/// The status of the answer, or 0 when no whole answer came.
int status(int port, const std::string& path)
{
    const auto result = fetch(port, path);
    return result ? result->status : 0;
}

TEST(RaceSiteTest, ServesEveryFeedAndEverythingThatTheyLinkTo)
{
    const RaceSite site({}, Midnight, Base);
    QStringList paths{"/races/tours.xml", "/config.xml", "/config-stagerace.xml", "/crossdomain.xml"};
    for (const int race : Races)
        for (const char* file :
             {"tour.xml", "teams.xml", "stages/stage1.xml", "versions.xml", "live/athletes.xml",
              "params/params.xml", "params/extra_tabs.xml", "plays/stage1plays.xml",
              "photos/stage1photos.xml", "videos/stage1videos.xml", "results/stage1results.xml",
              "results/standings.xml", "tweets/tweets.xml"})
            paths.append(racePath(race, file));

    // Starts with a few paths to check in any case. The rest are collected from the documents.
    QSet<QString> links{racePath(3, "../images/sponsors/sponsor_stage_4_100x30_wbg@2x.png"),
                        "/tiles/street/14/3402/6197.png", "/tiles/hybrid/0/0/0.png"};
    for (const QString& path : paths) {
        const QByteArray xml = body(site, path);
        // Called only for its check that the document is well formed. The texts are not used.
        texts(xml, "nothing");
        // Captures the path after the base address, up to a "<" or "|". A link with a "$" in it
        // does not match, since it is a pattern to fill in and not an address that can be fetched.
        for (const auto& link : QRegularExpression(QString(Base) + R"((/[^<|$]+)[<|])").globalMatch(xml))
            links.insert(link.captured(1));
    }
    // Guards against an expression that finds nothing, with which the loop below would pass too
    // easily.
    EXPECT_TRUE(links.contains("/advert/impression") && links.contains("/pages/welcome.html"));
    for (const QString& link : links)
        EXPECT_EQ(body(site, link).startsWith("\x89PNG"), link.endsWith(".png")) << link.toStdString();

    // Level 2 has four columns of tiles, 0 to 3, so column 4 lies outside the map.
    for (const char* missing :
         {"/races/4/xml/tour.xml", "/races/1/xml/live/123.xml", "/races/1/xml/stages/stage2.xml",
          "/tiles/street/2/4/0.png", "/tiles/street/99/0/0.png"})
        EXPECT_FALSE(site.get(missing, Midnight)) << missing;
}

TEST(RaceSiteTest, IsUnderWayOnTheStagesOwnDayAtAnyHourAndSize)
{
    constexpr std::array Expected{"start swim bike run finish", "start run run run finish",
                                  "start bike bike bike finish"};
    for (int hour = 0; hour < 24; ++hour) {
        // Steps of 61 minutes try another minute of each hour as well. The last is 23 × 61 = 1403
        // minutes, or 23:23, still the same UTC day.
        const double now = Midnight + hour * 61 * Minute;
        // The route grows from a single point to 530, so the schedule must hold for degenerate
        // routes too.
        const RaceSite site({.athletes = 5, .routePoints = 1 + hour * hour}, now, Base);
        for (const int race : Races) {
            const QByteArray xml = body(site, racePath(race, "tour.xml"));
            // Takes the second startTime of the document. If there were none, the result would be
            // 0 and the comparison of days would fail.
            const double start = texts(xml, "startTime").value(1).toDouble();
            // The document gives minutes and Qt wants seconds. The day is compared in the race's
            // own zone, where it may differ from the UTC one.
            const int offset = 60 * texts(xml, "timezone").value(1).toInt();
            const auto day = [offset](double time) {
                return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(time), Qt::OffsetFromUTC, offset)
                    .date();
            };
            EXPECT_EQ(day(start), day(now));
            EXPECT_EQ(day(site.entrants(race)[0].finishTime()), day(now));

            QStringList states;
            for (const Entrant& entrant : site.entrants(race)) {
                EXPECT_LE(start, entrant.startTime());
                states +=
                    texts(body(site, racePath(race, "live/" + entrant.imei + ".xml"), now), "riderState");
            }
            // With five athletes each stands at another stage of the race, in the order of the
            // entrants, so one moment shows every state. The index relies on the races being
            // numbered from 1.
            EXPECT_EQ(states.join(' ').toStdString(), Expected.at(race - 1));
        }
    }
}

TEST(RaceSiteTest, MovesAnAthleteAlongTheServedRouteAtABelievablePace)
{
    const RaceSite site({.athletes = 1}, Midnight, Base);
    // Measured afresh from the document, on a flat earth.
    std::vector<Place> route;
    for (const QString& leg : texts(body(site, racePath(1, "stages/stage1.xml")), "coordinates")) {
        for (const QString& token : leg.split(' ')) {
            const QStringList parts = token.split(',');
            Place place{parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble()};
            if (!route.empty()) {
                const Place& last = route.back();
                // Adds the straight line from the last point in miles: about 69.17 to a degree,
                // with longitude shrunk by the cosine of the latitude (57.2958 degrees to a
                // radian), and the climb converted from metres.
                place.distance = last.distance
                                 + std::hypot(69.1703 * (place.latitude - last.latitude),
                                              69.1703 * std::cos(place.latitude / 57.2958)
                                                  * (place.longitude - last.longitude),
                                              (place.elevation - last.elevation) / 1609.344);
            }
            route.push_back(place);
        }
    }
    // Stops here on a wrong count, because back() of an empty route would be undefined.
    ASSERT_EQ(route.size(), 2000U);
    EXPECT_NEAR(route.back().distance, site.courseLength(1), 0.002);

    const std::map<QString, std::pair<double, double>> speeds{
        {"swim", {1, 3}}, {"bike", {5, 45}}, {"run", {3, 12}}};
    const Entrant& entrant = site.entrants(1).front();
    double covered = 0;
    // Starts after the first minute and ends before the finish, so the athlete is on a leg
    // throughout. Any other state is missing from the table, and at() would throw.
    for (int minute = 1; entrant.startTime() + minute * Minute < entrant.finishTime(); ++minute) {
        const QByteArray xml =
            body(site, racePath(1, "live/" + entrant.imei + ".xml"), entrant.startTime() + minute * Minute);
        const auto number = [&](const char* element) { return texts(xml, element).value(0).toDouble(); };
        const auto [slowest, fastest] = speeds.at(texts(xml, "riderState").value(0));
        EXPECT_TRUE(number("speed") > slowest && number("speed") < fastest) << number("speed");
        EXPECT_EQ(number("totalTime"), minute * Minute);
        // The legs must add up to the total with no time lost at the changes between them.
        EXPECT_EQ(number("swimTime") + number("bikeTime") + number("runTime"), minute * Minute);
        EXPECT_GT(number("distance"), covered);
        covered = number("distance");

        // Finds the first point beyond the distance covered, so the one before it is at or behind
        // the athlete. Distance covered is above 0 and the route starts at 0, so there is such a
        // point, and the divisor below cannot be 0. Between points at 1.0 and 1.5, a distance of
        // 1.2 gives t = 0.4.
        const auto b = std::ranges::upper_bound(route, covered, {}, &Place::distance);
        ASSERT_NE(b, route.end());
        const auto a = b - 1;
        const double t = (covered - a->distance) / (b->distance - a->distance);
        // The tolerance is in degrees, a little over 3 metres of latitude.
        EXPECT_NEAR(number("latitude"), std::lerp(a->latitude, b->latitude, t), 3e-5);
        EXPECT_NEAR(number("longitude"), std::lerp(a->longitude, b->longitude, t), 3e-5);
    }
    // A minute after the finish, distance and time must stand still at their final values.
    const Progress home = site.progress(1, entrant.imei, entrant.finishTime() + Minute);
    EXPECT_EQ(home.distance, site.courseLength(1));
    EXPECT_EQ(home.totalTime, entrant.finishTime() - entrant.startTime());
}

TEST(RaceSiteTest, NeverUsesANameOrATrackerTwice)
{
    // A short route keeps this quick, since only the entrants matter here.
    const RaceSite site({.athletes = 15'000, .routePoints = 20}, Midnight, Base);
    QSet<QString> names;
    QSet<QString> trackers;
    for (const int race : Races) {
        for (const Entrant& entrant : site.entrants(race)) {
            names.insert(entrant.name);
            trackers.insert(entrant.imei);
        }
    }
    for (const Team& team : site.race(RaceSite::StageRace).teams)
        for (const TeamRider& rider : team.riders)
            EXPECT_FALSE(names.contains(rider.name));
    // A set drops duplicates, so three races of 15,000 reach 45,000 only if no name occurs twice,
    // even across races.
    EXPECT_EQ(names.size(), 45'000);
    EXPECT_EQ(trackers.size(), 45'000);
}

TEST(RaceSiteTest, PublishesTheNextNumberedPlayWhenItsTimeComes)
{
    const RaceSite site({}, Midnight, Base);
    // Plays are numbered from 1 without gaps, so the count gives the next number.
    const auto next = texts(body(site, racePath(1, "plays/stage1plays.xml")), "id").size() + 1;
    // Padded to four digits: play 7 is in stage1plays_0007.xml.
    const QString path = racePath(1, QString("plays/stage1plays_%1.xml").arg(next, 4, 10, QChar('0')));
    EXPECT_FALSE(site.get(path, Midnight));
    EXPECT_EQ(texts(body(site, path, Midnight + 5 * Minute), "id"), QStringList{QString::number(next)});
}

TEST(RaceSiteTest, HoldsATrackersFixUntilItsNextReport)
{
    const RaceSite site({.athletes = 1, .fixSeconds = 30}, Midnight, Base);
    const QString path = racePath(1, "live/" + site.entrants(1).front().imei + ".xml");
    // Twenty minutes are 40 intervals of 30 seconds, so a report falls exactly here. It must hold
    // for 29,999 ms and be replaced one millisecond later.
    const double report = Midnight + 20 * Minute;
    EXPECT_EQ(body(site, path, report + 29'999), body(site, path, report));
    EXPECT_NE(body(site, path, report + 30'000), body(site, path, report));
}

TEST(RaceServerTest, ServesByItsClockAndLogsRequests)
{
    // Atomic because the server may read the clock on its own threads while the test sets it.
    std::atomic<double> now = Midnight;
    RaceServer server({.now = [&] { return now.load(); }});
    const QString path = racePath(1, "live/" + server.site().entrants(1).front().imei + ".xml");
    now = Midnight + 20 * Minute;

    const auto result = fetch(server.port(), path.toStdString() + "?random=5");
    ASSERT_TRUE(result);
    // A second site built from the same options, start and address gives the same bytes. The start
    // has to be Midnight, when the server was built, and not the later time of the request.
    EXPECT_EQ(result->body, body(RaceSite({}, Midnight, server.url()), path, now).toStdString());
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].query, "random=5");
    EXPECT_EQ(server.requests()[0].userAgent, "Tester");
    EXPECT_EQ(server.requestCount("/races/1/*"), 1);
    // Without a star the pattern must equal the whole path.
    EXPECT_EQ(server.requestCount("/races/1/"), 0);
    server.clearRequests();
    EXPECT_EQ(server.requestCount(path), 0);

    EXPECT_TRUE(fetch(server.port(), "/tiles/street/0/0/0.png")->has_header("Cache-Control"));
    // The port is still in use by the first server.
    EXPECT_THROW(RaceServer({.port = server.port()}), std::system_error);
}

TEST(RaceServerTest, LinksToWhatStandsInFrontOfIt)
{
    RaceServer server({.publicUrl = "https://front.test:8443"});
    const auto result = fetch(server.port(), "/config.xml");
    ASSERT_TRUE(result);
    EXPECT_NE(result->body.find("<DATA_ROOT>https://front.test:8443/races/"), std::string::npos)
        << result->body;
}

TEST(RaceServerTest, LetsTheClosestOverrideAnswer)
{
    RaceServer server;
    const int port = server.port();
    server.fail("/*", 503);
    server.redirect("/races/*", "/elsewhere");
    server.answer("/races/tours.xml", "mine", "text/plain");
    server.cutOff("/config.xml");
    EXPECT_EQ(status(port, "/crossdomain.xml"), 503);
    EXPECT_EQ(fetch(port, "/races/1/xml/tour.xml")->get_header_value("Location"), "/elsewhere");
    EXPECT_EQ(fetch(port, "/races/tours.xml?random=1")->body, "mine");
    // The connection breaks off before the answer is complete, which status reports as 0.
    EXPECT_EQ(status(port, "/config.xml"), 0);

    server.restore("/races/tours.xml");
    // Removing the exact override uncovers the wider one, not the site's own document. The client
    // does not follow the redirect, so its status is visible.
    EXPECT_EQ(status(port, "/races/tours.xml"), 302);
    server.restoreAll();
    EXPECT_EQ(status(port, "/races/tours.xml"), 200);
    EXPECT_EQ(status(port, "/nothing"), 404);
}

TEST(RaceServerTest, HoldsManyRequestsUntilRestoredAbandonedOrStopped)
{
    constexpr int Crowd = 120;
    std::vector<std::future<int>> stalled;
    // Held by pointer so that the test can destroy the server while requests are still waiting.
    auto server = std::make_unique<RaceServer>();
    const int port = server->port();
    const auto holds = [&](int count) { return eventually([&] { return server->stalledCount() == count; }); };

    server->stall("/config.xml");
    server->trickle("/slow");
    // Each request blocks until it is answered, so each needs a thread of its own.
    for (int i = 0; i < Crowd; ++i)
        stalled.push_back(std::async(std::launch::async, status, port, "/config.xml"));
    // The restore below must not come before all the requests are held, or late ones would be
    // answered normally and prove nothing.
    ASSERT_TRUE(holds(Crowd));

    int bytes = 0;
    // Counts pieces received, not their size. Returning false at the second one makes the client
    // hang up.
    httplib::Client("127.0.0.1", port).Get("/slow", [&](const char*, std::size_t) { return ++bytes < 2; });
    EXPECT_EQ(bytes, 2);
    // A trickled answer counts as stalled while it lasts, so a return to 120 shows that the server
    // noticed the client leaving.
    EXPECT_TRUE(holds(Crowd));

    server->restore("/config.xml");
    for (auto& answer : stalled)
        EXPECT_EQ(answer.get(), 200);

    // Leaves a connection open with no request on it, which must not keep the server from
    // stopping.
    httplib::Client idle("127.0.0.1", port);
    idle.set_keep_alive(true);
    EXPECT_TRUE(idle.Get("/crossdomain.xml"));
    server->stall("/config.xml");
    auto unanswered = std::async(std::launch::async, status, port, "/config.xml");
    auto unfinished = std::async(std::launch::async, status, port, "/slow");
    // One is the stalled request. The other is the trickle, still in force because only
    // /config.xml was restored.
    EXPECT_TRUE(holds(2));
    // Must end both waiting requests. If it did not, this call or the get() calls below would
    // hang.
    server.reset();
    EXPECT_EQ(unanswered.get(), 0);
    EXPECT_EQ(unfinished.get(), 0);
}

TEST(RaceServerTest, CompressesTextForClientsThatAcceptGzip)
{
    const RaceServer server;
    // Coding names compare without regard to case, "*" includes gzip, and a quality of 0 rules it
    // out. Images are sent as they are even if gzip is accepted.
    const struct {
        std::string path;
        httplib::Headers headers;
        bool gzipped;
    } cases[] = {
        {"/races/1/xml/live/athletes.xml", {{"Accept-Encoding", "gzip, deflate, br"}}, true},
        {"/races/1/xml/live/athletes.xml", {{"Accept-Encoding", "deflate, GZIP;q=0.5"}}, true},
        {"/pages/welcome.html", {{"Accept-Encoding", "*"}}, true},
        {"/races/1/xml/live/athletes.xml", {}, false},
        {"/races/1/xml/live/athletes.xml", {{"Accept-Encoding", "identity"}}, false},
        {"/races/1/xml/live/athletes.xml", {{"Accept-Encoding", "gzip;q=0, br"}}, false},
        {"/tiles/street/0/0/0.png", {{"Accept-Encoding", "gzip"}}, false},
    };
    for (const auto& [path, headers, gzipped] : cases) {
        // The row without headers has no first one, and dereferencing begin() there would be
        // undefined.
        SCOPED_TRACE(path + (headers.empty() ? "" : " " + headers.begin()->second));
        // This server was given no clock, so the expected bytes are asked for at the system's
        // time.
        const std::string plain =
            body(server.site(), QString::fromStdString(path), systemNow()).toStdString();
        const auto raw = ask(server.port(), path, headers);
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->get_header_value("Content-Encoding"), gzipped ? "gzip" : "");
        // These two bytes open each gzip stream.
        EXPECT_EQ(raw->body.starts_with("\x1f\x8b"), gzipped);
        EXPECT_EQ(raw->body.size() < plain.size(), gzipped);
        // Also expected on text that went out uncompressed, because a cache has to know that
        // another client could get different bytes from the same address.
        EXPECT_EQ(raw->has_header("Vary"), !path.ends_with(".png"));
        EXPECT_EQ(ask(server.port(), path, headers, true)->body, plain);
    }
}

TEST(RaceServerTest, AnswersNotModifiedToAClientThatHasTheseBytesAlready)
{
    std::atomic<double> now = Midnight;
    RaceServer server({.now = [&] { return now.load(); }});
    const int port = server.port();
    const std::string path =
        racePath(1, "live/" + server.site().entrants(1).front().imei + ".xml").toStdString();
    const auto first = ask(port, path, {});
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag");
    const std::string since = first->get_header_value("Last-Modified");
    EXPECT_EQ(since, "Fri, 29 May 2026 00:00:00 GMT");
    EXPECT_TRUE(tag.starts_with('"') && tag.ends_with('"') && tag.size() > 20) << tag;

    // A tag matches in a list and in its weak form W/. When a tag is sent, the date is ignored: a
    // wrong tag with a fitting date still gets the whole document. A date that cannot be read
    // counts as none.
    const struct {
        httplib::Headers headers;
        int status;
    } cases[] = {
        {{{"If-None-Match", tag}}, 304},
        {{{"If-None-Match", "\"other\", W/" + tag}}, 304},
        {{{"If-None-Match", "*"}}, 304},
        {{{"If-Modified-Since", since}}, 304},
        {{{"If-Modified-Since", "Sat, 30 May 2026 00:00:00 GMT"}}, 304},
        {{{"If-None-Match", "\"other\""}}, 200},
        {{{"If-None-Match", "\"other\""}, {"If-Modified-Since", since}}, 200},
        {{{"If-Modified-Since", "Thu, 28 May 2026 23:59:59 GMT"}}, 200},
        {{{"If-Modified-Since", "yesterday"}}, 200},
    };
    for (const auto& [headers, status] : cases) {
        SCOPED_TRACE(headers.begin()->second);
        const auto result = ask(port, path, headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status);
        // A 304 has no body, but it still carries the tag.
        EXPECT_EQ(result->body, status == 304 ? "" : first->body);
        EXPECT_EQ(result->get_header_value("ETag"), tag);
    }

    // The same bytes in gzip are another representation, with a tag of their own.
    const httplib::Headers gzip{{"Accept-Encoding", "gzip"}};
    const std::string coded = ask(port, path, gzip)->get_header_value("ETag");
    EXPECT_NE(coded, tag);
    httplib::Headers held = gzip;
    held.emplace("If-None-Match", coded);
    EXPECT_EQ(ask(port, path, held)->status, 304);

    // A minute later the tracker has moved.
    now = Midnight + Minute;
    const auto moved = ask(port, path, {{"If-None-Match", tag}});
    EXPECT_EQ(moved->status, 200);
    EXPECT_NE(moved->body, first->body);
    EXPECT_NE(moved->get_header_value("ETag"), tag);
    EXPECT_EQ(moved->get_header_value("Last-Modified"), "Fri, 29 May 2026 00:01:00 GMT");
    EXPECT_EQ(ask(port, path, {{"If-Modified-Since", since}})->status, 200);

    // Bytes that change twice within a second still get a later date each time.
    const auto dateOf = [&](const QByteArray& bytes) {
        // Replaces the document and returns the date that its first request gets.
        server.answer("/mine.xml", bytes);
        return ask(port, "/mine.xml", {})->get_header_value("Last-Modified");
    };
    // The clock already stands a minute past Midnight, yet the first bytes seen at a path get the
    // time at which the server was built. Only a change after that takes the clock's time.
    EXPECT_EQ(dateOf("<a/>"), "Fri, 29 May 2026 00:00:00 GMT");
    EXPECT_EQ(dateOf("<b/>"), "Fri, 29 May 2026 00:01:00 GMT");
    server.answer("/mine.xml", "<c/>");
    // The clock has not moved since the last change, so the new bytes get a date one second ahead
    // of it. With an equal date this request would get a 304 and the client would keep the old
    // bytes.
    const auto changed = ask(port, "/mine.xml", {{"If-Modified-Since", "Fri, 29 May 2026 00:01:00 GMT"}});
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "<c/>");
    EXPECT_EQ(changed->get_header_value("Last-Modified"), "Fri, 29 May 2026 00:01:01 GMT");
}

TEST(RaceServerTest, CountsWhatItSendsAndWhatOfItChanged)
{
    // The totals must be kept even though single requests are not logged.
    RaceServer server({.logRequests = false});
    // The body is 3 + 1000 + 4 = 1007 bytes long.
    server.answer("/mine.xml", "<a>" + QByteArray(1000, 'x') + "</a>");
    const auto asked = [&](const httplib::Headers& headers) {
        const auto result = ask(server.port(), "/mine.xml", headers);
        return result ? result->get_header_value("ETag") : std::string();
    };
    const std::string tag = asked({});
    asked({{"If-None-Match", tag}});
    asked({});
    server.answer("/mine.xml", "<b/>");
    asked({});
    ask(server.port(), "/missing.xml", {});

    const Traffic traffic = server.traffic();
    EXPECT_EQ(traffic.requests, 5);
    // The third request sends the 1007 bytes again, but they are the same as before and count
    // once. The 404 adds nothing.
    EXPECT_EQ(traffic.changedBytes, 1007 + 4);
    // Two whole answers, one short one, a 304 and a 404, each with a head of a hundred bytes or two.
    EXPECT_GT(traffic.sentBytes, 2 * 1007 + 4 + 5 * 100);
    EXPECT_LT(traffic.sentBytes, 2 * 1007 + 4 + 5 * 300);
}

TEST(RaceServerTest, AnswersAsABareServerWhenToldTo)
{
    const RaceServer server({.compress = false, .validators = false});
    const std::string path = "/races/1/xml/live/athletes.xml";
    // Each of these headers would otherwise change the answer: the first to gzip, the other two to
    // a 304, since "*" matches any tag and the date is far ahead.
    const auto result = ask(server.port(), path,
                            {{"Accept-Encoding", "gzip"},
                             {"If-None-Match", "*"},
                             {"If-Modified-Since", "Sat, 30 May 2099 00:00:00 GMT"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, body(server.site(), QString::fromStdString(path), systemNow()).toStdString());
    for (const char* header : {"Content-Encoding", "Vary", "ETag", "Last-Modified"})
        EXPECT_FALSE(result->has_header(header)) << header;
}

} // namespace
} // namespace fq::demo
