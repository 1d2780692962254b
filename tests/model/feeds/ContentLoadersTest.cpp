/*
 * Drives the feeds of a race against served documents and a clock that the tests move, and checks
 * what is asked for, when, and what ends up in the lists. Commentary has a main document and a
 * chain of numbered pieces: the newest play listed decides which piece is asked for next, and a
 * piece with a new play leads on to the following one. The main document of today's stage is read
 * again every 15 minutes and can set a halted chain going.
 */
#include "model/RaceFixture.h"

#include <QRegularExpression>

#include <set>

namespace fq::test {
namespace {

using ContentLoadersTest = RaceFixture;

// Adds two plays to the numbered ones, one without an id and one with an unreadable id, which the
// reader has to pass over.
QString playsXml(int first, int last)
{
    QString xml;
    for (int id = first; id <= last; ++id)
        xml += tag("play",
                   tag("id", id) + tag("timestamp", id * 1000) + tag("title", "Go") + tag("comment", "Off"));
    return tag("plays", xml + tag("play") + tag("play", tag("id", "x")));
}

/// The number of the piece of commentary that a URL asks for, or 0 when it asks for none.
int pieceNumber(const QString& url)
{
    static const QRegularExpression numbered(R"(plays_(\d+)\.xml)");
    const auto match = numbered.match(url);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString piece(int number)
{
    return QString("plays/stage1plays_%1.xml").arg(number, 4, 10, QChar('0'));
}

TEST_F(ContentLoadersTest, FollowsTheNumberedPlaysUntilOneBringsNothing)
{
    // The main document ends at play 2, so piece 3 is next; it brings play 3, so piece 4 is
    // awaited.
    serve("plays/stage1plays.xml", playsXml(1, 2));
    serve("plays/stage1plays_0003.xml", playsXml(3, 3));
    loadRace();
    const auto plays = stage()->plays();
    EXPECT_THAT(each(*plays, &Play::play_id), ElementsAre(3, 2, 1));
    const Play& play = *plays->at(0);
    EXPECT_EQ(std::tuple(play.date.toMSecsSinceEpoch(), play.title, play.comment),
              std::tuple(3000, "Go", "Off"));

    // An interval after the last piece came; then 18 seconds, and a fifth longer each time, up to two
    // minutes.
    EXPECT_THAT(fetchTimes("plays/stage1plays_0004.xml", 70), ElementsAre(15, 33, 55));
    // The waits 18, 21.6, 25.9 and so on reach the limit after eleven steps, about 594 seconds
    // from the start. At 870 seconds the gaps are therefore a full 120, and 240 seconds hold two
    // requests.
    advance(800 * Second);
    const auto late = fetchTimes("plays/stage1plays_0004.xml", 240);
    ASSERT_EQ(late.size(), 2);
    EXPECT_EQ(late[1] - late[0], 120);
    EXPECT_EQ(fetches("plays/stage1plays.xml"), 2);

    // Piece 4 now arrives but holds only known plays, which ends the chain: neither it nor piece 5
    // is asked for afterwards.
    serve("plays/stage1plays_0004.xml", playsXml(1, 3));
    advance(2 * Minute);
    EXPECT_THAT(fetchTimes("plays/stage1plays_0004.xml", 240), IsEmpty());
    EXPECT_EQ(fetches("plays/stage1plays_0005.xml"), 0);

    // By now 1470 seconds have passed, so the main document's third reading, at 1800, comes 330
    // seconds on. Its play 4 revives the chain at piece 5.
    serve("plays/stage1plays.xml", playsXml(1, 4));
    EXPECT_THAT(fetchTimes("plays/stage1plays.xml", 331), ElementsAre(330));
    EXPECT_EQ(fetches("plays/stage1plays_0005.xml"), 1);
}

TEST_F(ContentLoadersTest, TheChainGoesOnFromTheNewestPlayThatTheMainDocumentBrings)
{
    // A play is written every 10 s, faster than the chain asks, so each reading of the main document
    // brings plays that the chain has not reached yet.
    const qint64 start = clock.uptime();
    const auto written = [&] { return static_cast<int>(10 + (clock.uptime() - start) / (10 * Second)); };
    int listed = 0;
    std::vector<int> pieces;
    std::vector<int> behind; ///< Pieces asked for that the main document had already listed.
    http.fallback = [&](const QString& url) -> std::optional<QByteArray> {
        if (url.endsWith("stage1plays.xml")) {
            listed = written();
            return playsXml(1, listed).toUtf8();
        }
        const int index = pieceNumber(url);
        if (index == 0)
            return std::nullopt;
        if (index <= listed)
            behind.push_back(index);
        if (index > written())
            return std::nullopt;
        pieces.push_back(index);
        return playsXml(index, index).toUtf8();
    };
    loadRace();
    // Stops a second short of the second reading. By then 59 intervals of 15 seconds have brought
    // pieces 11 to 69, while about 99 plays are written.
    advance(15 * Minute - Second);
    EXPECT_EQ(std::ssize(pieces), 15 * 60 / 15 - 1);

    // Read again, the main document moves the chain on to its newest play, which the chain then follows.
    pieces.clear();
    // At its next reading the main document lists about 100 plays, so the chain must jump from 69
    // to about 101. The bound below allows 18 seconds a piece, the wait after one that was not
    // there yet.
    advance(25 * Minute);
    EXPECT_GE(std::ssize(pieces), 25 * 60 / 18);
    EXPECT_THAT(behind, IsEmpty());
    EXPECT_EQ(fetches("plays/stage1plays.xml"), 3);
}

TEST_F(ContentLoadersTest, AMainDocumentThatListsFewerPlaysThanTheChainReachedMovesItNeitherBackNorOn)
{
    // Whether piece 21 is still awaited when the main document comes again, or came with nothing new.
    for (const bool awaited : {true, false}) {
        SCOPED_TRACE(awaited ? "awaited" : "ended");
        serve("plays/stage1plays.xml", playsXml(1, 10));
        for (int index = 11; index <= 20; ++index)
            serve(piece(index), playsXml(index, index));
        if (awaited)
            http.remove(url(piece(21)));
        else
            serve(piece(21), playsXml(20, 20));
        loadRace();
        advance(14 * Minute);
        ASSERT_EQ(stage()->plays()->size(), 20);

        // A note of the organisers' beside the numbered plays.
        serve("plays/stage1plays.xml",
              playsXml(1, 10).replace("</plays>", tag("play", tag("id", 900)) + "</plays>"));
        http.requests.clear();
        advance(3 * Minute);
        std::set<int> asked;
        for (const QString& request : std::as_const(http.requests)) {
            if (const int number = pieceNumber(request); number != 0)
                asked.insert(number);
        }
        // Play 900 must not send the chain to piece 901, nor the list ending at 10 send it back to
        // 11. A piece still awaited stays the next one; where piece 21 was read and ended the
        // chain, the new play makes it try 22.
        EXPECT_THAT(asked, ElementsAre(awaited ? 21 : 22));
    }
}

TEST_F(ContentLoadersTest, CommentaryWithoutEndIsAskedForAtItsPaceAndHeldWithinBounds)
{
    // Every numbered piece exists, each with a new play of a long comment.
    int pieces = 0;
    http.fallback = [&](const QString& url) -> std::optional<QByteArray> {
        const int number = pieceNumber(url);
        if (number == 0)
            return std::nullopt;
        ++pieces;
        return tag("plays", tag("play", tag("id", number) + tag("comment", QString(9000, u'c')))).toUtf8();
    };
    serve("plays/stage1plays.xml", playsXml(1, 2));
    loadRace();
    const auto plays = stage()->plays();
    advance(30 * Minute);

    // One piece every 15 seconds gives at most 121 in half an hour; the lower bound of 112 allows
    // 16 seconds each.
    EXPECT_LE(pieces, 30 * 60 / 15 + 1);
    EXPECT_GE(pieces, 30 * 60 / 16);
    qsizetype text = 0;
    for (const auto& play : *plays)
        text += play->title.size() + play->comment.size();
    EXPECT_LE(text, Stagey::MaxPlayText);
    ASSERT_LT(plays->size(), pieces);
    // The newest stay, on top; the main document, read again, does not bring back those let go.
    EXPECT_EQ(plays->at(0)->play_id, pieces + 2);
    // Plays 1 and 2 come from the main document, so the newest id is pieces + 2, and those kept
    // must be an unbroken run: with 120 pieces and 50 plays left, 122 down to 73.
    EXPECT_EQ(plays->at(plays->size() - 1)->play_id, pieces + 3 - plays->size());
    EXPECT_GE(fetches("plays/stage1plays.xml"), 2);
}

TEST_F(ContentLoadersTest, PlaysOfAnotherDayAreFetchedUntilTheyComeAndAnewForEachUse)
{
    const QString file = "plays/stage2plays.xml";
    loadRace(stageXml(1) + stageXml(2));
    const auto plays = stage(1)->acquirePlays();
    EXPECT_THAT(fetchTimes(file, 30), ElementsAre(15, 30));
    serve(file, playsXml(1, 2));
    // Once it has come it is not read again, though the 1000 seconds outlast the 15 minutes
    // between readings of today's main document.
    EXPECT_THAT(fetchTimes(file, 1000), ElementsAre(15));
    // Another day's plays stand in the order of the document, unlike today's, which have the
    // newest first.
    EXPECT_THAT(each(*plays, &Play::play_id), ElementsAre(1, 2));

    stage(1)->releasePlays();
    EXPECT_THAT(fetchTimes("plays/stage2plays_0003.xml", 240), IsEmpty());
    stage(1)->acquirePlays();
    EXPECT_THAT(fetchTimes("plays/stage2plays_0003.xml", 18), ElementsAre(1, 18));
}

TEST_F(ContentLoadersTest, EachFeedPollsAtItsOwnPaceFromItsFirstReadToItsUnload)
{
    const struct {
        const char *file, *setting;
        std::function<void()> read, unload;
    } feeds[] = {
        {"plays/stage2plays.xml", "PLAYS", [] { stage(1)->plays(); }, [] { stage(1)->unloadPlays(); }},
        {"photos/stage2photos.xml", "PHOTOS", [] { stage(1)->acquirePhotos(); },
         [] { stage(1)->releasePhotos(); }},
        {"videos/stage2videos.xml", "VIDEOS", [] { stage(1)->acquireVideos(); },
         [] { stage(1)->releaseVideos(); }},
        {"results/stage2results.xml", "RESULTS", [] { stage(1)->results(); },
         [] { stage(1)->unloadResults(); }},
        {"results/standings.xml", "STANDINGS", [] { race()->standings(); },
         [] { race()->unloadStandings(); }},
        {"tweets/tweets.xml", "TWITTER", [] { race()->acquireTweets(); }, [] { race()->releaseTweets(); }},
    };
    for (const auto& [file, setting, read, unload] : feeds) {
        SCOPED_TRACE(file);
        serve(file, "<empty/>");
        loadRace(stageXml(1) + stageXml(2), tag(QString(setting) + "_DELAY", 31) + tag("PLAYS_INDEX_URL"));
        EXPECT_EQ(fetches(file), 0);
        read();
        EXPECT_EQ(fetches(file), 1);
        EXPECT_THAT(fetchTimes(file, 65), ElementsAre(31, 62));
        unload();
        EXPECT_THAT(fetchTimes(file, 65), IsEmpty());

        load(tag(QString(setting) + "_URL"));
        // Counted after the load, so that only a timer started by reading the feed would make a
        // difference.
        const auto timers = clock.runningTimers();
        read();
        settle();
        EXPECT_EQ(clock.runningTimers(), timers) << "a feed without a URL is off";
    }
}

TEST_F(ContentLoadersTest, AddsOnlyNewPhotosAndVideos)
{
    const QString texts = tag("caption", "c") + tag("original", "o") + tag("medium", "m")
                          + tag("thumbnail", "t") + tag("source_flv", "s");
    // Photos without a readable id are passed over, and 5.5 becomes 5. Each text has its own
    // letter, so two fields swapped would show in the joined strings below.
    serve("photos/stage1photos.xml",
          "<photos><photo/><photo id='x'/><photo id='5.5' timestamp='9'>" + texts + "</photo></photos>");
    serve("videos/stage1videos.xml",
          "<videos><video/><video id='6' timestamp='8'>" + texts + "</video></videos>");
    loadRace();
    const auto photos = stage()->photos();
    const auto videos = stage()->videos();
    // Lets the first loads finish before the watch starts, so their events are not logged.
    settle();

    events.watch(*stage(), Stagey::PhotosLoaded, Stagey::VideosLoaded);
    serve("photos/stage1photos.xml",
          "<photos><photo id='4'/><photo id='5'><caption>New</caption></photo></photos>");
    // Photo 4 is added after the known 5, whose caption stays as first read. The video document is
    // unchanged, so no event comes for it.
    advance(5 * Minute);
    EXPECT_THAT(events.take(), ElementsAre("Stage_PhotosLoaaded"));
    ASSERT_THAT(each(*photos, &Photo::photo_id), ElementsAre(5, 4));
    ASSERT_THAT(each(*videos, &Video::video_id), ElementsAre(6));
    const Photo& photo = *photos->at(0);
    const Video& video = *videos->at(0);
    EXPECT_EQ(photo.caption + photo.original + photo.medium + photo.thumbnail, "comt");
    EXPECT_EQ(video.caption + video.source + video.thumbnail, "cst");
    EXPECT_EQ(photo.date.toMSecsSinceEpoch(), 9);
}

TEST_F(ContentLoadersTest, PutsNewTweetsOnTop)
{
    const auto status = [](const char* timestamp, const QString& more = {}) {
        return tag("status", tag("timestamp", timestamp) + more);
    };
    const QString user = tag("user", tag("name", "n") + tag("handle", "h") + tag("profile_image_url", "p"));
    // Status 0 and the unreadable one are dropped, and the empty second user does not wipe out the
    // first.
    serve("tweets/tweets.xml", tag("statuses", status("1", tag("text", "t") + user + tag("user"))
                                                   + status("0") + status("x") + status("2")));
    loadRace();
    events.watch(*race(), Tour::TweetsRequested, Tour::TweetsLoaded, Tour::TweetsUnloaded);
    const auto tweets = race()->acquireTweets();
    race()->acquireTweets();
    advance(5 * Minute);
    serve("tweets/tweets.xml", tag("statuses", status("4") + status("2") + status("3")));
    // The tweets were acquired twice, so this release leaves one user and polling goes on; the
    // last release below empties the list.
    race()->releaseTweets();
    advance(5 * Minute);
    // Each new tweet goes on top in document order: 4 lands above 2 and 1, the known 2 is skipped,
    // then 3 lands above 4.
    ASSERT_THAT(each(*tweets, &Tweet::timestamp), ElementsAre(3, 4, 2, 1));
    const Tweet& first = *tweets->at(3);
    EXPECT_EQ(first.text + first.name + first.handle + first.profileImageURL, "tnhp");

    race()->releaseTweets();
    EXPECT_TRUE(tweets->isEmpty());
    EXPECT_THAT(events.take(),
                ElementsAre("TweetsRequested", "TweetsLoaded", "TweetsLoaded", "TweetsUnloaded"));
}

} // namespace
} // namespace fq::test
