/*
 * Checks how URLs of several schemes are mapped and how they are loaded. The first test compares
 * mapped strings under a fixed clock. The second puts files and served answers in place, then
 * follows each URL to the one callback that it must cause.
 */
#include "utilities/general/NetUtils.h"

#include "platform/Files.h"
#include "support/Fixture.h"
#include "utilities/general/StringUtils.h"

namespace fq::test {
namespace {

using NetUtilsTest = Fixture<>;

TEST_F(NetUtilsTest, MapsOurSchemesAndBustsCachesForPlainHttpOnly)
{
    clock.setNow(1355000004321);
    // Accuracy 0 gives the full time, while the random parameter below has the last four digits
    // zeroed: 1355000004321 becomes 1355000000000.
    EXPECT_EQ(StringUtils::getTimestampWithAccuracy(0), "1355000004321");
    const std::tuple<QString, QString, QString> cases[] = {
        {"http://h/a.xml", "http://h/a.xml", "?random=1355000000000"},
        {"http://h/a.xml?x=1", "http://h/a.xml?x=1", "&random=1355000000000"},
        {"bundle://extra_tabs.xml", "app:/extra_tabs.xml", ""},
        {"documents://xml/tour.xml", "app-storage:/xml/tour.xml", ""}};
    for (const auto& [url, mapped, parameter] : cases) {
        EXPECT_EQ(NetUtils::urlAfterSmartDecoding(url), mapped);
        EXPECT_EQ(NetUtils::urlAfterSmartDecodingAddRandom(url, true), mapped + parameter);
    }
    // These come back unchanged: schemes match in lower case and at the start of the URL only, and
    // https gets no random parameter.
    for (const QString url :
         {"https://h/a", "HTTP://h/a", "Bundle://a", "file:///a", "app:/a", "a/bundle://b", ""})
        EXPECT_EQ(NetUtils::urlAfterSmartDecodingAddRandom(url, true), url);
}

TEST_F(NetUtilsTest, EveryFormOfUrlEndsInOneCallbackInALaterTurn)
{
    const Folders own(scratch.filePath("install"), folders.storage());
    ASSERT_TRUE(Files::write(own.install() + "/a.xml", "<installed/>"));
    ASSERT_TRUE(Files::write(own.storage() + "/a.xml", "<stored/>"));
    // This lies one level above the install folder, so app:/../a.xml names a file that exists and
    // the fault must come from refusing the path.
    ASSERT_TRUE(Files::write(scratch.filePath("a.xml"), "<outside/>"));
    http.serve("https://h/x/../a.xml", "<served/>");
    http.serve("http://h/empty", "");
    http.serve("http://h/text", "text");
    // An empty answer counts as success with a null document, while text that is not XML is a
    // fault.
    const std::pair<QString, QString> cases[] = {{"https://h/x/../a.xml", "served"},
                                                 {"app:/a.xml", "installed"},
                                                 {"app-storage:/a.xml", "stored"},
                                                 {"file://" + scratch.filePath("a.xml"), "outside"},
                                                 {"http://h/empty", "no document"},
                                                 {"http://h/text", "fault"},
                                                 {"http://h/missing", "fault"},
                                                 {"app:/missing.xml", "fault"},
                                                 {"app:/../a.xml", "fault"},
                                                 {"app-storage:/%2e%2e/a.xml", "fault"},
                                                 {"a.xml", "fault"},
                                                 {"", "fault"}};

    for (const auto& [url, outcome] : cases) {
        QStringList calls;
        const Fetch fetch = NetUtils::loadXML(
            url,
            [&](const XmlPtr& xml) { calls.append(xml ? xml->root().name().toString() : "no document"); },
            [&] { calls.append("fault"); });
        // Empty callbacks must be accepted for every outcome, faults included.
        const Fetch unheard = NetUtils::loadXML(url, {}, {});
        const Fetch unheardText = NetUtils::loadText(url, {}, {});
        // Even a URL that fails at once, such as the empty one, must not call back before loadXML
        // returns, so callers can finish their own set-up first.
        EXPECT_TRUE(calls.isEmpty());
        advance(60000);
        // The list must hold exactly one entry, so a second callback would fail here too.
        EXPECT_THAT(calls, testing::ElementsAre(outcome)) << url.toStdString();
    }
}

} // namespace
} // namespace fq::test
