/*
 * Decides for each requested URL whether a stored copy will do, a new one must be downloaded, or
 * the caller should fetch it directly. A load fills two dictionaries through one loader, and
 * settle notes each result and announces once both are in. A request then compares the two
 * versions of its path; a download is checked, written and recorded in the local file. Before a
 * copy is written, and when the local file settles, old copies are removed to keep the folder
 * within its budget.
 */
#include "utilities/xml/VersionsManager.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Logging.h"
#include "platform/Numbers.h"
#include "utilities/general/NetUtils.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace fq {
namespace {

constexpr double LocalTimeout = 5;
constexpr double RemoteTimeout = 8;
constexpr double RemoteRetryDelay = 5;
constexpr DocumentKind VersionsFile{u"keyvalues", u"the versions file"};

QString storageUrl(const QString& path)
{
    // The path must lie below the storage folder, since its length plus one slash is cut off
    // blindly. With storage at /s, the path /s/race/a b.xml gives race/a%20b.xml; slashes stay
    // unescaped.
    const QString relative = path.sliced(Folders::instance().storage().size() + 1);
    return NetUtils::PLATFORM_DOCUMENTS + QString::fromLatin1(QUrl::toPercentEncoding(relative, "/"));
}

/// Whether a write to a path inside the storage folder stays there: no step below the storage folder is a
/// symbolic link, and the real path of what exists on the way is the one that its name says.
bool reachedWithoutLinks(const QString& path)
{
    const QString storage = Folders::instance().storage();
    QString step = storage;
    for (const QString& name : path.sliced(storage.size() + 1).split(u'/')) {
        // The link test has to come before the existence test: a link whose target is missing
        // counts as not existing, and would pass for a folder yet to be made.
        const QFileInfo entry(step + u'/' + name);
        if (entry.isSymLink())
            return false;
        // What is missing is made as plain folders.
        if (!entry.exists())
            break;
        step = entry.filePath();
    }
    // The storage folder itself may be reached through a link, as both sides resolve it. Only the
    // part below it has to match its name.
    return QFileInfo(step).canonicalFilePath()
           == QFileInfo(storage).canonicalFilePath() + step.sliced(storage.size());
}

/// Marks the copy as used now.
void touch(const QString& path)
{
    // The time can only be set on an open file, and opening it for reading leaves the content
    // alone. If it cannot be opened, the copy merely looks older to makeRoom.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(Numbers::toInt64(Clock::instance().now())),
                         QFileDevice::FileModificationTime);
}

} // namespace

VersionsManager::VersionsManager()
{
    _subscriptions << versionsLoader.addEventListener(
        KeyValueLoader::Loaded, [this](const KeyValueLoaderEvent& event) { settle(event, true); });
    _subscriptions << versionsLoader.addEventListener(
        KeyValueLoader::Error, [this](const KeyValueLoaderEvent& event) { settle(event, false); });
}

void VersionsManager::load()
{
    if (!isConfigured())
        return;
    startOver();
    if (!Folders::instance().storageAvailable()) {
        // No request is sent, so nothing would settle later: both files count as failed, and
        // Loaded goes out before load returns.
        localError = remoteError = true;
        announceWhenSettled();
        return;
    }
    if (const auto path = localPath(*fileName)) {
        versionsLoader.loadString(storageUrl(*path),
                                  {.data = localVersions, .timeout = LocalTimeout, .kind = VersionsFile});
    } else {
        qCWarning(logStorage).noquote() << "Keeping no stored copies in" << *localRoot << "for" << *fileName;
        localError = true;
    }
    // The delay equals its maximum, so failures before the first success are retried at a steady
    // pace without back-off. After a success, the loader takes over the configured poll delay.
    versionsLoader.loadString(*remoteRoot + *fileName, {.data = remoteVersions,
                                                        .retry = XMLLoader::RetryForever,
                                                        .delay = RemoteRetryDelay,
                                                        .maxDelay = RemoteRetryDelay,
                                                        .timeout = RemoteTimeout,
                                                        .delayAfterSuccess = delay,
                                                        .kind = VersionsFile});
}

bool VersionsManager::save() const
{
    const auto path = isConfigured() ? localPath(*fileName) : std::nullopt;
    const auto text = path ? KeyValueLoader::writeDictionaryToXML(*localVersions) : std::nullopt;
    return text && Files::write(*path, text->toUtf8());
}

void VersionsManager::reset()
{
    // With the names gone, a download still under way finds no copy path in store, and its text is
    // not kept.
    startOver();
    localRoot = remoteRoot = fileName = std::nullopt;
}

