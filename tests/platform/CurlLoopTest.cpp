#include "platform/CurlLoop.h"

#include "platform/Files.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

using CurlLoopTest = Fixture<>;

/// Local files end in the same turn of the loop, so their ends come to the loop together. The second fails,
/// and the third, which glibc's allocator gives the second's freed address, must not end with that failure.
TEST_F(CurlLoopTest, GivesEachEndedTransferItsOwnResultWhateverAnEarlierOneStartsOrStops)
{
    const QString file = scratch.filePath("a.txt");
    ASSERT_TRUE(Files::write(file, "a"));
    const QByteArray there = "file://" + file.toUtf8(), missing = there + ".missing";
    CurlLoop loop(4);
    const auto make = [&](const QByteArray& url) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(
            easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t, size_t size, void*) { return size; });
        return easy;
    };

    for (int round = 0; round < 20; ++round) {
        QStringList ended;
        CURL* first = make(there);
        CURL* second = make(missing);
        CURL* third = nullptr;
        loop.add(first, [&](CURLcode) {
            ended << "first";
            // The second's end is already in; it goes without a word, and a new transfer takes its place.
            loop.remove(second);
            curl_easy_cleanup(std::exchange(second, nullptr));
            third = make(there);
            loop.add(third, [&](CURLcode result) { ended << "third " + QString::number(result); });
        });
        loop.add(second, [&](CURLcode result) { ended << "second " + QString::number(result); });

        waitUntil([&] { return ended.size() >= 2; });

        ASSERT_EQ(ended, (QStringList{"first", "third 0"})) << "round " << round;
        curl_easy_cleanup(first);
        curl_easy_cleanup(third);
    }
}

} // namespace
} // namespace fq::test
