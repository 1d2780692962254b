/*
 * Fills a shown list with four rows and checks searching, selecting, opening detail screens and
 * releasing the rows. The tests type into the list's own search field and tap its labels, then
 * compare the labels left, the selection and the active screen. Row numbers count from 0 in the
 * data provider.
 */
#include "views/base/ListView.h"

#include "renderers/BaseItemRenderer.h"
#include "support/Fixture.h"
#include "support/screen/ScreenWorld.h"

namespace fq::test {
namespace {

using testing::ElementsAre;

class ListViewTest : public Fixture<ScreenWorld> {
protected:
    ListViewTest()
    {
        // The list is made by the initialiser of the member below, which runs before this body.
        // Smith is row 1 until something is added above it.
        for (const char* label : {"van der Berg", "Smith", "Goldsmith", ""})
            view.addItem({.label = label});
    }

    std::shared_ptr<ListViewItem> row(int index) const
    {
        // The cast is unchecked and relies on the provider holding list items.
        return std::static_pointer_cast<ListViewItem>(view.dataProvider()->objectAt(index));
    }

    QStringList search(const QString& text)
    {
        view.part("searchText")->setProperty("text", text);
        return labelsOf(view);
    }

    ListView& view = show<ListView>();
};

TEST_F(ListViewTest, SearchesFieldsByWordStartAndOtherwiseByTheFunction)
{
    EXPECT_FALSE(shows("Search"));
    // Without a filter the text has no effect and all four rows stay.
    EXPECT_EQ(search("sm").size(), 4);

    view.setFilterFunction([](const QObject& item, const QString& text) {
        return item.property("label").toString().contains(text);
    });
    // The function compares case, so "smith" is found inside Goldsmith but not in Smith.
    EXPECT_THAT(search("smith"), ElementsAre("Goldsmith"));

    view.setFilterFields({"message", "label"});
    // Setting the fields also ends the search under way, so all rows are back. From here the
    // fields decide: "smith" finds Smith whatever its case, but not the middle of Goldsmith.
    EXPECT_EQ(view.list()->count(), 4);
    EXPECT_THAT(search("smith"), ElementsAre("Smith"));
    EXPECT_THAT(search("DER"), ElementsAre("van der Berg"));
    // The search for "DER" still stands, and the new row passes it by its message, which makes
    // two.
    view.addItem({.label = "Zed", .message = "derailed"});
    EXPECT_EQ(view.list()->count(), 2);
    EXPECT_TRUE(search("x").isEmpty());
    EXPECT_TRUE(shows("No match"));
    tap("Clear");
    EXPECT_EQ(view.list()->count(), 5);
}

TEST_F(ListViewTest, RefusesATapThatNobodyWouldHear)
{
    tap("Smith");
    EXPECT_TRUE(view.selectedItems().empty());

    EventLog log;
    log.watch(view, ListView::SelectedItemChanged);
    tap("Smith");
    tap("Smith");
    EXPECT_EQ(view.selectedItem(), row(1));
    // Two taps on the same row make one change of selection.
    EXPECT_EQ(log.take().size(), 1U);

    // An index of -1 clears the selection, which counts as a change.
    view.list()->rowClicked(-1);
    EXPECT_EQ(view.selectedItem(), nullptr);
    EXPECT_EQ(log.take().size(), 1U);
}

TEST_F(ListViewTest, ATapPushesTheDetailScreenAndItsHighlightFadesAfterASecond)
{
    view.addItemAtTop(
        {.label = "Own", .detailClass = classOf<ListView>(), .detailData = "text", .detailTitle = "Title"});
    EXPECT_EQ(row(0)->itemIndex(), 0);
    // The row added at the top moves the last one from index 3 to 4.
    EXPECT_EQ(row(4)->itemIndex(), 4);
    tap("Own");
    EXPECT_TRUE(qobject_cast<ListView*>(navigator().activeView()));
    EXPECT_EQ(navigator().activeView()->data(), ScreenData("text"));
    EXPECT_TRUE(shows("Title"));
    // The highlight lasts through 999 milliseconds and ends with the next one.
    advance(999);
    EXPECT_EQ(view.selectedItems().size(), 1U);
    advance(1);
    EXPECT_TRUE(view.selectedItems().empty());

    tap("Back");
    view.setDetailClass(classOf<BaseView>());
    tap("Smith");
    // A row without a detail class of its own takes the list's, and the new screen gets the row
    // itself as its data. Smith is at 2 since a row was added above it.
    EXPECT_EQ(navigator().activeView()->dataAs<ListViewItem>(), row(2));
    EXPECT_EQ(view.selectedItem(), nullptr);
}

TEST_F(ListViewTest, KeepsItsRowsWithoutASourceAndReleasesThemWhenDisposed)
{
    struct Disposable : BaseItemRenderer, IDisposable {
        explicit Disposable(int& count) : count(count) {}
        // Counts a disposal only if the row's data has been taken away before it.
        void dispose() override { count += data() ? 0 : 1; }
        int& count;
    };
    // Static, so that the renderer function reaches it without a capture and it outlives the rows,
    // which belong to the fixture. It is set to 0 separately, as a static is initialised once.
    static int disposed;
    disposed = 0;
    view.setItemRenderer([](QObject& owner) { return makeItem<Disposable>(owner, disposed); });
    const auto smith = row(1);

    view.setDataProvider(nullptr);
    EXPECT_TRUE(shows("Smith"));
    view.reloadData();
    EXPECT_EQ(disposed, 4);
    view.dispose();
    EXPECT_FALSE(shows("Smith"));
    // Disposing the list empties its items as well, even one that is still held here.
    EXPECT_EQ(smith->label(), "");
}

} // namespace
} // namespace fq::test
