/*
 * Checks how a versions manager keeps local copies of race documents in step with a server. It
 * compares a versions file in storage with one that it polls from the server, and decides for each
 * URL whether the loader reads the copy, waits for a download or goes its own way. Most tests set
 * versions and files by hand, then look at that decision, at the text a loader receives, at the
 * requests made and at the files left on disk. Many of them begin with startOutOfDate, which
 * leaves version 7 stored and version 8 announced.
 */
#include "utilities/xml/VersionsManager.h"

#include "platform/Files.h"
#include "support/CategoryLog.h"
#include "support/Disk.h"
#include "support/Fixture.h"

namespace fq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const QString Root = World::Server + "/races/1/xml/";
const QString Remote = Root + "versions.xml";
const QString Tour = Root + "tour.xml";

// Some tests compare the stored file with this byte for byte, so the layout must match what the
// manager writes, line breaks included.
QByteArray versions(const QByteArray& version)
{
    return "<keyvalues>\n<keyvalue key=\"tour.xml\"><![CDATA[" + version + "]]></keyvalue>\n</keyvalues>\n";
}

/// A document of about that many MiB, which tells what it is by its first letter.
QByteArray large(int mebibytes, char letter)
{
    return "<t>" + QByteArray(mebibytes * 1024 * 1024, letter) + "</t>";
}

// Joins one manager, one loader that consults it and a log of the manager's events, on top of the
// fixture's clock, server and folders.
class VersionsManagerTest : public Fixture<> {
protected:
    VersionsManagerTest()
    {
        manager->localRoot = "xml/";
        manager->remoteRoot = Root;
        manager->fileName = "versions.xml";
        // In seconds: the first test sees a poll after 60000 ms.
        manager->delay = 60;
        // Error is watched too, so a log with nothing but Loaded also proves that no error was
        // announced.
        events.watch(*manager, VersionsManager::Loaded, VersionsManager::Error);
        loader.versionsManager = manager;
    }

    /// Version 7 is stored, and the server has version 8.
    void startOutOfDate()
    {
        // Both files must be in place before load, which reads the stored versions.
        ASSERT_TRUE(Files::write(local + "/tour.xml", "<t>old</t>"));
        ASSERT_TRUE(Files::write(local + "/versions.xml", versions("7")));
        http.serve(Remote, versions("8"));
        http.serve(Tour, "<t>new</t>");
        manager->load();
        settle();
        // Forgets the request for the versions file, so that tests count only what they cause
        // themselves.
        http.requests.clear();
    }

    /// The text of the document that a loader gets for the URL, or "failed".
    QString load(const QString& url = Tour)
    {
        // The callbacks append, so a second answer or a failure after a success would show in the
        // text.
        QString got;
        loader.loadString(url,
                          {.successSelector = [&](const XmlElement& xml, const Token&) { got += xml.text(); },
                           .errorSelector = [&](const Token&) { got += "failed"; },
                           .kind = {u"t", u"the race document"}});
        settle();
        return got;
    }

    std::optional<QString> decide(const QString& url)
    {
        // Only the decision matters here: the callback does nothing, and the handle of any
        // download ends with this function. The result is a URL of the copy, WaitForCallback, or
        // nothing when the manager leaves the URL to the loader.
        Fetch download;
        return manager->urlForStringAddRandom(
            url, false, [](const auto&...) {}, download);
    }

    // Must agree with the localRoot set in the constructor.
    const QString local = folders.storage() + "/xml";
    std::shared_ptr<VersionsManager> manager = std::make_shared<VersionsManager>();
    XMLLoader loader;
    // Declared last and so destroyed first, before the manager and the loader that it watches.
    EventLog events;
};

