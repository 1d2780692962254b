/*
 * Reads settings from a small file written for the purpose, and from the one in the install
 * folder, and checks the resulting fields.
 */
#include "platform/Settings.h"

#include "platform/Files.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

using SettingsTest = Fixture<>;

TEST_F(SettingsTest, AValueRunsToTheEndOfItsLine)
{
    // Mixes both line endings, leaves the last line without one, and puts semicolons, commas and
    // an equals sign inside a value. A semicolon opens a comment only at the start of a line here.
    ASSERT_TRUE(Files::write(scratch.filePath("a.ini"),
                             "[servers]\r\ndata = http://a.test/\r\n; data = http://b.test\r\n"
                             "[streetTiles]\ntemplate=http://t.test/{z},{x};{y}?key={key}\n"
                             "attribution = © Us\n[hybridTiles]\nmaxLevel = 12"));
    const Settings read(scratch.filePath("a.ini"));

    // The slash at the end of the address is dropped.
    EXPECT_EQ(read.server, "http://a.test");
    EXPECT_EQ(read.streetTiles.urlTemplate, "http://t.test/{z},{x};{y}?key={key}");
    EXPECT_EQ(read.streetTiles.attribution, "© Us");
    // The file gives no maxLevel for these tiles, so this is the default.
    EXPECT_EQ(read.streetTiles.maxLevel, 19);
    EXPECT_EQ(read.hybridTiles.maxLevel, 12);
}

TEST_F(SettingsTest, TheInstalledFileNamesEverythingButAMapKey)
{
    const Settings installed(folders.install() + "/settings.ini");

    EXPECT_EQ(installed.mapKey, "");
    for (const QString& value :
         {installed.server, installed.geoServer, installed.streetTiles.urlTemplate,
          installed.hybridTiles.urlTemplate, installed.productSite, installed.iosStoreLink,
          installed.androidStoreLink, installed.supportAddress})
        EXPECT_NE(value, "");
}

} // namespace
} // namespace fq::test
