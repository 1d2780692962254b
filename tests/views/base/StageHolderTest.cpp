/*
 * Runs one test on both kinds of screen that hold a stage, handing them data of several types and
 * counting the changes they announce.
 */
#include "support/Fixture.h"
#include "support/screen/ScreenWorld.h"
#include "views/base/ModelListViews.h"
#include "views/base/StageView.h"

namespace fq::test {
namespace {

template <class Screen>
class StageHolderTest : public Fixture<ScreenWorld> {};

using StageScreens = testing::Types<StageView, StageListView>;
TYPED_TEST_SUITE(StageHolderTest, StageScreens);

TYPED_TEST(StageHolderTest, ShowsTheStageItIsHandedAsDataAndNoneForAnyOtherData)
{
    TypeParam screen;
    int changes = 0;
    QObject::connect(&screen, &TypeParam::stageyChanged, [&] { ++changes; });
    const auto stage = std::make_shared<Stagey>(nullptr);
    // The last number is the running total of changes. Handing over the same stage twice leaves it
    // at 1, and going from no stage to no stage leaves it at 4.
    const struct {
        ScreenData data;
        StagePtr shown;
        int changes;
    } steps[] = {
        {stage, stage, 1},
        {stage, stage, 1},
        {QString("Course Map"), nullptr, 2},
        {stage, stage, 3},
        {std::make_shared<QObject>(), nullptr, 4},
        {std::monostate(), nullptr, 4},
    };
    for (const auto& step : steps) {
        screen.setData(step.data);
        EXPECT_EQ(screen.stagey(), step.shown);
        EXPECT_EQ(changes, step.changes);
    }

    screen.setStagey(stage);
    screen.dispose();
    EXPECT_EQ(screen.stagey(), nullptr);
    // Setting the stage directly makes 5 and disposing the screen makes 6.
    EXPECT_EQ(changes, 6);
}

} // namespace
} // namespace fq::test
