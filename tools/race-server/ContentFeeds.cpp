/*
 * Builds the XML for plays, photos, videos and tweets from a stage, the current time and fixed
 * text tables. A Schedule turns the time into the number of items due, and each feed writes items
 * 1 to that number, taking their words from the tables in rotation. Nothing is remembered between
 * calls: for the same stage, a later time only adds items at the end.
 */
#include "race-server/ContentFeeds.h"

#include "race-server/Units.h"
#include "race-server/Xml.h"

#include <algorithm>
#include <array>

namespace fq::demo::feeds {
namespace {

/// Items numbered from 1, the first at the start of the stage.
struct Schedule {
    // Held by reference, so the stage must outlive the schedule.
    const Stage& stage;
    double interval;

    double timeOf(int number) const { return stage.startTime + (number - 1) * interval; }
    int countAt(double now) const
    {
        // Nothing new falls due after 18 hours, which bounds the documents: at five minutes an
        // item, 216 intervals fit and the count stops at 217.
        const double elapsed = std::min(now - stage.startTime, 18 * Hour);
        // Item 1 is due at the start itself, hence the + 1: 12 minutes in, 12 / 5 is cut to 2, and
        // items 1 to 3 are due, at 0, 5 and 10 minutes. The sign is tested because the cast cuts
        // towards zero and would count an item a minute before the start.
        return elapsed >= 0 ? static_cast<int>(elapsed / interval) + 1 : 0;
    }
};

// Shared by plays and numberedPlay, which must agree on when a play is due.
constexpr double PlayInterval = 5 * Minute;

struct Remark {
    const char* title;
    const char* text;
};

constexpr std::array<Remark, 7> Remarks{{
    {"Another wave away", "The starter sends the next group on its way under a clear sky."},
    {"Wind from the west", "A breeze is coming down off the mountains, and the open stretches will feel it."},
    {"Gaps are opening", "The field is stringing out as the course begins to rise."},
    {"Crowds on the hill", "Cowbells, chalk and one very large inflatable marmot greet the athletes."},
    {"Warming up", "The day is getting hot. Volunteers are handing out water as fast as they can pour it."},
    {"A strong move", "Someone has found another gear and is passing people by the handful."},
    {"Settling in", "A calm spell: everyone is eating, drinking and saving something for the end."},
}};

// Reuses Remark: title holds the display name and text the handle, which also names the avatar's
// image file.
constexpr std::array<Remark, 5> Authors{{{"Race Control", "racecontrol"},
                                         {"Maren Oakvik", "maren_runs"},
                                         {"Lakeside Volunteers", "lakesidecrew"},
                                         {"Tomás Fenburn", "tfenburn"},
                                         {"Course Weather", "coursewx"}}};

constexpr std::array Messages{
    "Good luck to everyone out there today!",
    "Best place to watch: the top of the first hill. You see them coming for a mile, and there is shade.",
    "We have 4,000 cups, 900 bananas & no voices left.",
    "My sister just went past, smiling. Smiling!",
    "Sunny, light wind from the west, no rain in sight.",
    "Please cross the course only where a marshal waves you over. The athletes are moving faster than they "
    "look.",
    "The car park by the beach is full. Shuttles leave every ten minutes.",
    "That finish line never gets old."};

// Numbers start at 1 and the list repeats: of seven remarks, number 8 gets (8 - 1) % 7 = 0, the
// first again. The number must be at least 1, because size() is unsigned and a negative left side
// would wrap round to a huge value.
template <typename List>
const auto& inTurn(const List& list, int number)
{
    return list.at((number - 1) % list.size());
}

// Both ends are included. A last below first gives a list without plays, as happens before the
// start.
QByteArray playRange(const Stage& stage, int first, int last)
{
    const Schedule schedule{stage, PlayInterval};
    Xml xml("plays");
    for (int n = first; n <= last; ++n) {
        xml.open("play").field("id", n).field("timestamp", schedule.timeOf(n));
        xml.field("title", inTurn(Remarks, n).title).field("comment", inTurn(Remarks, n).text).close();
    }
    return xml.finish();
}

// Leaves the element open, so the caller can add fields of its own and must then close it.
Xml& openMedia(Xml& xml, const char* element, const Schedule& schedule, int number, const QString& baseUrl)
{
    return xml.open(element, {{"id", decimal(number)}, {"timestamp", decimal(schedule.timeOf(number))}})
        .field("caption", inTurn(Remarks, number).title)
        .field("thumbnail", baseUrl + QString("/images/photos/%1_thumbnail.png").arg(number));
}

} // namespace

QByteArray plays(const Stage& stage, double now)
{
    return playRange(stage, 1, Schedule{stage, PlayInterval}.countAt(now));
}

std::optional<QByteArray> numberedPlay(const Stage& stage, int number, double now)
{
    // A play that is not due yet is refused just like a number out of range. The lower bound also
    // keeps inTurn within its precondition.
    if (number < 1 || number > Schedule{stage, PlayInterval}.countAt(now))
        return std::nullopt;
    return playRange(stage, number, number);
}

QByteArray photos(const Stage& stage, double now, const QString& baseUrl)
{
    const Schedule schedule{stage, 20 * Minute};
    Xml xml("photos");
    for (int n = 1; n <= schedule.countAt(now); ++n) {
        openMedia(xml, "photo", schedule, n, baseUrl);
        for (const char* size : {"medium", "original"})
            xml.field(size, baseUrl + QString("/images/photos/%1_%2.png").arg(n).arg(size));
        xml.close();
    }
    return xml.finish();
}

QByteArray videos(const Stage& stage, double now, const QString& baseUrl)
{
    const Schedule schedule{stage, Hour};
    Xml xml("videos");
    // The app plays no video, so the clips need not exist.
    for (int n = 1; n <= schedule.countAt(now); ++n)
        openMedia(xml, "video", schedule, n, baseUrl)
            .field("source_flv", QString("https://example.org/videos/%1.flv").arg(n))
            .close();
    return xml.finish();
}

QByteArray tweets(const Race& race, double now, const QString& baseUrl)
{
    // Five authors and eight messages share no factor, so a pairing returns only after 40 tweets,
    // or eight hours: tweet 9 has the first message again, but from the fourth author.
    const Schedule schedule{race.today(), 12 * Minute};
    Xml xml("statuses");
    // Oldest first, because the app puts each one on top of those before it.
    for (int n = 1; n <= schedule.countAt(now); ++n) {
        const auto& [name, handle] = inTurn(Authors, n);
        xml.open("status").field("timestamp", schedule.timeOf(n)).field("text", inTurn(Messages, n));
        xml.open("user").field("name", name).field("handle", handle);
        xml.field("profile_image_url", baseUrl + QString("/images/avatars/%1.png").arg(handle))
            .close()
            .close();
    }
    return xml.finish();
}

} // namespace fq::demo::feeds
