#include "platform/Clock.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace fq::test {
namespace {

/// A time namespace whose boot clock is an hour ahead of its monotonic one is, to the programs inside, a
/// device that has slept for an hour.
TEST(SystemClockTest, CountsTheTimeThatTheDeviceSleptThrough)
{
    constexpr long long Slept = 3'600'000;
    QProcess probe;
    probe.start("unshare", {"--time", "--boottime", QString::number(Slept / 1000), CLOCK_PROBE});
    ASSERT_TRUE(probe.waitForFinished(10'000));
    const QList<QByteArray> read = probe.readAllStandardOutput().trimmed().split(' ');
    if (probe.exitCode() != 0 || read.size() != 3)
        GTEST_SKIP() << "no time namespace here: " << probe.readAllStandardError().toStdString();

    const long long monotonic = read[0].toLongLong(), uptime = read[1].toLongLong(),
                    boot = read[2].toLongLong();
    EXPECT_LE(boot - uptime, 1000);
    EXPECT_GE(boot - uptime, 0);
    EXPECT_GE(uptime - monotonic, Slept);
}

} // namespace
} // namespace fq::test
