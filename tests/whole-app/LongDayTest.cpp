#include "support/screen/LongDay.h"

#include "support/Fixture.h"

namespace fq::test {
namespace {

using LongDayTest = Fixture<LongDay>;

// The short form. scripts/bench runs twelve hours of the big race.
TEST_F(LongDayTest, StaysRightOnABadNetworkAndPilesNothingUp)
{
    endure(5);
    const Load before = load();

    endure(10);
    for (int i = 0; i < 2; ++i)
        switchRaceAndBack();
    endure(1);

    EXPECT_GT(answersSpoiled, 1000);
    EXPECT_EQ(movesBackwards, 0);
    EXPECT_EQ(wrongFigures, 0);
    const Load after = load();
    EXPECT_EQ(after.timers, before.timers);
    EXPECT_EQ(after.listeners, before.listeners);
    EXPECT_EQ(after.openRequests, 0);
}

} // namespace
} // namespace fq::test
