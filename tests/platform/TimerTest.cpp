/*
 * Runs timers against a test clock that moves only when told to, and once against the system clock
 * and the real event loop. Actions append to a list, so both the order and the time of firing can
 * be compared.
 */
#include "platform/Timer.h"

#include "platform/Numbers.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

using testing::ElementsAre;
using TimerTest = Fixture<>;

TEST_F(TimerTest, FiresInOrderOfTimeThenOfStartingWhateverTheWallClockDoes)
{
    QStringList fired;
    const auto note = [&](const char* name) {
        return [&, name] { fired.append(name + QString::number(clock.uptime())); };
    };
    Timer a, b, c, d;
    a.startRepeating(100, note("a"));
    // Starting b again replaces this action, so it must not fire at 10.
    b.startOnce(10, note("replaced"));
    b.startOnce(100, note("b"));
    // A delay of NaN counts as none: c fires at 0.
    c.startOnce(Numbers::NaN, note("c"));
    d.startOnce(1e300, note("d"));
    // The temporary dies at the end of this statement and takes its pending action with it.
    Timer().startOnce(10, note("destroyed"));
    clock.setNow(0);

    advance(250);

    EXPECT_THAT(fired, ElementsAre("c0", "a100", "b100", "a200"));
    EXPECT_FALSE(b.isRunning());
    // The repeating a and the far-off d are left.
    EXPECT_EQ(clock.runningTimers(), 2U);
}

TEST_F(TimerTest, AnActionMayStopOrDestroyTimers)
{
    QStringList fired;
    auto self = std::make_unique<Timer>();
    Timer other;
    self->startRepeating(10, [&, name = QString("self")] {
        self.reset();
        other.stop();
        // The name lives in the action itself, so it must survive the timer's destruction two
        // lines above.
        fired.append(name);
    });
    other.startOnce(10, [&] { fired.append("other"); });

    advance(100);

    EXPECT_THAT(fired, ElementsAre("self"));
    EXPECT_EQ(clock.runningTimers(), 0U);
}

TEST_F(TimerTest, TheSystemClockFiresFromTheEventLoop)
{
    const SystemClock system;
    int ticks = 0;
    Timer distant, stopped, ticking;
    distant.startOnce(3600000, [] { ADD_FAILURE(); });
    stopped.startOnce(0, [] { ADD_FAILURE(); });
    ticking.startRepeating(2, [&] { ++ticks; });
    stopped.stop();

    EXPECT_TRUE(waitUntil([&] { return ticks >= 3; }));
    // Three ticks of 2 ms take at least 6 ms.
    EXPECT_GE(system.uptime(), 6);
}

} // namespace
} // namespace fq::test
