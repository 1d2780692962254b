/*
 * Drives a `TileMap`, or a `TileLoader` alone, against the fixture's server, and judges it by the
 * pixels drawn, the requests received and where a place lands on the screen. A test arranges the
 * answers first, then moves the map or the clock and waits for the result. Reading the requests
 * through `requested` also clears them, so the order of these calls matters. Tests of the loader
 * alone drop the map, so that its requests do not mix with theirs.
 */
#include "components/TileMap.h"
#include "components/WebMercator.h"
#include "support/CategoryLog.h"
#include "support/Fixture.h"
#include "support/screen/MapSupport.h"

#include <QBuffer>

namespace fq::test {
namespace {

using testing::IsEmpty;
using testing::UnorderedElementsAre;

const QPoint Middle(100, 100);
const QColor Background = Qt::black;

// Two halves that meet at column 128 let a test tell which part of a tile is on the screen.
QByteArray png(const QColor& left, const QColor& right)
{
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x)
            image.setPixelColor(x, y, x < 128 ? left : right);
    }
    QBuffer buffer;
    image.save(&buffer, "PNG");
    return buffer.data();
}

/// A map smaller than a tile, which starts in the middle of the tile 10/300/400.
class TileMapTest : public Fixture<ScreenWorld> {
protected:
    TileMapTest() { makeMap(); }

    void makeMap()
    {
        // Destroys the previous map, if there is one, before the new one is made.
        map.emplace();
        map->setParentItem(window().contentItem());
        map->setSize({200, 200});
        map->setDraggable(true);
        // Centred on a tile of 256 pixels, the 200 pixels of the map stay 28 clear of its edges,
        // so one tile fills the view.
        lookAt(10, 300.5, 400.5);
    }

    void lookAt(int level, double column, double row)
    {
        map->setLevel(level);
        // Dividing by the number of tiles along a side, 2 to the power of the level, gives the
        // position as a fraction of the world.
        map->setCenter(WebMercator::unproject(QPointF(column, row) / std::exp2(level)));
    }

    void serve(const QString& path, const QColor& color)
    {
        server.answer(path, png(color, color), "image/png");
    }
    QColor colorAt(QPoint pixel) { return nextFrame(window()).pixelColor(pixel); }
    bool turns(const QColor& color, QPoint pixel = Middle)
    {
        return waitUntil([&] { return colorAt(pixel) == color; });
    }

    /// Throws the map to the left with the mouse.
    void flick()
    {
        QTest::mousePress(&window(), Qt::LeftButton, {}, {150, 120});
        // Five moves of 20 pixels, 10 ms apart. The release follows without a pause, so the map is
        // still moving when it is let go.
        for (int x = 130; x >= 50; x -= 20)
            QTest::mouseMove(&window(), {x, 120}, 10);
        QTest::mouseRelease(&window(), Qt::LeftButton, {}, {50, 120}, 10);
    }

    /// Since the last call.
    QStringList requested()
    {
        QStringList paths;
        for (const auto& request : server.requests())
            paths.append(request.query.isEmpty() ? request.path : request.path + u'?' + request.query);
        server.clearRequests();
        return paths;
    }

    std::optional<TileMap> map;
};

TEST_F(TileMapTest, AsksOnceForEachTileInViewAndForNoOther)
{
    serve("/tiles/street/*", Qt::red);
    serve("/tiles/street/10/301/400.png", Qt::green);
    ASSERT_TRUE(turns(Qt::red));
    EXPECT_EQ(server.requests().at(0).userAgent, "Fernaquil/" + Settings::version());
    EXPECT_THAT(requested(), UnorderedElementsAre("/tiles/street/10/300/400.png"));

    // Column 301 begins at the centre, so pixel 99 is the last of the red tile and pixel 100 the
    // first of the green one. Pixel 200 lies just outside the map.
    lookAt(10, 301, 400.5);
    ASSERT_TRUE(turns(Qt::green, Middle));
    EXPECT_EQ(colorAt(Middle - QPoint(1, 0)), Qt::red);
    EXPECT_EQ(colorAt({200, 100}), Background);
    EXPECT_THAT(requested(), UnorderedElementsAre("/tiles/street/10/301/400.png"));

    // Going to each tile in turn asks for neither again, so both were kept.
    lookAt(10, 301.5, 400.5);
    EXPECT_EQ(colorAt(Middle), Qt::green);
    lookAt(10, 300.5, 400.5);
    EXPECT_EQ(colorAt(Middle), Qt::red);
    EXPECT_THAT(requested(), IsEmpty());
}

