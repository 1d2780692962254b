// Prints the app's uptime beside the system's monotonic and boot clocks, in milliseconds, so that a test can
// run it where the two clocks differ as they do after a sleep.
#include "platform/Clock.h"

#include <QCoreApplication>

#include <cstdio>
#include <time.h>

namespace {

long long millisecondsOf(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<long long>(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    const fq::SystemClock clock;
    const long long monotonic = millisecondsOf(CLOCK_MONOTONIC);
    const long long uptime = clock.uptime();
    const long long boot = millisecondsOf(CLOCK_BOOTTIME);
    std::printf("%lld %lld %lld\n", monotonic, uptime, boot);
}
