/*
 * Reads small documents with the XmlUtil getters and checks which element they pick, how text
 * turns into a number or boolean, and how long a text may get.
 */
#include "utilities/xml/XmlUtil.h"

#include "support/Fixture.h"

namespace fq::test {
namespace {

using namespace XmlUtil;

TEST(XmlUtilTest, ReadsTheFirstDirectChildAndFallsBackOnlyWhenThereIsNone)
{
    const XmlPtr xml = XmlDocument::parse(
        "<r blank=''><in><deep>1</deep></in><in><deep>2</deep></in><empty/><n> 42 </n><n>7</n>"
        "<word>yes</word><flag>TRUE</flag></r>");
    const XmlElement root = xml->root();

    EXPECT_EQ(getChildString(root, u"word", "default"), "yes");
    // An empty element is present, so it gives "" and not the default. deep lies one level further
    // down, so for the child getters it is absent.
    EXPECT_EQ(getChildString(root, u"empty", "default"), "");
    EXPECT_EQ(getChildString(root, u"deep", "default"), "default");
    EXPECT_EQ(getChildNumber(root, u"n", -1), 42);
    EXPECT_EQ(getChildNumber(root, u"empty", -1), 0);
    EXPECT_EQ(getChildNumber(root, u"deep", -1), -1);
    // Text that is no number gives NaN, while empty text gives 0.
    EXPECT_THAT(getChildNumber(root, u"word", -1), testing::IsNan());
    EXPECT_TRUE(getChildBoolean(root, u"flag", false));
    // The word yes is not read as true, and the default stays out because the element exists.
    EXPECT_FALSE(getChildBoolean(root, u"word", true));
    EXPECT_TRUE(getChildBoolean(root, u"deep", true));
    EXPECT_EQ(getAttributeString(root, u"blank", "default"), "");
    EXPECT_EQ(getAttributeString(root, u"word", "default"), "default");
    EXPECT_EQ(getDescendants(root, {u"in", u"deep"}).size(), 2U);
}

TEST(XmlUtilTest, CutsAnAbsurdlyLongText)
{
    const QByteArray endless(1'000'000, 'w');
    const XmlPtr document = XmlDocument::parse("<a name='" + endless + "'><name>" + endless + "</name></a>");
    EXPECT_EQ(XmlUtil::getChildString(document->root(), u"name").size(), 10'000);
    EXPECT_EQ(XmlUtil::getAttributeString(document->root(), u"name").size(), 10'000);
}

} // namespace
} // namespace fq::test
