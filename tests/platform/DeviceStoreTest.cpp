/*
 * Writes values to a named store and reads them back after restart(), so that what is read comes
 * from the file and not from memory. The tests put damage, a full disk, a blocked folder and a
 * killed writer in the way. They tell two promises apart: setValue returns true only for what a
 * restart will find again, while a value that could not be written still reads back until then.
 */
#include "platform/DeviceStore.h"

#include "platform/Files.h"
#include "support/Disk.h"
#include "support/Fixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace fq::test {
namespace {

class DeviceStoreTest : public Fixture<> {
protected:
    // Looked up at each use, so no test holds a reference across a restart().
    static DeviceStore& store() { return DeviceStore::named("Favourites"); }

    const QString file = folders.storage() + "/stores/Favourites.json";
};

TEST_F(DeviceStoreTest, AwkwardKeysSurviveARestartAndStoresAreApart)
{
    // Many of these differ only in a slash, a space, a capital or an accent. Each value names its
    // key, so two keys that fell together would show.
    const QStringList keys{"a/b", "a\\b", "a//b", "a=b", "a b", " a",   "a ",
                           "a",   "A",    "Zoë",  "Zoe", "",    "\"\n", "[a]"};
    for (const QString& key : keys)
        ASSERT_TRUE(store().setValue(key, "for " + key));
    ASSERT_TRUE(store().setValue("blank", ""));

    restart();

    for (const QString& key : keys)
        EXPECT_EQ(store().value(key), "for " + key);
    // An empty value is a value, unlike nullopt for a key never set.
    EXPECT_EQ(store().value("blank"), "");
    EXPECT_EQ(store().value("b"), std::nullopt);
    EXPECT_EQ(DeviceStore::named("Other").value("a"), std::nullopt);
}

TEST_F(DeviceStoreTest, ADamagedFileReadsAsEmptyAndCanBeWrittenAgain)
{
    // A file cut short gives up even its whole first entry; an array, or a number for a value,
    // counts as damage too.
    for (const QByteArray& damage :
         {QByteArray(), QByteArray(R"({"7": "true", "8": "tr)"), QByteArray(R"(["7"])"),
          QByteArray(R"({"7": 1})"), QByteArray(4096, '\0'), QByteArray(100000, '[')}) {
        SCOPED_TRACE(damage.left(30).toStdString());
        ASSERT_TRUE(Files::write(file, damage));
        restart();
        EXPECT_EQ(store().value("7"), std::nullopt);
        EXPECT_TRUE(store().setValue("7", "again"));
        restart();
        EXPECT_EQ(store().value("7"), "again");
    }
}

TEST_F(DeviceStoreTest, AFullDiskLosesNothingStoredAndHoldsWhatItCannotStoreForTheRun)
{
    ASSERT_TRUE(store().setValue("7", "true"));
    const QStringList before = filesIn(folders.storage());
    {
        const FullDisk full(10);
        EXPECT_FALSE(store().setValue("8", "true"));
        EXPECT_FALSE(store().setValue("7", "false"));
    }
    EXPECT_EQ(filesIn(folders.storage()), before) << "nothing half-written";
    EXPECT_EQ(store().value("7"), "false");
    EXPECT_EQ(store().value("8"), "true");

    restart();
    EXPECT_EQ(store().value("7"), "true");
    EXPECT_EQ(store().value("8"), std::nullopt);
    {
        const FullDisk full(10);
        EXPECT_FALSE(store().setValue("8", "true"));
    }
    // A write stores all that is held, so 8, refused above, reaches the disk along with 9.
    EXPECT_TRUE(store().setValue("9", "true"));
    restart();
    EXPECT_EQ(store().value("8"), "true") << "stored by the write that could be made";
    EXPECT_EQ(store().value("9"), "true");
}

TEST_F(DeviceStoreTest, HoldsForTheRunWhatNothingCanBeWrittenFor)
{
    ASSERT_TRUE(Files::write(scratch.filePath("blocked"), "a file in the folder's place"));
    const Folders blocked(folders.install(), scratch.filePath("blocked"));

    EXPECT_FALSE(store().setValue("7", "true"));
    EXPECT_EQ(store().value("7"), "true");
    EXPECT_EQ(Files::read(scratch.filePath("blocked")), "a file in the folder's place");
}

TEST_F(DeviceStoreTest, AKillAtAnyMomentLosesNothingStored)
{
    // A long file keeps the writer inside a write for much of its time.
    ASSERT_TRUE(store().setValue("ballast", QString(200000, u'x')));
    for (int round = 0; round < 30; ++round) {
        const auto key = [round](int index) { return QString("%1/%2").arg(round).arg(index); };
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The child reports a key only after it is stored. A kill between the two leaves a
            // stored key uncounted, never a counted one unstored.
            for (int index = 0; store().setValue(key(index), "true") && write(reports[1], "+", 1) == 1;
                 ++index) {
            }
            // Leaves without running the test program's own clean-up in the child.
            _exit(1);
        }
        // While the parent held this end open, the last read below would wait for ever instead of
        // meeting the end of the pipe.
        close(reports[1]);
        char report = 0;
        int stored = static_cast<int>(read(reports[0], &report, 1));
        // Moves the kill from 0 to 4930 microseconds after the first report, to catch different
        // moments of a write.
        usleep(round * 170);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        while (read(reports[0], &report, 1) == 1)
            ++stored;
        close(reports[0]);

        // The child's values never reached this process's memory; they must be read from the file.
        restart();
        ASSERT_GT(stored, 0);
        ASSERT_TRUE(store().value("ballast"));
        for (int index = 0; index < stored; ++index)
            ASSERT_EQ(store().value(key(index)), "true");
    }
}

} // namespace
} // namespace fq::test