TEST_F(TileMapTest, AFreshTileComesFromTheDiskInTheNextRun)
{
    ASSERT_TRUE(waitUntil([&] { return colorAt(Middle) != Background; }));
    const QColor color = colorAt(Middle);
    // Clears the list, so that what is read at the end belongs to the second map alone.
    requested();
    makeMap();
    EXPECT_TRUE(turns(color));
    EXPECT_THAT(requested(), IsEmpty());
}

TEST_F(TileMapTest, ACoarserTileStandsInAndARequestEndsWhenItsTileLeavesTheView)
{
    server.answer("/tiles/street/10/300/400.png", png(Qt::red, Qt::blue), "image/png");
    server.stall("/tiles/street/12/*");
    serve("/tiles/street/11/*", Qt::green);
    ASSERT_TRUE(turns(Qt::red, {10, 100}));

    // More than there are connections, so the last tile comes only if the others were given up.
    for (int i = 0; i < 8; ++i) {
        // Level 12 cuts the tile 10/300/400 into four columns, from 1200 to 1203. The first two
        // lie in its red half and the others in its blue half, which is what stands in while the
        // finer tile stalls.
        lookAt(12, 1200.5 + i % 4, 1600.5 + (i < 4 ? 0 : 1));
        EXPECT_EQ(colorAt(Middle), i % 4 < 2 ? Qt::red : Qt::blue);
        // One request for the coarse tile, and one for each finer tile looked at so far.
        ASSERT_TRUE(waitUntil([&] { return std::ssize(server.requests()) == i + 2; }));
    }
    lookAt(11, 600.5, 800.5);
    EXPECT_TRUE(turns(Qt::green));
}

TEST_F(TileMapTest, ScalesUpTheProvidersDeepestLevel)
{
    settings.hybridTiles.maxLevel = 10;
    server.answer("/tiles/hybrid/10/300/400.png", png(Qt::red, Qt::blue), "image/png");
    map->setMapType(TileMap::Hybrid);
    map->setLevel(13);
    // The halves meet at the map's centre, so ten pixels to either side show that the coarse tile
    // was enlarged in the right place.
    ASSERT_TRUE(turns(Qt::red, {90, 100}));
    EXPECT_EQ(colorAt({110, 100}), Qt::blue);
    EXPECT_THAT(requested(), UnorderedElementsAre("/tiles/hybrid/10/300/400.png"));
}

TEST_F(TileMapTest, LoadsNothingWhileHiddenOrWithoutTheKeyThatItsProviderNeeds)
{
    serve("/tiles/street/*", Qt::red);
    settings.streetTiles.urlTemplate += "?key={key}";
    // Two attempts that must ask for nothing: first visible without a key, then hidden with one.
    // Each draws a frame, as that is when a request would be made.
    map->setKey({});
    screenshot();
    map->setVisible(false);
    map->setKey("a%2Fb");
    lookAt(10, 7.5, 7.5);
    screenshot();
    EXPECT_EQ(clock.runningTimers(), 0);

    lookAt(10, 8.5, 8.5);
    map->setVisible(true);
    ASSERT_TRUE(turns(Qt::red));
    // The list covers the whole test, so the tile at 7/7 was never asked for. The key arrives as
    // it was given, neither decoded nor escaped a second time.
    EXPECT_THAT(requested(), UnorderedElementsAre("/tiles/street/10/8/8.png?key=a%2Fb"));
}

// The tile fails in three ways: by an error status, by a page that claims to be a PNG, and by an
// answer that never ends. Each failure doubles the delay before the next attempt, and success
// leaves no timer behind.
TEST_F(TileMapTest, TriesAFailedTileAgainEverLaterUntilItComes)
{
    const QString path = "/tiles/street/10/300/400.png";
    TileLoader loader;
    loader.setUrlTemplate(settings.streetTiles.urlTemplate);
    map.reset();
    int changes = 0;
    QObject::connect(&loader, &TileLoader::changed, [&] { ++changes; });
    // Resets the count as it reads it, so each wait needs a change of its own.
    const auto changed = [&] { return waitUntil([&] { return std::exchange(changes, 0) > 0; }); };
    const auto retriesAfter = [&](int delay) {
        const int before = server.requestCount(path);
        // Stops one millisecond early to see that the retry is due exactly then, and not before.
        clock.advance(delay - 1);
        EXPECT_EQ(clock.nextDue(), clock.uptime() + 1);
        clock.advance(1);
        return waitUntil([&] { return server.requestCount(path) == before + 1; });
    };

    server.fail(path, 503);
    loader.want({{10, 300, 400}});
    ASSERT_TRUE(changed());
    EXPECT_TRUE(loader.hasFailed({10, 300, 400}));

    server.answer(path, "<html>Sign in to use this network</html>", "image/png");
    ASSERT_TRUE(retriesAfter(TileLoader::FirstRetryDelay) && changed());

    server.stall(path);
    ASSERT_TRUE(retriesAfter(2 * TileLoader::FirstRetryDelay));
    // Nothing arrives from a stalled answer, so only the time limit can end it.
    clock.advance(TileLoader::TimeLimit);
    ASSERT_TRUE(changed());
    EXPECT_TRUE(loader.image({10, 300, 400}).isNull());

    serve(path, Qt::red);
    ASSERT_TRUE(retriesAfter(4 * TileLoader::FirstRetryDelay) && changed());
    EXPECT_EQ(loader.image({10, 300, 400}).pixelColor(0, 0), Qt::red);
    EXPECT_FALSE(loader.hasFailed({10, 300, 400}));
    EXPECT_EQ(clock.runningTimers(), 0);
}