TEST_F(VersionsManagerTest, AnnouncesOncePerLoadWhenBothFilesHaveSettledAndKeepsOnePoll)
{
    // The server stays silent, so the remote file can settle only by running into the limit of
    // 8000 ms. The local file is missing and settles earlier, but Loaded has to wait for both.
    http.hold(Remote);
    manager->load();
    advance(7999);
    EXPECT_TRUE(manager->localError);
    EXPECT_THAT(events.take(), IsEmpty());
    advance(1);
    EXPECT_TRUE(manager->remoteError);
    EXPECT_THAT(events.take(), ElementsAre("VersionsManager_Loaded"));

    http.release(Remote);
    http.serve(Remote, versions("8"));
    // After a failure the next attempt comes within 5 seconds, not after the full delay, and its
    // success is not announced again.
    advance(5000);
    EXPECT_FALSE(manager->remoteError);
    EXPECT_EQ(manager->remoteVersions->valueForKey("tour.xml"), "8");
    advance(59999);
    EXPECT_EQ(http.count(Remote), 2);
    EXPECT_THAT(events.take(), IsEmpty());

    // Loading again forgets the remote versions and asks at once, which is request 3; the poll a
    // minute later is request 4. A poll left over from the first load would fall due in that
    // minute too and make it 5.
    manager->load();
    EXPECT_THAT(manager->remoteVersions->allKeys(), IsEmpty());
    advance(60000);
    EXPECT_EQ(http.count(Remote), 4);
    EXPECT_THAT(events.take(), ElementsAre("VersionsManager_Loaded"));

    // After reset the manager stays silent: a further load makes no request and announces nothing.
    manager->reset();
    manager->load();
    advance(600000);
    EXPECT_EQ(http.count(Remote), 4);
    EXPECT_THAT(events.take(), IsEmpty());
    EXPECT_FALSE(manager->save());
}

TEST_F(VersionsManagerTest, WithoutAStorageFolderItSettlesAtOnceAndStandsAside)
{
    ASSERT_TRUE(QDir(folders.storage()).removeRecursively());

    manager->load();

    // No time has passed since load, so the announcement came during the call itself.
    EXPECT_THAT(events.take(), ElementsAre("VersionsManager_Loaded"));
    EXPECT_TRUE(manager->localError && manager->remoteError);
    // Even a known newer version must not start a download that could not be stored.
    manager->remoteVersions->setValueForKey("8", "tour.xml");
    EXPECT_EQ(decide(Tour), std::nullopt);
}

