/*
 * Checks where `BetterPreloader` puts its splash picture, how long it stays before it reports
 * `Complete`, and the density that `CustomRuntimeDPIProvider` gives. The preloader is 480 by 1000,
 * and time passes only as the tests advance it.
 */
#include "components/BetterPreloader.h"
#include "components/CustomRuntimeDPIProvider.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

class PreloaderTest : public Fixture<> {
protected:
    PreloaderTest()
    {
        log.watch(preloader, BetterPreloader::Complete);
        preloader.setSize({480, 1000});
    }

    BetterPreloader preloader;
    EventLog log;
};

TEST_F(PreloaderTest, FitsAndCentresThePictureByTheScaleMode)
{
    // "none" shows the picture at its own 360 by 600. Letterbox scales by 480/360 to a height of
    // 800, and zoom by 1000/600 to a width of 600, which overhangs by 60 on each side.
    const std::vector<std::pair<QString, QRectF>> cases{
        {"letterbox", {0, 100, 480, 800}},
        {"zoom", {-60, 0, 600, 1000}},
        {"stretch", {0, 0, 480, 1000}},
        {"none", {60, 200, 360, 600}},
    };
    for (const auto& [mode, place] : cases) {
        preloader.initialize({.splashPicture = "splash_portrait", .scaleMode = mode});
        EXPECT_EQ(QRectF(preloader.splashImage->position(), preloader.splashImage->size()), place)
            << qPrintable(mode);
    }
}

TEST_F(PreloaderTest, StaysForMoreThanTheMinimumFromItsFirstFrameAlsoWhenTurned)
{
    preloader.initialize(
        {.splashPicture = [](const QString& aspect, double, double) { return "splash_" + aspect; }});
    // Time before the first frame does not count. From that frame, 200 + 800 is not yet enough and
    // one more is, so the second `frameShown` did not start the count again.
    advance(5000);
    preloader.frameShown();
    advance(200);
    preloader.initializationComplete();
    preloader.setSize({1000, 480});
    preloader.frameShown();
    EXPECT_EQ(preloader.splashImage->source(), "splash_landscape");

    advance(800);
    EXPECT_TRUE(log.take().empty());
    advance(1);
    EXPECT_EQ(log.take().size(), 1U);
}

TEST_F(PreloaderTest, FinishesAtOnceWithoutAPicture)
{
    preloader.initialize({});
    preloader.initializationComplete();
    EXPECT_EQ(log.take().size(), 1U);
}

TEST(DensityTest, IsFixedForThreeScreens)
{
    for (const QSize screen : {QSize(540, 960), QSize(960, 540), QSize(480, 800)})
        EXPECT_EQ(CustomRuntimeDPIProvider(screen, 160).extraScale(), 1.5);
    EXPECT_EQ(CustomRuntimeDPIProvider({800, 480}, 320).runtimeDPI(), 320);
}

} // namespace
} // namespace fq::test