TEST_F(TileMapTest, TakesATileOf4MegabytesAndNoMore)
{
    constexpr qsizetype Limit = 4'000'000;
    map.reset();
    TileLoader loader;
    loader.setUrlTemplate(settings.streetTiles.urlTemplate);
    const auto serveWithin = [&](const TileId& id, qsizetype size) {
        // Bytes after its end do not stop a picture from decoding.
        const QByteArray picture = png(Qt::red, Qt::red);
        server.answer(QString("/tiles/street/%1/%2/%3.png").arg(id.level).arg(id.column).arg(id.row),
                      picture + QByteArray(size - picture.size(), ' '), "image/png");
    };
    const TileId whole{10, 5, 5};
    const TileId tooLarge{10, 6, 5};
    serveWithin(whole, Limit);
    serveWithin(tooLarge, Limit + 1);

    loader.want({whole, tooLarge});

    // Waits for either outcome, so that a wrong one fails the checks below instead of running into
    // a timeout.
    for (const TileId& id : {whole, tooLarge})
        ASSERT_TRUE(waitUntil([&] { return !loader.image(id).isNull() || loader.hasFailed(id); }))
            << id.column;
    EXPECT_EQ(loader.image(whole).pixelColor(0, 0), Qt::red);
    EXPECT_TRUE(loader.hasFailed(tooLarge));
    EXPECT_TRUE(loader.image(tooLarge).isNull());
}

TEST_F(TileMapTest, TilesOnTheirWayShareABudgetOfTheirOwn)
{
    map.reset();
    TileLoader loader;
    loader.setUrlTemplate(settings.streetTiles.urlTemplate);
    // Each answer stays within a tile's 4 MB, and six of them pass the 16 MB that tiles on their way may hold
    // together. So whichever order they are read in, exactly one stops, and the other five keep theirs.
    constexpr qint64 Part = 3'000'000;
    // Chunked answers do not announce their length, so the loader can only count the bytes as they
    // come in.
    server.flood("/tiles/street/10/*", demo::RaceServer::Framing::Chunked, Part);
    const CategoryLog log("fernaquil.network");
    const std::vector<TileId> ids{{10, 0, 0}, {10, 1, 0}, {10, 2, 0}, {10, 3, 0}, {10, 4, 0}, {10, 5, 0}};
    const auto failures = [&] {
        return std::ranges::count_if(ids, [&](auto& id) { return loader.hasFailed(id); });
    };

    loader.want(ids);

    // Five whole parts can only be held once one tile has stopped and no other can.
    ASSERT_TRUE(waitUntil([&] { return failures() == 1 && loader.bytesInFlight() == 5 * Part; }));
    EXPECT_EQ(log.count("over the budget"), 1) << log.lines().join('\n').toStdString();

    // The server hangs up on the rest. Only the first failure of a run warns.
    server.restoreAll();
    ASSERT_TRUE(waitUntil([&] { return failures() == std::ssize(ids); }));
    // Tiles that fail have to give their share of the budget back.
    EXPECT_EQ(loader.bytesInFlight(), 0);
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
}

TEST_F(TileMapTest, FollowsADragAndGlidesOnAfterAFlickUntilItIsTouched)
{
    const GpsPoint place = map->pixelToPosition({50, 60});
    drag({50, 60}, {150, 120});
    // Time enough for a glide to show. The place stays where the drag left it.
    advance(2000);
    EXPECT_THAT(map->positionToPixel(place), IsWithin(0.001, QPointF(150, 120)));

    flick();
    advance(100);
    const double early = map->positionToPixel(place).x();
    advance(100);
    const QPointF late = map->positionToPixel(place);
    // The flick lets go with the place at x = 50. It moves on by more than 20 pixels in the second
    // 100 ms, but by less than in the first, so the glide is slowing down.
    EXPECT_LT(late.x(), early - 20);
    EXPECT_LT(early - late.x(), 50 - early);

    QTest::mousePress(&window(), Qt::LeftButton, {}, Middle);
    advance(2000);
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, Middle);
    // The press held the place at `late`. Its y is still 120, as the flick was level.
    EXPECT_THAT(map->positionToPixel(place), IsWithin(0.001, QPointF(late.x(), 120)));
}

