/*
 * Checks how URLs and relative paths become absolute paths under the install and storage folders,
 * and that a path which climbs above its root gives no path at all.
 */
#include "platform/Folders.h"

#include "support/Fixture.h"

namespace fq::test {
namespace {

using FoldersTest = Fixture<>;

TEST_F(FoldersTest, MapsUrlsToFiles)
{
    EXPECT_EQ(folders.pathForUrl("app:/extras/a%20b.html?x=1#top"), folders.install() + "/extras/a b.html");
    // The host part serves as the first folder and old/.. cancels out, while ..a.xml is a plain
    // name that merely begins with dots.
    EXPECT_EQ(folders.pathForUrl("app-storage://xml/./old/../..a.xml"), folders.storage() + "/xml/..a.xml");
    EXPECT_EQ(folders.pathForUrl("file:///tmp/caf%C3%A9.xml"), "/tmp/café.xml");
    EXPECT_EQ(folders.pathForUrl("http://races.test/a.xml"), std::nullopt);
    EXPECT_EQ(folders.pathForUrl("a.xml"), std::nullopt);
    // A leading slash does not make the path absolute: it still lands beneath storage.
    EXPECT_EQ(folders.storagePath("/etc/passwd"), folders.storage() + "/etc/passwd");
}

TEST_F(FoldersTest, RefusesEveryWayOut)
{
    for (const QString path : {"..", "../a", "/../a", "./../a", "a/../../b", "a//..//../b", "../storage/a",
                               "%2e%2e/a", ".%2E/a", "..%2fa", "a%2F..%2F..%2Fb", "a%00b"}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(folders.installPath(path), std::nullopt);
        EXPECT_EQ(folders.storagePath(path), std::nullopt);
        EXPECT_EQ(folders.pathForUrl("app:/" + path), std::nullopt);
        EXPECT_EQ(folders.pathForUrl("app-storage:/" + path), std::nullopt);
    }
}

} // namespace
} // namespace fq::test
