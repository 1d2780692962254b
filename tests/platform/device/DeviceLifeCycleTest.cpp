/*
 * Drives a real window and checks two things that depend on it: when the program counts as being
 * in the background, and when a redraw is let through at a lowered frame rate.
 */
#include "platform/device/DeviceLifeCycle.h"

#include "support/Fixture.h"
#include "support/screen/ScreenWorld.h"

namespace fq::test {
namespace {

using testing::ElementsAre;

class DeviceLifeCycleTest : public Fixture<ScreenWorld> {
protected:
    DeviceLifeCycle lifeCycle{window()};
};

TEST_F(DeviceLifeCycleTest, OnlyAMinimisedWindowIsInTheBackground)
{
    EventLog log;
    log.watch(lifeCycle, LifeCycle::Deactivate, LifeCycle::Activate);
    QWindow other;
    other.show();
    other.requestActivate();
    // Losing the focus must really have happened before the log is read, or its emptiness would
    // prove nothing.
    ASSERT_TRUE(waitUntil([&] { return !window().isActive(); }));
    EXPECT_TRUE(log.take().empty());

    window().setWindowStates(Qt::WindowMinimized);
    window().setWindowStates(Qt::WindowNoState);
    EXPECT_THAT(log.take(), ElementsAre("deactivate", "activate"));
}

TEST_F(DeviceLifeCycleTest, ALoweredFrameRateHoldsFramesBackUntilTheyAreDue)
{
    const auto redraw = [&] { window().update(); };
    lifeCycle.setFrameRate(1);
    // This redraw uses up the frame of the current second, so the next one has to wait.
    framesDrawnBy(redraw);
    EXPECT_EQ(framesDrawnBy(redraw), 0);
    EXPECT_EQ(framesDrawnBy([&] { advance(1000); }), 1);
    EXPECT_EQ(framesDrawnBy(redraw), 0);
    // Raising the rate releases the held frame without another update.
    EXPECT_EQ(framesDrawnBy([&] { lifeCycle.setFrameRate(60); }), 1);
}

} // namespace
} // namespace fq::test
