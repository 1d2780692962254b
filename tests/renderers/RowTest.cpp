/*
 * Checks how list rows turn a record, a label, an icon URL or a tour into what the screen shows.
 * Each test builds a row in a ScreenWorld with `make`, feeds it through its setters, and reads
 * back the texts, pictures and properties of its named parts. The icon test moves the clock with
 * `advance` to stand just before and just at the moment when a delay ends.
 */
#include "components/Picture.h"
#include "model/Tour.h"
#include "renderers/ModelRenderers.h"
#include "support/Fixture.h"
#include "support/screen/ScreenWorld.h"
#include "utilities/general/DateUtils.h"
#include "views/base/ListViewItem.h"

namespace fq::test {
namespace {

using testing::UnorderedElementsAre;

class RowTest : public Fixture<ScreenWorld> {
protected:
    ~RowTest() override { _row.reset(); }

    template <class Renderer>
    Renderer& make()
    {
        // The fixture owns one row at a time. A second call destroys the row before it, so a
        // reference from an earlier `make` must not be used after that.
        _row = std::make_unique<Renderer>();
        _row->setParentItem(window().contentItem());
        _row->setWidth(300);
        _row->complete();
        return static_cast<Renderer&>(*_row);
    }

    QString picture(const QString& part) const { return _row->part<Picture>(part)->source(); }
    int labelSize()
    {
        settle();
        // `fontInfo` gives the size the text is drawn at once it has been fitted, where `font`
        // would give the size asked for.
        return _row->part("label")->property("fontInfo").value<QJSValue>().property("pixelSize").toInt();
    }

    static RowPtr record(ListViewItem::Fields fields)
    {
        return std::make_shared<ListViewItem>(std::move(fields));
    }

private:
    std::unique_ptr<BaseItemRenderer> _row;
};

TEST_F(RowTest, TakesEachPartFromAFunctionElseAFieldElseTheRecord)
{
    auto& row = make<BaseItemRenderer>();
    row.setData(
        record({.label = "About", .index = "1", .message = "More", .value = "9", .disclosure = true}));
    EXPECT_THAT(texts(), UnorderedElementsAre("About", "1", "More"));
    EXPECT_EQ(picture("decorator"), "disclosure");

    row.setValueField("value");
    row.setIndexField("noSuchField");
    row.setMessageField("label");
    // Were the field to win over the function, "About" would come twice, and the matcher counts
    // duplicates. The unknown index field leaves no text at all, not even the record's "1".
    row.setMessageFunction([](const QObject&) { return "Computed"; });
    EXPECT_THAT(texts(), UnorderedElementsAre("About", "Computed", "9"));

    row.setVisible(false);
    EXPECT_EQ(row.data(), nullptr);
}

TEST_F(RowTest, ShrinksALongLabelAndRestoresTheSizeForAShortOne)
{
    auto& row = make<BaseItemRenderer>();
    row.setLabel("Short");
    const int full = labelSize();
    row.setLabel("A label too long for its column");
    EXPECT_LT(labelSize(), full);
    EXPECT_FALSE(row.part("label")->property("truncated").toBool());
    EXPECT_LE(row.part("label")->property("contentWidth").toDouble(), row.part("label")->width() - 10);
    row.setLabel("Short");
    EXPECT_EQ(labelSize(), full);
}

TEST_F(RowTest, FetchesANetworkIconOnceAndOnlyForARowThatStays)
{
    const QString path = "/advert/banner.png";
    auto& row = make<BaseItemRenderer>();
    row.setIcon(server.url() + "/flown-past.png");
    advance(199);
    // The first icon is replaced 1 ms before its 200 ms are up, so it is never fetched. Setting
    // the same URL again at 398 ms does not restart the wait: the fetch comes at 399 ms, which is
    // 200 ms after the URL was first set.
    row.setIcon(server.url() + path);
    advance(199);
    row.setIcon(server.url() + path);
    EXPECT_TRUE(server.requests().empty());
    advance(1);
    EXPECT_TRUE(row.part<Picture>("icon")->isReady());

    auto& other = make<BaseItemRenderer>();
    other.setIcon(server.url() + path);
    // The new row has the picture at once, without the clock moving or another request.
    EXPECT_TRUE(other.part<Picture>("icon")->isReady());
    other.setIcon(server.url() + "/hidden.png");
    other.setVisible(false);
    advance(1000);
    EXPECT_EQ(server.requests().size(), 1U);
}

TEST_F(RowTest, ShowsARaceWithItsSportAndLocalStartAndHighlightsOneThatIsOn)
{
    auto& row = make<TourItemRenderer>();
    const auto race = [&](const QString& type, bool live, const QDateTime& date) {
        const auto tour = std::make_shared<Tour>();
        tour->name = "Race";
        tour->type = type;
        tour->isLive = live;
        tour->date = date.toUTC();
        // The start is given in local time, stored as UTC and expected back in local time,
        // whatever this offset says.
        tour->timezone = 600;
        row.setData(tour);
        return row.property("highlight").value<QColor>();
    };
    const QDateTime now = DateUtils::fromMillis(clock.now());

    EXPECT_EQ(race("swim", true, now), QColor(0xDDDDDD));
    EXPECT_EQ(picture("icon"), "race_swim");
    // Being marked live is not enough: with yesterday's date the highlight is fully transparent,
    // as it is for a race that is not live.
    EXPECT_EQ(race("run", true, now.addDays(-1)).alpha(), 0);
    EXPECT_EQ(race("fondo", false, QDateTime({2029, 7, 14}, {19, 5})).alpha(), 0);
    EXPECT_EQ(picture("icon"), "race_triathlon");
    EXPECT_THAT(texts(), UnorderedElementsAre("Race", "Saturday, July 14, 7:05 PM"));
}

} // namespace
} // namespace fq::test