std::optional<QString> VersionsManager::urlForStringAddRandom(const QString& url, bool addRandom,
                                                              DownloadCallback callback, Fetch& download,
                                                              const DocumentKind& kind)
{
    const auto relative = relativePath(url);
    const auto path = relative ? copyPath(*relative) : std::nullopt;
    if (!path || !Folders::instance().storageAvailable())
        return std::nullopt;

    const bool haveCopy = QFileInfo(*path).isFile();
    const auto remoteVersion = remoteVersions->valueForKey(*relative);
    // A path with no local version counts as outdated too: remote 7 against local 6 or none
    // downloads, 7 against 7 does not.
    if (reachable && remoteVersion && remoteVersion != localVersions->valueForKey(*relative)) {
        download = startDownload({url, addRandom, std::move(callback), *remoteVersion, haveCopy, *relative,
                                  *path, NetUtils::urlAfterSmartDecodingAddRandom(url, addRandom), kind});
        return WaitForCallback;
    }
    // When reachable, a listed version equals the local one by now. An unlisted path gets its copy
    // only if the latest poll failed; otherwise nothing vouches for the copy, and the caller
    // fetches the URL.
    if (haveCopy && (!reachable || remoteVersion || remoteError)) {
        touch(*path);
        return storageUrl(*path);
    }
    return std::nullopt;
}

bool VersionsManager::confirmVersionForURL(const QString& url) const
{
    const auto relative = relativePath(url);
    if (!relative)
        return true;
    const auto local = localVersions->valueForKey(*relative);
    const auto remote = remoteVersions->valueForKey(*relative);
    return !local || !remote || local == remote;
}

void VersionsManager::startOver()
{
    // Requests are dropped first, so that no late answer can refill the dictionaries or set the
    // flags cleared below.
    versionsLoader.reset();
    localVersions->deleteAllKeys();
    remoteVersions->deleteAllKeys();
    localLoaded = localError = remoteLoaded = remoteError = loadedAnnounced = false;
}

void VersionsManager::settle(const KeyValueLoaderEvent& event, bool loaded)
{
    // Both files share one loader, so the dictionary's pointer tells which has settled. Room is
    // made only now, when the local versions are in memory and can be removed along with their
    // copies.
    if (event.keyValues == localVersions) {
        (loaded ? localLoaded : localError) = true;
        // A folder that an earlier run left too full.
        makeRoom({}, 0);
    } else {
        // One success counts for good, while the error follows the latest poll: a success and then
        // a failure leave both flags true.
        remoteLoaded = remoteLoaded || loaded;
        remoteError = !loaded;
    }
    announceWhenSettled();
}

void VersionsManager::announceWhenSettled()
{
    // The exchange comes last, so the flag is set only once both files have settled; later polls
    // then find it set and send nothing.
    if ((localLoaded || localError) && (remoteLoaded || remoteError) && !std::exchange(loadedAnnounced, true))
        dispatchEvent(Loaded);
}

std::optional<QString> VersionsManager::relativePath(const QString& url) const
{
    // What follows the root is the key in both versions files and the path below the local root.
    if (!isConfigured() || !remoteRoot->startsWith(NetUtils::NSURL_HTTP) || !url.startsWith(*remoteRoot))
        return std::nullopt;
    return url.sliced(remoteRoot->size());
}

std::optional<QString> VersionsManager::namedPath(const QString& relative) const
{
    const auto root = Folders::instance().storageFolderOfItsOwn(localRoot.value_or(QString()));
    const auto path = Folders::confined(relative);
    // An empty path is refused because it would name the root folder itself.
    if (!root || !path || path->isEmpty())
        return std::nullopt;
    return *root + u'/' + *path;
}

std::optional<QString> VersionsManager::localPath(const QString& relative) const
{
    const auto path = namedPath(relative);
    if (!path || reachedWithoutLinks(*path))
        return path;
    qCWarning(logStorage).noquote() << "Keeping no copy where a symbolic link leads:" << *path;
    return std::nullopt;
}

std::optional<QString> VersionsManager::copyPath(const QString& relative) const
{
    const auto copy = localPath(relative);
    const auto versions = localPath(fileName.value_or(QString()));
    if (!copy || !versions)
        return std::nullopt;
    // Nor in its way, as a file where its folder would be.
    const auto within = [](const QString& path, const QString& folder) {
        return path.startsWith(folder + u'/', Qt::CaseInsensitive);
    };
    // Case is ignored because some file systems treat such names as one file. With the versions
    // file at v/list.xml, the paths V/List.xml, v/list.xml/a and v are all refused.
    if (copy->compare(*versions, Qt::CaseInsensitive) == 0 || within(*copy, *versions)
        || within(*versions, *copy))
        return std::nullopt;
    return copy;
}