TEST_F(VersionsManagerTest, DecidesByNetworkVersionsAndCopy)
{
    const QString wait = "VersionsManager_WaitForCallback";
    const QString copy = "app-storage:/xml/tour.xml";
    // withCopy and withoutCopy are the decisions when the stored file exists and when it does not;
    // an empty version means that none is known. Any difference calls for a download, even 8
    // stored against 7 announced. With no remote version the copy serves only if the poll failed,
    // since a good poll that omits the file leaves it to the loader. Offline, a copy serves
    // whatever the versions say.
    const struct {
        bool reachable, pollFailed;
        QString remote, local;
        std::optional<QString> withCopy, withoutCopy;
        bool confirmed;
    } cases[] = {
        {true, false, "8", "", wait, wait, true},  {true, false, "8", "7", wait, wait, false},
        {true, true, "7", "8", wait, wait, false}, {true, false, "7", "7", copy, {}, true},
        {true, true, "", "7", copy, {}, true},     {true, false, "", "7", {}, {}, true},
        {false, false, "8", "7", copy, {}, false}, {false, false, "", "", copy, {}, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        manager->reachable = row.reachable;
        manager->remoteError = row.pollFailed;
        // Each row reuses the same manager, so a version left from the row before has to be
        // cleared.
        for (const auto& [known, version] :
             {std::pair{manager->remoteVersions, row.remote}, {manager->localVersions, row.local}})
            version.isEmpty() ? known->deleteAllKeys() : known->setValueForKey(version, "tour.xml");

        ASSERT_TRUE(Files::write(local + "/tour.xml", "<t/>"));
        EXPECT_EQ(decide(Tour), row.withCopy);
        QFile::remove(local + "/tour.xml");
        EXPECT_EQ(decide(Tour), row.withoutCopy);
        // Confirmation fails only where both versions are known and differ.
        EXPECT_EQ(manager->confirmVersionForURL(Tour), row.confirmed);
    }
}

TEST_F(VersionsManagerTest, ServesOnlyPlainHttpUnderItsRoots)
{
    startOutOfDate();
    for (const QString path : {"../a.xml", "%2e%2e/a.xml", "a/../../a.xml", "..%2Fa.xml", ""}) {
        // Gives each path a version, so that the refusal must come from the path and not from an
        // unknown file. The empty path is the root itself.
        manager->remoteVersions->setValueForKey("1", path);
        EXPECT_EQ(decide(Root + path), std::nullopt) << path.toStdString();
    }
    EXPECT_EQ(decide(Server + "/races/2/xml/tour.xml"), std::nullopt);

    // A local root that climbs out of the storage folder disables both the copies and saving.
    manager->localRoot = "../";
    EXPECT_EQ(decide(Tour), std::nullopt);
    EXPECT_FALSE(manager->save());

    manager->localRoot = "xml/";
    manager->remoteRoot = "https://races.test/";
    EXPECT_EQ(decide("https://races.test/tour.xml"), std::nullopt);
    // Stored 7 and announced 8 would deny this if the URL were matched to tour.xml; an https root
    // takes it out of the manager's hands.
    EXPECT_TRUE(manager->confirmVersionForURL("https://races.test/tour.xml"));
}

TEST_F(VersionsManagerTest, KeepsCopiesInAFolderOfTheirOwnAndNeverOnAFileOfTheApps)
{
    startOutOfDate();
    // Files that belong to the app and share the storage folder with the copies.
    const QStringList own{"stores/PelomaraFavorites.json",
                          "userDefaults.xml",
                          Folders::versionMarker(),
                          "tiles/data8/1",
                          "extras/help.html",
                          "extra_tabs.xml"};
    for (const QString& file : own)
        ASSERT_TRUE(Files::write(folders.storage() + u'/' + file, "kept"));
    const QStringList before = filesIn(folders.storage());

    // Spellings of the storage folder itself, paths that leave it, and names of the app's own
    // folders and files. Some differ in case only, which would still meet the same folder on a
    // file system that ignores case.
    const QStringList roots{"./",
                            "",
                            ".",
                            "/",
                            "xml/..",
                            "../",
                            "/stores/",
                            "Stores",
                            "xml/../stores/x/",
                            "tiles/",
                            "EXTRAS/",
                            "extra_tabs.xml/",
                            "userDefaults.xml",
                            "%2e/../",
                            Folders::versionMarker()};
    for (const QString& root : roots) {
        SCOPED_TRACE(root.toStdString());
        manager->localRoot = root;
        for (const QString& file : own) {
            manager->remoteVersions->setValueForKey("9", file);
            http.serve(Root + file, "<t>race</t>");
            EXPECT_EQ(decide(Root + file), std::nullopt) << file.toStdString();
            // Refusing to keep a copy must not cost the user the document, which still arrives
            // from the server.
            EXPECT_EQ(load(Root + file), "race");
        }
        EXPECT_FALSE(manager->save());
    }
    EXPECT_EQ(filesIn(folders.storage()), before);

    manager->localRoot = "xml/";
    // A document stored under the name of the versions file would overwrite the manager's own
    // record, so other spellings of that name are refused too.
    for (const QString file : {"versions.xml", "./VERSIONS.xml", "a/../versions.xml"}) {
        manager->remoteVersions->setValueForKey("9", file);
        EXPECT_EQ(decide(Root + file), std::nullopt) << file.toStdString();
    }
    manager->fileName = "sub/versions.xml";
    // A copy named "sub" would take the place of the folder that the versions file needs.
    manager->remoteVersions->setValueForKey("9", "sub");
    EXPECT_EQ(decide(Root + "sub"), std::nullopt);
    // An ordinary document is still managed, so the refusals above are not a general stop.
    EXPECT_EQ(decide(Tour), VersionsManager::WaitForCallback);
}

TEST_F(VersionsManagerTest, DownloadsANewVersionOnceAndRecordsTheVersionItSetOutFor)
{
    startOutOfDate();

    EXPECT_EQ(load(), "new");
    EXPECT_THAT(filesIn(local), ElementsAre("tour.xml=<t>new</t>", "versions.xml=" + versions("8")));
    // The second load reads the copy, which is why one request is all there is.
    EXPECT_EQ(load(), "new");
    EXPECT_THAT(http.requests, ElementsAre(Tour + "?random=1878742800000"));

    manager->remoteVersions->setValueForKey("9", "tour.xml");
    loader.loadString(Tour);
    // The download has to set out while 9 is the announced version, before 10 arrives.
    loader.loadAllWaitingLoads();
    manager->remoteVersions->setValueForKey("10", "tour.xml");
    settle();
    EXPECT_EQ(http.count(Tour), 2);
    // Recording 10 would pass the older text off as current; with 9 recorded, the next decision
    // sees a difference and downloads again.
    EXPECT_EQ(manager->localVersions->valueForKey("tour.xml"), "9");
}

TEST_F(VersionsManagerTest, KeepsACopyAsLargeAsARaceMayBe)
{
    startOutOfDate();
    // Above the limit of a document that names no other.
    const QByteArray large = "<t>" + QByteArray(6 * AnswerSize::MiB, ' ') + "new</t>";
    http.serve(Tour, large);

    EXPECT_TRUE(load().endsWith("new"));
    EXPECT_EQ(Files::read(local + "/tour.xml"), large);
    EXPECT_EQ(manager->localVersions->valueForKey("tour.xml"), "8");
    // With the server's file gone, the second load can only succeed from the copy, so reading must
    // allow the same size as storing.
    http.remove(Tour);
    EXPECT_TRUE(load().endsWith("new"));
}

TEST_F(VersionsManagerTest, AFaultFallsBackOnTheCopyWhenThereIsOne)
{
    startOutOfDate();
    http.remove(Tour);

    // The old copy is better than nothing, though its version is out of date.
    EXPECT_EQ(load(), "old");
    QFile::remove(local + "/tour.xml");
    EXPECT_EQ(load(), "failed");
    // The fallback recorded no version, so the second load asked the server again.
    EXPECT_EQ(http.count(Tour), 2);
}

TEST_F(VersionsManagerTest, ADownloadThatIsNotTheDocumentFailsAndIsNeitherStoredNorRecorded)
{
    startOutOfDate();
    const QStringList before = filesIn(local);

    // In turn: a document cut short, HTML that is not well-formed XML, a well-formed page with the
    // wrong root element, and an empty answer. The third is caught only by the kind that the
    // loader asks for.
    for (const char* answer :
         {"<t>ne", "<html><body>Log in<br></body></html>",
          "<html xmlns='http://www.w3.org/1999/xhtml'><body>Log in<br/></body></html>", ""}) {
        http.serve(Tour, answer);
        EXPECT_EQ(load(), "failed") << answer;
        EXPECT_EQ(filesIn(local), before);
        // Version 7 stays recorded, so the document still counts as out of date.
        EXPECT_FALSE(manager->confirmVersionForURL(Tour));
    }
}

TEST_F(VersionsManagerTest, AFailedWriteStillHandsTheTextOverAndRecordsNothing)
{
    startOutOfDate();

    // First the copy does not fit, then only the versions file.
    for (const auto& [room, copy] : {std::pair{5, "tour.xml=<t>old</t>"}, {20, "tour.xml=<t>new</t>"}}) {
        // The temporary FullDisk lives to the end of the full expression, so the disk is short of
        // room during load only and not for the checks below.
        const QString got = (FullDisk(room), load());
        EXPECT_EQ(got, "new");
        EXPECT_THAT(filesIn(local), ElementsAre(copy, "versions.xml=" + versions("7")));
        // With 7 kept in memory too, the next load tries the download again instead of trusting a
        // copy without a record.
        EXPECT_EQ(manager->localVersions->valueForKey("tour.xml"), "7");
    }
}

TEST_F(VersionsManagerTest, EncodingsAndOddNamesSurviveATripThroughAStoredCopy)
{
    // The names hold a space, a literal percent sequence and a hash, which must not be taken for
    // URL syntax on the way to disk and back. The contents differ in byte order mark and declared
    // encoding.
    const std::pair<QString, QByteArray> files[] = {
        {"plain.xml", "<t>Zoë</t>"},
        {"new folder/marked%20é.xml", "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><t>Zoë</t>"},
        {"latin#1.xml", "<?xml version='1.0' encoding='ISO-8859-1'?><t>Zo\xEB</t>"}};
    for (const auto& [path, bytes] : files) {
        SCOPED_TRACE(path.toStdString());
        http.serve(Root + path, bytes);
        // No version is known yet, so this load bypasses the copies. The next one downloads and
        // stores, and the third must live on the copy, which makes two requests in all.
        EXPECT_EQ(load(Root + path), "Zoë");
        manager->remoteVersions->setValueForKey("1", path);
        EXPECT_EQ(load(Root + path), "Zoë");
        http.remove(Root + path);
        EXPECT_EQ(load(Root + path), "Zoë");
        EXPECT_EQ(http.count(Root + path), 2);
    }
}

TEST_F(VersionsManagerTest, KeepsWithinItsBudgetByDroppingTheCopiesUsedLongestAgo)
{
    // The sizes below are chosen for this budget: three copies of 20 MiB and one of 5 make 65 MiB,
    // just over 64.
    static_assert(VersionsManager::CopiesBudget == 64 * 1024 * 1024);
    // Three copies of 20 MiB, well past the limit of most answers, fit with the versions file. An earlier run
    // left one more, used long ago, which takes the folder past the budget.
    KeyValueDictionary recorded;
    for (const char file : {'e', 'a', 'b', 'c'}) {
        ASSERT_TRUE(Files::write(local + u'/' + file + ".xml", large(file == 'e' ? 5 : 20, file)));
        recorded.setValueForKey("1", QString(file) + ".xml");
    }
    QFile early(local + "/e.xml");
    early.open(QIODevice::ReadOnly);
    // The modification time tells when a copy was last used, so this makes e the first to go.
    early.setFileTime(QDateTime::fromMSecsSinceEpoch(0), QFileDevice::FileModificationTime);
    early.close();
    ASSERT_TRUE(
        Files::write(local + "/versions.xml", KeyValueLoader::writeDictionaryToXML(recorded)->toUtf8()));
    // Added after the local file was written, so only the server knows of d and it must be
    // downloaded.
    recorded.setValueForKey("1", "d.xml");
    http.serve(Remote, KeyValueLoader::writeDictionaryToXML(recorded)->toUtf8());
    http.serve(Root + "b.xml", large(20, 'b'));
    http.serve(Root + "d.xml", large(5, 'd'));
    const auto copy = [&](char file) { return decide(Root + file + ".xml"); };
    const auto first = [&](char file) { return load(Root + file + ".xml").left(1); };
    // Gives the first letters of the file names in order; v is the versions file.
    const auto kept = [&] {
        QString files;
        for (const QString& file : QDir(local).entryList(QDir::Files))
            files += file.front();
        return files;
    };

    manager->load();
    settle();
    // Loading alone already trims the folder, and the version of e goes with its copy.
    EXPECT_EQ(kept(), "abcv");
    EXPECT_FALSE(manager->localVersions->valueForKey("e.xml"));
    // Being chosen counts as use. The pauses keep the times apart, so b is now the one used
    // longest ago, then c, then a.
    for (const char file : {'b', 'c', 'a'}) {
        EXPECT_EQ(copy(file), "app-storage:/xml/" + QString(file) + ".xml");
        advance(1000);
    }

    EXPECT_EQ(first('d'), "d");
    // d brings 60 MiB to 65, so b has to make room.
    EXPECT_EQ(kept(), "acdv");
    const QByteArray onDisk = Files::read(local + "/versions.xml").value_or("");
    EXPECT_TRUE(onDisk.contains("\"a.xml\"") && onDisk.contains("\"d.xml\"") && !onDisk.contains("\"b.xml\"")
                && !onDisk.contains("\"e.xml\""));
    advance(1000);

    // Back from the server, in place of the copy used longest ago now.
    EXPECT_EQ(first('b'), "b");
    // Storing b again makes 65 MiB once more, and this time c is the oldest.
    EXPECT_EQ(kept(), "abdv");
    EXPECT_FALSE(manager->localVersions->valueForKey("c.xml"));
    // Read from the copy now, larger as it is than a plain document may be.
    EXPECT_EQ(first('b'), "b");
    // One request each for the versions file, d and b; the last load of b added none.
    EXPECT_EQ(http.requests.size(), 3);
    EXPECT_EQ(http.count(Root + "d.xml") + http.count(Root + "b.xml"), 2);
}

TEST_F(VersionsManagerTest, NeverWritesThroughASymbolicLinkNorOutsideItsFolder)
{
    const QString favorites = folders.storage() + "/stores/PelomaraFavorites.json";
    const QString elsewhere = scratch.path() + "/elsewhere";
    // Each row gives the link within the storage folder, what it points to, and the document whose
    // copy would pass through it. The link stands for the file itself, a folder on the way or the
    // whole local root.
    const struct {
        QString link, target, file;
    } links[] = {
        {"xml/tour.xml", favorites, "tour.xml"},
        {"xml/live", folders.storage() + "/stores", "live/PelomaraFavorites.json"},
        {"xml/live", elsewhere, "live/tour.xml"},
        {"xml", folders.storage() + "/stores", "PelomaraFavorites.json"},
        {"xml", elsewhere, "tour.xml"},
        // A link to what does not exist yet has no real path to give it away.
        {"xml/tour.xml", elsewhere + "/later.xml", "tour.xml"},
    };
    for (const auto& [link, target, file] : links) {
        SCOPED_TRACE(link.toStdString() + " -> " + target.toStdString());
        // Written anew for each row, so that a changed target shows as something other than
        // "kept".
        ASSERT_TRUE(Files::write(favorites, "kept") && Files::write(elsewhere + "/tour.xml", "kept")
                    && Files::write(elsewhere + "/PelomaraFavorites.json", "kept"));
        ASSERT_TRUE(QDir().mkpath(local + "/live"));
        const QString path = folders.storage() + u'/' + link;
        // Clears whatever stands at the path, folder or file, since a link cannot be made over it.
        QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));

        const CategoryLog log("fernaquil.storage");
        // No stored version against an announced 2 calls for a download, so the manager has a
        // reason to write.
        manager->localVersions->deleteAllKeys();
        manager->remoteVersions->setValueForKey("2", file);
        http.serve(Root + file, "<t>race</t>");
        EXPECT_EQ(load(Root + file), "race");
        EXPECT_EQ(load(Root + file), "race");
        // Both loads went to the server: nothing was stored, and nothing was read through the
        // link.
        EXPECT_EQ(http.count(Root + file), 2);

        EXPECT_THAT(filesIn(folders.storage() + "/stores"), ElementsAre("PelomaraFavorites.json=kept"));
        // The exact list also shows that later.xml was not created through the dangling link.
        EXPECT_THAT(filesIn(elsewhere), ElementsAre("PelomaraFavorites.json=kept", "tour.xml=kept"));
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_GE(log.count("symbolic link"), 1);
        // Several rows use the same document name, so requests left over would spoil the next
        // count.
        http.requests.clear();
        QFile::remove(path);
    }
}

TEST_F(VersionsManagerTest, ADownloadOutlivesItsManager)
{
    startOutOfDate();
    // Drops the Loaded event of the set-up, so that the log holds only the loader's events at the
    // end.
    events.take();
    events.watch(loader, XMLLoader::Loaded, XMLLoader::Error);

    loader.loadString(Tour);
    // Releases the fixture's pointer while the download is under way; this is not the manager's
    // own reset.
    manager.reset();
    settle();

    // The load still ends exactly once, and in success.
    EXPECT_THAT(events.take(), ElementsAre("XMLLoader_Loaded"));
}

} // namespace
} // namespace fq::test
