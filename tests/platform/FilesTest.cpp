#include "platform/Files.h"

#include "support/Disk.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

using FilesTest = Fixture<>;

TEST_F(FilesTest, AWriteThatDoesNotFitLeavesTheOldFileAndNothingElse)
{
    const QString path = folders.storage() + "/new/folder/a";
    ASSERT_TRUE(Files::write(path, "old"));

    // The smaller would fit a write buffer, so that only the last flush would meet the full disk.
    for (const int size : {100, 100000}) {
        const bool written = (FullDisk(10), Files::write(path, QByteArray(size, 'x')));
        EXPECT_FALSE(written) << size;
        EXPECT_THAT(filesIn(folders.storage()), testing::ElementsAre("new/folder/a=old")) << size;
    }
}

TEST_F(FilesTest, ReadsOnlyRegularFilesOfABoundedSize)
{
    const QString path = scratch.filePath("a");
    EXPECT_EQ(Files::read(path), std::nullopt);
    EXPECT_EQ(Files::read(scratch.path()), std::nullopt);
    EXPECT_EQ(Files::read("/dev/zero"), std::nullopt);

    ASSERT_TRUE(Files::write(path, {}));
    EXPECT_EQ(Files::read(path), "");
    ASSERT_TRUE(QFile::resize(path, Files::MaxSize + 1));
    EXPECT_FALSE(Files::read(path));
}

} // namespace
} // namespace fq::test