Fetch VersionsManager::startDownload(const VersionsManagerData& download)
{
    const QString copy = storageUrl(download.localPath);
    // The handlers hold their own copy of the download and only a weak pointer to the manager, so
    // the callback still gets its answer after the manager is gone. Storing works only while a
    // shared pointer owns the manager.
    return NetUtils::loadText(
        download.urlStringToLoad,
        [manager = weak_from_this(), download, copy](const QByteArray& text) {
            if (const auto self = manager.lock())
                self->store(download, text);
            // Given a URL and no text, the loader would take the outdated copy for the answer.
            download.callback(text.isEmpty() ? std::nullopt : std::optional(copy), text);
        },
        [download, copy] {
            // An outdated copy is better than none after a failure, and it is marked as used
            // because the caller is about to read it.
            if (download.haveLocalCopy)
                touch(download.localPath);
            download.callback(download.haveLocalCopy ? std::optional(copy) : std::nullopt, {});
        },
        {.maxBytes = AnswerSize::Race});
}

void VersionsManager::store(const VersionsManagerData& download, const QByteArray& text)
{
    // A cut-off answer or a hotel's login page must not replace a good copy. A link may have come meanwhile.
    const XmlPtr xml = XmlDocument::parse(text);
    // The path is worked out again because the roots may also have changed since the download
    // began.
    if (!xml || !download.kind.accepts(xml->root()) || copyPath(download.filename) != download.localPath)
        return;
    makeRoom(download.localPath, text.size());
    if (!Files::write(download.localPath, text))
        return;
    touch(download.localPath);
    const auto recorded = localVersions->valueForKey(download.filename);
    // If the server moves from 7 to 8 during the download, 7 is recorded, and the next request
    // sees the difference and downloads again.
    localVersions->setValueForKey(download.remoteVersion, download.filename);
    if (save())
        return;
    // Back to what the file says, so that the next request downloads again and has another go at it.
    if (recorded)
        localVersions->setValueForKey(*recorded, download.filename);
    else
        localVersions->deleteKey(download.filename);
}

void VersionsManager::makeRoom(const QString& path, qint64 incoming)
{
    const auto folder = Folders::instance().storageFolderOfItsOwn(localRoot.value_or(QString()));
    const auto versions = namedPath(fileName.value_or(QString()));
    if (!folder || !versions || !QFileInfo(*folder).isDir() || !reachedWithoutLinks(*folder))
        return;

    struct Copy {
        QString path;
        qint64 size;
        qint64 used;
    };
    std::vector<Copy> copies;
    qint64 total = incoming;
    // Links are neither followed nor counted: no copy is ever written through one.
    for (QDirIterator entries(*folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                              QDirIterator::Subdirectories);
         entries.hasNext();) {
        const QFileInfo entry = entries.nextFileInfo();
        // The file about to be replaced does not count, as the incoming size stands in for it.
        // With 60 MiB in other files and 5 MiB coming in, the total is 65 MiB and at least 1 MiB
        // must go, whatever the old copy's size.
        if (entry.filePath() == path)
            continue;
        total += entry.size();
        // The versions file counts towards the total but is never a candidate for removal.
        if (entry.filePath() != *versions)
            copies.push_back({entry.filePath(), entry.size(), entry.lastModified().toMSecsSinceEpoch()});
    }
    if (total <= CopiesBudget)
        return;

    std::ranges::sort(copies, [](const Copy& a, const Copy& b) {
        return std::tie(a.used, a.path) < std::tie(b.used, b.path);
    });
    QSet<QString> removed;
    // A file that cannot be removed keeps its size in the total, and the loop moves on to the next
    // oldest.
    for (auto copy = copies.begin(); total > CopiesBudget && copy != copies.end(); ++copy) {
        if (QFile::remove(copy->path)) {
            total -= copy->size;
            removed.insert(copy->path);
        }
    }
    if (removed.isEmpty())
        return;
    // A version left behind without its file would still match the server's, and
    // urlForStringAddRandom would then never download a new copy. Keys without a valid path map to
    // an empty string, which is not among the removed paths.
    localVersions->deleteKeysIf(
        [&](const QString& key) { return removed.contains(namedPath(key).value_or(QString())); });
    save();
}

} // namespace fq
