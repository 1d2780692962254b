/*
 * Checks when adverts come and go in the app, how often they are reported to the server, and where
 * they sit on the screen. A test puts the picture's address and the waits into the served
 * parameters, opens a race and moves the clock; showPicture asks for an advert directly instead.
 * changesWithin turns the passing seconds into a list of comings and goings, and the requests to
 * Impression count the adverts shown.
 */
#include "skins/AdvertTabbedViewNavigatorSkin.h"
#include "support/Fixture.h"
#include "support/screen/AppWorld.h"
#include "support/screen/WebPages.h"

#include <QBuffer>

namespace fq::test {
namespace {

constexpr qint64 Second = 1000;
constexpr auto Banner = "/advert/banner.png";
constexpr auto Impression = "/advert/impression";

class AdvertsTest : public Fixture<AppWorld> {
protected:
    /// The waits are named by the end of their keys.
    void serveAdvert(const QString& picture, demo::KeyValues waits = {})
    {
        for (auto& wait : waits)
            wait.first.prepend("mobile_image_advert_wait_");
        waits.emplace_back("mobile_image_advert_info",
                           QString("imageURL|%1%2||reportURL|%1%3").arg(server.url(), picture, Impression));
        serveParameters(*this, waits);
    }
    void servePicture(const QString& path, int width, int height)
    {
        // One bit a pixel keeps even the 9000 by 9000 picture small in memory.
        QImage image(width, height, QImage::Format_Mono);
        image.fill(0);
        QBuffer file;
        image.save(&file, "png");
        server.answer(path, file.data(), "image/png");
    }
    void showPicture(const QString& path)
    {
        app().showAdvertisementWithImageURL(server.url() + path, {}, server.url() + Impression);
        settle();
    }
    /// The seconds from now at which an advert comes or goes.
    std::vector<int> changesWithin(int seconds)
    {
        std::vector<int> changes;
        for (int second = 1; second <= seconds; ++second) {
            // The items themselves are compared, so an advert swapped for another within one
            // second is a single change.
            const QQuickItem* before = skin().advertisement();
            advance(Second);
            if (skin().advertisement() != before)
                changes.push_back(second);
        }
        return changes;
    }
    AdvertTabbedViewNavigatorSkin& skin() { return app().tabbedNavigator->skin(); }
    QRectF advertRect()
    {
        return skin().advertisement()->mapRectToScene(skin().advertisement()->boundingRect());
    }
};

TEST_F(AdvertsTest, ComesWhenDueIsReportedOnceAndLeadsToTheAdvertisersPage)
{
    openRace(RunRace);
    advance(15 * Second - 1);
    EXPECT_FALSE(shows("Advert"));
    advance(1);
    ASSERT_TRUE(shows("Advert"));
    advance(19 * Second);

    tap("Advert");
    EXPECT_FALSE(shows("Advert"));
    EXPECT_TRUE(loadsPage(*this, "Pikawool Socks"));
    EXPECT_EQ(app().currentAboutView()->title(), "");
    advance(180 * Second);
    EXPECT_EQ(server.requestCount(Impression), 1) << "None comes while the page is open";

    tap("Close");
    advance(15 * Second);
    EXPECT_TRUE(shows("Advert"));
    EXPECT_EQ(server.requestCount(Impression), 2);
}

TEST_F(AdvertsTest, KeepsToTheWaits)
{
    struct Case {
        demo::KeyValues waits;
        int seconds;
        std::vector<int> changes;
    };
    // Comings and goings alternate. Each coming falls on a multiple of 15 s: an after_launch of 20
    // shows the advert at 30, and a to_hide of 5 removes it at 35. A for_repeat of 0 or of no
    // number brings no second one, and such a to_hide leaves the advert up.
    const std::vector<Case> cases{
        {{}, 770, {120, 135, 750, 765}},
        {{{"after_launch", "20"}, {"to_hide", "5"}, {"for_repeat", "25"}}, 85, {30, 35, 75, 80}},
        {{{"after_launch", ""}, {"for_repeat", "0"}}, 90, {15, 30}},
        {{{"after_launch", "soon"}, {"for_repeat", "often"}}, 90, {15, 30}},
        {{{"after_launch", "0"}, {"to_hide", "0"}, {"for_repeat", "1"}}, 60, {15}},
        {{{"after_launch", "0"}, {"to_hide", "later"}}, 60, {15}}};
    for (const auto& [waits, seconds, changes] : cases) {
        serveAdvert(Banner, waits);
        server.clearRequests();
        openRace(Triathlon);
        EXPECT_EQ(changesWithin(seconds), changes);
        // One report for each coming: four changes give 5 / 2 = 2, and a single change, an advert
        // that stays, gives 1.
        EXPECT_EQ(server.requestCount(Impression), (std::ssize(changes) + 1) / 2);
    }
}

TEST_F(AdvertsTest, ANewPictureNeedsNoWaitAndAWaitOutlastsItsParameter)
{
    serveAdvert(Banner, {{"after_launch", "0"}, {"for_repeat", "0"}, {"to_hide", "3"}});
    openRace(Triathlon);
    servePicture("/next.png", 100, 50);
    // A for_repeat of 0 brings no second showing of the same advert, so the third change below
    // comes from this new picture.
    serveAdvert("/next.png");
    tap("races");
    EXPECT_THAT(changesWithin(100), testing::ElementsAre(15, 18, testing::Ge(60), testing::Le(78)));
    EXPECT_EQ(server.requestCount(Impression), 2) << "They count behind the races list too";
}

TEST_F(AdvertsTest, APictureThatIsLateOrUnusableIsNotShownAndIsTriedAgain)
{
    serveAdvert("/ad.png", {{"after_launch", "0"}});
    server.answer("/ad.png", "<html>Not a picture</html>");
    openRace(Triathlon);
    advance(15 * Second);
    // The first try got a page and the second gets a picture too large to use; the count of 2
    // shows that the first did not end the tries.
    servePicture("/ad.png", 9000, 9000);
    advance(15 * Second);
    EXPECT_EQ(server.requestCount("/ad.png"), 2);

    serveAdvert(Banner);
    server.stall(Banner);
    showPicture(Banner);
    advance(10 * Second);
    server.restore(Banner);
    // The picture must have arrived before the checks below, or they would pass merely because it
    // was still missing.
    ASSERT_TRUE(waitUntil([&] { return PictureCache::instance().contains(server.url() + Banner); }));
    EXPECT_FALSE(shows("Advert"));
    EXPECT_EQ(server.requestCount(Impression), 0);

    advance(35 * Second);
    EXPECT_EQ(server.requestCount(Impression), 1);
}

TEST_F(AdvertsTest, ATapWithoutAPageOnlyHidesItAndItsTimerSparesTheNextOne)
{
    openRace(Triathlon);
    showPicture(Banner);
    advance(10 * Second);
    tap("Advert");
    EXPECT_FALSE(shows("Advert"));
    EXPECT_EQ(app().currentAboutView(), nullptr);

    // The first advert had 5 s left when it was tapped. Had its timer lived on, this one would go
    // after 5 s and not 15.
    showPicture(Banner);
    EXPECT_THAT(changesWithin(20), testing::ElementsAre(15));
}

TEST_F(AdvertsTest, SitsCentredAboveTheTabBarAndLeavesRoomWhenThePhoneIsTurned)
{
    openRace(Triathlon);
    resize(480, 800);
    showPicture(Banner);
    // The picture keeps its shape: 480 wide makes 480 x 100 / 640 = 75 high, and 663 + 75 = 738 is
    // where the tab bar starts. The content ends where the advert begins.
    EXPECT_EQ(advertRect(), QRectF(0, 663, 480, 75));
    EXPECT_EQ(skin().contentGroup().height(), 663);
    resize(800, 480);
    EXPECT_EQ(advertRect(), QRectF(80, 332, 640, 100));

    servePicture("/tall.png", 300, 360);
    showPicture("/tall.png");
    // The height is held to 0.6 of the window, 288 of 480, so the width shrinks to 240. Upright
    // that limit is 480, and the picture keeps its full 300 by 360.
    EXPECT_EQ(advertRect(), QRectF(280, 144, 240, 288));
    resize(480, 800);
    EXPECT_EQ(advertRect(), QRectF(90, 378, 300, 360));

    app().tabbedNavigator->setProperty("overlayControls", true);
    // With overlaid controls the content takes the whole window, even while the advert is up.
    EXPECT_EQ(skin().contentGroup().height(), 800);
    EXPECT_NEAR(skin().tabBar().property("color").value<QColor>().alphaF(), 0.75, 0.01);
    app().tabbedNavigator->setProperty("overlayControls", false);
    app().hideAdvertisement();
    EXPECT_EQ(skin().contentGroup().height(), 738);
}

} // namespace
} // namespace fq::test
