/*
 * Checks which pictures `Picture` accepts and which the cache keeps, and how the sponsor strip
 * sizes itself around one. The pictures are made on the spot and served under URLs that name their
 * size, so the same size means the same URL.
 */
#include "components/Picture.h"

#include "support/Fixture.h"
#include "views/base/PresentedByView.h"

#include <QBuffer>

namespace fq::test {
namespace {

class PictureTest : public Fixture<> {
protected:
    QString serve(int width, int height)
    {
        // One bit a pixel keeps even 5000 by 5000 to about 3 MB in memory.
        QImage image(width, height, QImage::Format_Mono);
        image.fill(0);
        QBuffer file;
        image.save(&file, "PNG");
        const QString url = QString("%1/%2x%3.png").arg(Server).arg(width).arg(height);
        http.serve(url, file.data());
        return url;
    }

    bool loads(const QString& url)
    {
        // A new object each time, so only something shared can spare a second download.
        Picture picture;
        picture.setSource(url);
        settle();
        return picture.isReady();
    }
};

TEST_F(PictureTest, RefusesWhatIsNoPictureOrTooLargeAndTriesAgainNextTime)
{
    http.serve(Server + "/page", "<html/>");
    // `1x1.png` is not served yet and fails. The same URL loads below, so the failure was not
    // remembered.
    for (const QString& url : {QString(Server + "/page"), QString(Server + "/1x1.png"), serve(5000, 5000)})
        EXPECT_FALSE(loads(url)) << qPrintable(url);
    EXPECT_TRUE(loads(serve(1, 1)));
}

TEST_F(PictureTest, KeepsTheHundredPicturesUsedLast)
{
    for (int width = 1; width <= 100; ++width)
        loads(serve(width, 1));
    // Using 1 again leaves 2 as the oldest, so the 101st picture pushes out 2.
    loads(serve(1, 1));
    loads(serve(101, 1));

    EXPECT_EQ(http.count(serve(1, 1)), 1);
    EXPECT_TRUE(PictureCache::instance().contains(serve(1, 1)));
    EXPECT_FALSE(PictureCache::instance().contains(serve(2, 1)));
}

TEST_F(PictureTest, TheSponsorStripTakesItsRoomAtOnceAndShowsOnceThePictureIsFitted)
{
    PresentedByView strip;
    // The first is held to 100 wide, the second to the strip's 30 in height.
    for (const auto& [natural, shown] :
         {std::pair(QSize(200, 30), QSizeF(100, 15)), {QSize(60, 60), QSizeF(30, 30)}}) {
        strip.setSource(serve(natural.width(), natural.height()));
        EXPECT_EQ(strip.height(), 30);
        EXPECT_FALSE(strip.isVisible());
        settle();
        EXPECT_TRUE(strip.isVisible());
        EXPECT_EQ(strip.part("sponsorImage")->size(), shown);
    }
    strip.setSource({});
    EXPECT_EQ(strip.height(), 0);
    EXPECT_FALSE(strip.isVisible());
}

} // namespace
} // namespace fq::test
