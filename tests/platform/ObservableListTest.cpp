/*
 * Records each announcement of a list together with the size that the list has at that moment,
 * then compares the whole record at the end. Calls that change nothing must leave no entry.
 */
#include "platform/ObservableList.h"

#include "support/Fixture.h"

namespace fq::test {
namespace {

TEST(ObservableListTest, AnnouncesEachRealChangeAfterMakingIt)
{
    const auto a = std::make_shared<QObject>();
    const auto b = std::make_shared<QObject>();
    ObservableList<QObject> list;
    using Seen = std::tuple<ListChange::Kind, int, ListChange::Items, int>;
    std::vector<Seen> seen;
    const Subscription listening =
        list.addEventListener(AbstractList::Changed, [&](const ListChange& change) {
            seen.emplace_back(change.kind, change.index, change.items, list.size());
        });

    // The list is still empty, so neither this nor the empty appendAll may be announced.
    list.clear();
    list.appendAll({});
    list.append(a);
    EXPECT_FALSE(list.remove(b));
    list.insertAll(0, {b, b});
    list.replace(1, a);
    // The list is now b, a, a. Asking for the item at 2 removes the first equal one, so the
    // announcement names index 1.
    EXPECT_TRUE(list.remove(list.at(2)));
    list.clear();

    EXPECT_THAT(seen,
                testing::ElementsAre(Seen{ListChange::Add, 0, {a}, 1}, Seen{ListChange::Add, 0, {b, b}, 3},
                                     Seen{ListChange::Replace, 1, {a}, 3},
                                     Seen{ListChange::Remove, 1, {a}, 2}, Seen{ListChange::Reset, 0, {}, 0}));
}

} // namespace
} // namespace fq::test
