#include "platform/NetworkMonitor.h"

#include "support/FakeLifeCycle.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

class NetworkMonitorTest : public Fixture<> {
protected:
    const QString file = Server + "/crossdomain.xml";
    FakeLifeCycle lifeCycle;
    NetworkMonitor monitor{file};
};

TEST_F(NetworkMonitorTest, AnAnswerBeyondTheSizeOfTheSmallFileCountsAsNoNetwork)
{
    for (const auto& [size, available] : {std::pair{AnswerSize::Fix, true}, {AnswerSize::Fix + 1, false}}) {
        http.serve(file, QByteArray(size, ' '));
        monitor.start();
        settle();
        EXPECT_EQ(monitor.available(), available) << size;
    }
}

} // namespace
} // namespace fq::test
