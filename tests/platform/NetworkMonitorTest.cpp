#include "platform/NetworkMonitor.h"

#include "support/FakeLifeCycle.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

class NetworkMonitorTest : public Fixture<> {
protected:
    // Must stay declared above monitor, whose initializer reads it.
    const QString file = Server + "/crossdomain.xml";
    FakeLifeCycle lifeCycle;
    NetworkMonitor monitor{file};
};

TEST_F(NetworkMonitorTest, AnAnswerBeyondTheSizeOfTheSmallFileCountsAsNoNetwork)
{
    // The accepted size runs first, so the same monitor must then drop from true to false.
    for (const auto& [size, available] : {std::pair{AnswerSize::Fix, true}, {AnswerSize::Fix + 1, false}}) {
        http.serve(file, QByteArray(size, ' '));
        monitor.start();
        settle();
        EXPECT_EQ(monitor.available(), available) << size;
    }
}

TEST_F(NetworkMonitorTest, ACheckAfterAChangeOfNetworkAsksOfTheNewOne)
{
    http.serve(file, "<cross-domain-policy/>");
    monitor.start();
    settle();
    EXPECT_EQ(http.networkChanges, 0);

    lifeCycle.dispatchEvent(LifeCycle::NetworkChange);
    settle();
    EXPECT_EQ(http.networkChanges, 1);
    // One request from start(), one from the event.
    EXPECT_EQ(http.count(file), 2);
}

} // namespace
} // namespace fq::test
