#include "utilities/xml/VersionsManager.h"

#include "platform/Files.h"
#include "platform/Logging.h"
#include "utilities/general/NetUtils.h"

#include <QFileInfo>
#include <QUrl>

namespace fq {
namespace {

constexpr double LocalTimeout = 5;
constexpr double RemoteTimeout = 8;
constexpr double RemoteRetryDelay = 5;

QString storageUrl(const QString& path)
{
    const QString relative = path.sliced(Folders::instance().storage().size() + 1);
    return NetUtils::PLATFORM_DOCUMENTS + QString::fromLatin1(QUrl::toPercentEncoding(relative, "/"));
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
        localError = remoteError = true;
        announceWhenSettled();
        return;
    }
    if (const auto path = localPath(*fileName)) {
        versionsLoader.loadString(storageUrl(*path), {.data = localVersions, .timeout = LocalTimeout});
    } else {
        qCWarning(logStorage).noquote() << "Keeping no stored copies in" << *localRoot << "for" << *fileName;
        localError = true;
    }
    versionsLoader.loadString(*remoteRoot + *fileName, {.data = remoteVersions,
                                                        .retry = XMLLoader::RetryForever,
                                                        .delay = RemoteRetryDelay,
                                                        .maxDelay = RemoteRetryDelay,
                                                        .timeout = RemoteTimeout,
                                                        .delayAfterSuccess = delay});
}

bool VersionsManager::save() const
{
    const auto path = isConfigured() ? localPath(*fileName) : std::nullopt;
    const auto text = path ? KeyValueLoader::writeDictionaryToXML(*localVersions) : std::nullopt;
    return text && Files::write(*path, text->toUtf8());
}

void VersionsManager::reset()
{
    startOver();
    localRoot = remoteRoot = fileName = std::nullopt;
}

std::optional<QString> VersionsManager::urlForStringAddRandom(const QString& url, bool addRandom,
                                                              DownloadCallback callback, Fetch& download)
{
    const auto relative = relativePath(url);
    const auto path = relative ? copyPath(*relative) : std::nullopt;
    if (!path || !Folders::instance().storageAvailable())
        return std::nullopt;

    const bool haveCopy = QFileInfo(*path).isFile();
    const auto remoteVersion = remoteVersions->valueForKey(*relative);
    if (reachable && remoteVersion && remoteVersion != localVersions->valueForKey(*relative)) {
        download = startDownload({url, addRandom, std::move(callback), *remoteVersion, haveCopy, *relative,
                                  *path, NetUtils::urlAfterSmartDecodingAddRandom(url, addRandom)});
        return WaitForCallback;
    }
    if (haveCopy && (!reachable || remoteVersion || remoteError))
        return storageUrl(*path);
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
    versionsLoader.reset();
    localVersions->deleteAllKeys();
    remoteVersions->deleteAllKeys();
    localLoaded = localError = remoteLoaded = remoteError = loadedAnnounced = false;
}

void VersionsManager::settle(const KeyValueLoaderEvent& event, bool loaded)
{
    if (event.keyValues == localVersions) {
        (loaded ? localLoaded : localError) = true;
    } else {
        remoteLoaded = remoteLoaded || loaded;
        remoteError = !loaded;
    }
    announceWhenSettled();
}

void VersionsManager::announceWhenSettled()
{
    if ((localLoaded || localError) && (remoteLoaded || remoteError) && !std::exchange(loadedAnnounced, true))
        dispatchEvent(Loaded);
}

std::optional<QString> VersionsManager::relativePath(const QString& url) const
{
    if (!isConfigured() || !remoteRoot->startsWith(NetUtils::NSURL_HTTP) || !url.startsWith(*remoteRoot))
        return std::nullopt;
    return url.sliced(remoteRoot->size());
}

std::optional<QString> VersionsManager::localPath(const QString& relative) const
{
    const auto root = Folders::instance().storageFolderOfItsOwn(localRoot.value_or(QString()));
    const auto path = Folders::confined(relative);
    if (!root || !path || path->isEmpty())
        return std::nullopt;
    return *root + u'/' + *path;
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
    if (copy->compare(*versions, Qt::CaseInsensitive) == 0 || within(*copy, *versions)
        || within(*versions, *copy))
        return std::nullopt;
    return copy;
}

Fetch VersionsManager::startDownload(const VersionsManagerData& download)
{
    const QString copy = storageUrl(download.localPath);
    return NetUtils::loadText(
        download.urlStringToLoad,
        [manager = weak_from_this(), download, copy](const QByteArray& text) {
            if (const auto self = manager.lock())
                self->store(download, text);
            // Given a URL and no text, the loader would take the outdated copy for the answer.
            download.callback(text.isEmpty() ? std::nullopt : std::optional(copy), text);
        },
        [download, copy] {
            download.callback(download.haveLocalCopy ? std::optional(copy) : std::nullopt, {});
        },
        {.maxBytes = AnswerSize::Race});
}

void VersionsManager::store(const VersionsManagerData& download, const QByteArray& text)
{
    // A cut-off answer or a hotel's login page must not replace a good copy.
    if (!XmlDocument::parse(text) || !Files::write(download.localPath, text))
        return;
    const auto recorded = localVersions->valueForKey(download.filename);
    localVersions->setValueForKey(download.remoteVersion, download.filename);
    if (save())
        return;
    // Back to what the file says, so that the next request downloads again and has another go at it.
    if (recorded)
        localVersions->setValueForKey(*recorded, download.filename);
    else
        localVersions->deleteKey(download.filename);
}

} // namespace fq
