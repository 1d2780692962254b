/*
 * Checks copying from the install folder to storage, and writing text there, mostly by comparing
 * listings of whole folders. Each test starts with xml/a on both sides with different text, the
 * hidden xml/deep/.b only installed and xml/gone only stored.
 */
#include "utilities/general/FileUtils.h"

#include "platform/Files.h"
#include "support/Disk.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

using namespace FileUtils;
using testing::ElementsAre;

class FileUtilsTest : public Fixture<> {
protected:
    FileUtilsTest()
    {
        Files::write(own.install() + "/xml/a", "new");
        Files::write(own.install() + "/xml/deep/.b", "new and longer");
        Files::write(own.storage() + "/xml/a", "old");
        Files::write(own.storage() + "/xml/gone", "old");
    }

    const Folders own{scratch.filePath("install"), folders.storage()};
};

TEST_F(FileUtilsTest, ACopyLeavesExactlyWhatIsInstalledAtThatPath)
{
    // Nothing is installed at xml/gone: that counts as success and leaves the stored file alone.
    EXPECT_TRUE(copyFileFromAppToStorage("xml/gone"));
    EXPECT_TRUE(copyFileFromAppToStorage("xml/a"));
    EXPECT_THAT(filesIn(own.storage()), ElementsAre("xml/a=new", "xml/gone=old"));

    // Copying the folder, by contrast, replaces it whole: xml/gone disappears and xml/deep/.b
    // arrives.
    EXPECT_TRUE(copyFileFromAppToStorage("xml/"));
    EXPECT_EQ(filesIn(own.storage()), filesIn(own.install()));
}

TEST_F(FileUtilsTest, AFileAndAFolderMayTakeEachOthersPlace)
{
    // Turns the kinds round: storage now has a file at xml/deep and a folder at xml/a, where the
    // install folder has the opposite.
    ASSERT_TRUE(QFile::remove(own.storage() + "/xml/a"));
    ASSERT_TRUE(QFile::rename(own.storage() + "/xml/gone", own.storage() + "/xml/deep"));
    ASSERT_TRUE(writeFileWithContents("xml/a/inside", "old"));

    EXPECT_TRUE(copyFileFromAppToStorage("xml/a"));
    EXPECT_TRUE(copyFileFromAppToStorage("xml/deep"));

    EXPECT_EQ(filesIn(own.storage()), filesIn(own.install()));
}

TEST_F(FileUtilsTest, WritesUtf8WithoutAMarkInPlaceOfTheOldText)
{
    EXPECT_TRUE(writeFileWithContents("xml/a", "é"));

    // The two bytes are é in UTF-8. Comparing the whole file would also show a byte order mark or
    // a rest of "old".
    EXPECT_EQ(Files::read(own.storage() + "/xml/a"), "\xC3\xA9");
}

TEST_F(FileUtilsTest, AnErrorIsReportedAndChangesNothing)
{
    const QStringList before = filesIn(scratch.path());

    // These climb out of the folder, plainly or percent-encoded, or name the root itself, as
    // "xml/.." and the empty path do.
    for (const char* path : {"../install/xml", "../escaped", "%2e%2e/escaped", "xml/..", ""}) {
        EXPECT_FALSE(copyFileFromAppToStorage(path)) << path;
        EXPECT_FALSE(writeFileWithContents(path, "text")) << path;
    }
    // xml/a is a file, so nothing can be put under it.
    EXPECT_FALSE(writeFileWithContents("xml/a/under-a-file", "text"));
    {
        const FullDisk full(5);
        EXPECT_FALSE(copyFileFromAppToStorage("xml"));
        EXPECT_FALSE(writeFileWithContents("xml/a", "too long to fit"));
    }

    // Taken once the full disk's block has ended; a half-made copy or a leftover temporary file
    // would show here.
    EXPECT_EQ(filesIn(scratch.path()), before);
}

} // namespace
} // namespace fq::test
