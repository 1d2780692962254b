/*
 * Checks sorting, inserting, finding and removing in an observable list of entrants, and the
 * matching helpers for plain vectors. A test reads the order of the list back as a string of
 * one-letter names. The tests tell apart comparison by text and by number, and items that are the
 * same object from items that only have equal fields.
 */
#include "utilities/general/ListUtils.h"

#include "support/Fixture.h"
#include "utilities/general/ArrayUtils.h"

namespace fq::test {
namespace {

using testing::ElementsAre;

class Entrant : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double bib MEMBER bib)

public:
    Entrant(QString name, double bib) : name(std::move(name)), bib(bib) {}

    QString name;
    double bib;
};

class ListUtilsTest : public testing::Test {
protected:
    static std::shared_ptr<Entrant> entrant(const QString& name, double bib)
    {
        return std::make_shared<Entrant>(name, bib);
    }

    QString names() const
    {
        QString all;
        for (const auto& item : list)
            all += item->name;
        return all;
    }

    ObservableList<Entrant> list{{entrant("a", 9), entrant("Z", 1000000), entrant("b", 10)}};
};

TEST_F(ListUtilsTest, SortsWithOneNotificationAndFieldsAsText)
{
    EventLog events;
    events.watch(list, AbstractList::Changed);
    // The cast drops fractions, so bibs less than 1 apart would count as equal; whole numbers are
    // safe here.
    const auto byBib = [](const Entrant* a, const Entrant* b) { return static_cast<int>(a->bib - b->bib); };

    ListUtils::sort(list, nullptr);
    EXPECT_EQ(names(), "aZb");
    ListUtils::sort(list, byBib);
    EXPECT_EQ(names(), "abZ");
    ListUtils::sort(list, byBib, false);
    EXPECT_EQ(names(), "Zba");
    // As text "10" < "1000000" < "9", which gives b, Z, a.
    ListUtils::sortByField(list, "bib");
    EXPECT_EQ(names(), "bZa");
    ListUtils::sortByField(list, "name", false);
    EXPECT_EQ(names(), "baZ");
    // Five calls, four events: sorting without a comparator announces nothing.
    EXPECT_EQ(events.take().size(), 4U);
}

TEST_F(ListUtilsTest, InsertsInOrderAndAfterEqualItems)
{
    // Unlike sortByField, insertion compares bibs as numbers: 9, 10, 10, 100 gives d, b, c, a,
    // with c after its equal b in both directions.
    for (const auto& [field, ascending, order] :
         {std::tuple{"bib", true, "dbca"}, {"bib", false, "abcd"}, {"name", true, "abcd"}}) {
        list.clear();
        for (const auto& item : {entrant("b", 10), entrant("d", 9), entrant("a", 100), entrant("c", 10)})
            ListUtils::insertItem(list, item, field, ascending);
        EXPECT_EQ(names(), order);
    }
}

TEST_F(ListUtilsTest, FindsByFieldButAddsAndRemovesByIdentity)
{
    const auto b = list.at(2);
    // The same object is not added twice, while the next line adds a different one with equal
    // fields.
    ArrayUtils::addItem(list, b);
    ArrayUtils::addItem(list, entrant("b", 10));
    EXPECT_EQ(names(), "aZbb");
    EXPECT_EQ(ListUtils::findItem(list, "bib", 10), b);
    EXPECT_EQ(ListUtils::findItem(list, "name", "z"), nullptr);

    list.insertAll(0, {b, b});
    // With false only the first occurrence goes; ArrayUtils::removeItem below takes out both that
    // remain.
    EXPECT_TRUE(ListUtils::removeItem(list, b, false));
    EXPECT_EQ(names(), "baZbb");
    EXPECT_TRUE(ArrayUtils::removeItem(list, list.at(0)));
    EXPECT_EQ(names(), "aZb");
    EXPECT_FALSE(ListUtils::removeItem(list, b));
}

TEST(ArrayUtilsTest, CopyAppendsAndRemoveTakesTheFirstOccurrence)
{
    std::vector array{1, 2};

    ArrayUtils::copy({3, 1}, array);
    EXPECT_FALSE(ArrayUtils::remove(array, 4));
    EXPECT_TRUE(ArrayUtils::remove(array, 1));

    EXPECT_THAT(array, ElementsAre(2, 3, 1));
}

} // namespace
} // namespace fq::test

#include "ListUtilsTest.moc"