TEST_F(TileMapTest, EndsAGlideOrAZoomAtOnceWhenHidden)
{
    const GpsPoint place = map->pixelToPosition(Middle);
    const QSignalSpy ended(&*map, &TileMap::moveEnded);
    const struct {
        const char* what;
        std::function<void()> start;
    } moves[] = {
        {"a glide", [&] { flick(); }},
        {"a zoom", [&] { QTest::mouseDClick(&window(), Qt::LeftButton, {}, Middle); }},
    };
    for (const auto& move : moves) {
        // The round before left the map hidden.
        map->setVisible(true);
        move.start();
        advance(50);
        const qsizetype endedBefore = ended.size();
        map->setVisible(false);
        const QPointF where = map->positionToPixel(place);
        // Hiding in the middle of a zoom must not leave the map between two levels.
        EXPECT_EQ(map->exactLevel(), std::round(map->exactLevel())) << move.what;
        advance(1000);
        EXPECT_EQ(map->positionToPixel(place), where) << move.what;
        // Exactly one signal, whether at once or during the second that follows.
        EXPECT_EQ(ended.size(), endedBefore + 1) << move.what;
    }
    // The zoom was cut short after 50 ms, yet it arrived at its target, one above the starting
    // level of 10.
    EXPECT_EQ(map->exactLevel(), 11);
}

TEST_F(TileMapTest, AFingerThatBarelyMovesTapsAndOneThatGoesFurtherDrags)
{
    const QSignalSpy taps(&*map, &TileMap::tapped);
    const GpsPoint place = map->pixelToPosition(Middle);
    QPointF whenLifted;
    for (const QPoint way : {QPoint(3, 2), QPoint(30, 20)}) {
        QTest::touchEvent(&window(), Pinch::screen()).press(0, Middle);
        QTest::touchEvent(&window(), Pinch::screen()).move(0, Middle + way);
        QTest::touchEvent(&window(), Pinch::screen()).release(0, Middle + way);
        // Read before any time passes, so that no glide can add to it.
        whenLifted = map->positionToPixel(place);
        advance(500);
        // Holds in both rounds: the short move adds the one tap and the long move adds none.
        EXPECT_EQ(taps.size(), 1);
    }
    // The long move alone accounts for 130 and 120. Had the short one moved the map too, it would
    // be 133 and 122.
    EXPECT_THAT(whenLifted, IsWithin(0.001, QPointF(130, 120)));
}

TEST_F(TileMapTest, ZoomsAboutTheFingersOrThePointerAndComesToRestOnAWholeLevel)
{
    const QPoint at(80, 150);
    const GpsPoint place = map->pixelToPosition(at);
    const auto restsAt = [&](int level) {
        advance(500);
        EXPECT_EQ(map->exactLevel(), level);
        EXPECT_THAT(map->positionToPixel(place), IsWithin(0.001, QPointF(at)));
    };
    const auto turnWheel = [&](int angle) {
        QWheelEvent event(at, window().mapToGlobal(at), {}, {0, angle}, {}, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window(), &event);
    };

    // The fingers start 40 apart, so one is 20 to the right of the middle. At 100 apart it is 50
    // to the right, and the place under it has to follow.
    const GpsPoint underFinger = map->pixelToPosition(at + QPoint(20, 0));
    Pinch pinch(window(), at, 40);
    pinch.spreadTo(100);
    EXPECT_THAT(map->positionToPixel(underFinger), IsWithin(0.001, QPointF(at + QPoint(50, 0))));
    pinch.release();
    // Spreading from 40 to 100 adds 1.32 levels to 10, and the map goes on to 12 instead of back
    // to 11. Below, 94 of 100 takes off only 0.09 and springs back to 12, while 80 of 100 takes
    // off 0.32 and goes on to 11.
    restsAt(12);
    Pinch(window(), at, 100).spreadTo(94).release();
    restsAt(12);
    Pinch(window(), at, 100).spreadTo(80).release();
    restsAt(11);

    QTest::mouseDClick(&window(), Qt::LeftButton, {}, at);
    restsAt(12);
    // A notch of the wheel is 120, so four halves make two levels, from 12 down to 10.
    for (int i = 0; i < 4; ++i)
        turnWheel(-60);
    restsAt(10);
    // Thirty notches would lead to 40, but the map stops at 19.
    turnWheel(120 * 30);
    restsAt(19);
}

} // namespace
} // namespace fq::test
