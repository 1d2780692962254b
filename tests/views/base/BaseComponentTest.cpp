/*
 * Checks how a component turns styles into item properties and when it runs its periodic update. A
 * small subclass registers three styles named after properties that any QQuickItem has, so the
 * copying can be read from the item itself. It also counts its updates, which the timing test
 * reads while moving the clock.
 */
#include "views/base/BaseComponent.h"

#include "support/Fixture.h"

namespace fq::test {
namespace {

using BaseComponentTest = Fixture<>;

/// Its styles are properties that every item has.
struct Styled : BaseComponent {
    using BaseComponent::getStyleWithDefault;

    void addStyles() override
    {
        // Only names registered here are copied to properties. The test sets "x" as well to show
        // that others are not.
        addStyleName("rotation");
        addStyleNames({"scale", "z"});
    }
    void update() override { ++updates; }

    int updates = 0;
};

TEST_F(BaseComponentTest, CopiesItsDefinedStylesWhenCompleteAndAfterEveryChange)
{
    Styled item;
    item.setScale(2);
    item.setZ(3);
    item.setStyle("rotation", 45);
    // A style set to null counts as not defined: the scale stays 2, and a lookup with a default
    // gives the default.
    item.setStyle("scale", QVariant::fromValue(nullptr));
    item.setStyle("x", 9);
    item.complete();
    EXPECT_EQ(item.rotation(), 45);
    EXPECT_EQ(item.scale(), 2) << "null";
    EXPECT_EQ(item.z(), 3) << "not defined";
    EXPECT_EQ(item.x(), 0) << "not registered";
    EXPECT_EQ(item.getStyleWithDefault("scale", 7), 7);

    // A change to one style copies all the registered ones again, so the rotation set by hand goes
    // back to 45.
    item.setRotation(0);
    item.setStyle("z", 5);
    EXPECT_EQ(item.z(), 5);
    EXPECT_EQ(item.rotation(), 45);
}

TEST_F(BaseComponentTest, ItsOwnStylesOverrideTheThemes)
{
    Styled item;
    item.setStyleName("row");
    EXPECT_EQ(item.getStyle("verticalAlign"), "middle");
    item.setStyle("verticalAlign", "top");
    EXPECT_EQ(item.getStyle("verticalAlign"), "top");
}

TEST_F(BaseComponentTest, UpdatesOnlyWhileItHasAParentAndAPositiveDelay)
{
    QQuickItem parent;
    Styled item;
    const auto updatesIn = [&](int ms) {
        advance(ms);
        // Gives the updates since the last call and starts the count at zero again.
        return std::exchange(item.updates, 0);
    };
    item.setUpdateDelay(100);
    EXPECT_EQ(updatesIn(500), 0);
    item.setParentItem(&parent);
    EXPECT_EQ(updatesIn(250), 2);
    // 250 ms gave updates at 100 and 200, so the next is due at 300, in 50 ms. Setting the same
    // delay must not push it back.
    item.setUpdateDelay(100);
    EXPECT_EQ(updatesIn(50), 1) << "the same delay does not start again";
    item.setUpdateDelay(300);
    EXPECT_EQ(updatesIn(600), 2);
    item.setUpdateDelay(0);
    EXPECT_EQ(updatesIn(600), 0);
    item.setUpdateDelay(100);
    EXPECT_EQ(updatesIn(100), 1);
    item.setParentItem(nullptr);
    EXPECT_EQ(updatesIn(600), 0);
}

} // namespace
} // namespace fq::test
