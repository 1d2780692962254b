#pragma once

#include "utilities/xml/KeyValueLoader.h"

namespace fq {

/// Gets the URL of the stored copy, if there is one to read, and the downloaded text, if any came.
using DownloadCallback = std::function<void(const std::optional<QString>& url, const QByteArray& text)>;

/// One download under way.
struct VersionsManagerData {
    QString urlString;
    bool addRandom = false;
    DownloadCallback callback;
    QString remoteVersion; ///< As it was when the download was decided on.
    bool haveLocalCopy = false;
    QString filename; ///< Relative to both roots.
    QString localPath;
    QString urlStringToLoad;
    DocumentKind kind;
};

/// Keeps copies of a race's data files in the storage folder, and tells loaders when a copy will do.
///
/// It compares two keyvalues files of path → version: the server's, which it polls, and its own record.
/// The copies keep within a budget: past it, those used longest ago go, and are downloaded again when needed.
/// A file's modification time says when it was last written or read, so that the order outlives the run.
class VersionsManager : public EventDispatcher, public std::enable_shared_from_this<VersionsManager> {
public:
    /// Sent once per `load`, when both versions files have loaded or failed.
    static constexpr EventType<> Loaded{"VersionsManager_Loaded"};
    /// Never sent: a failed file only changes where the loaders fetch from.
    static constexpr EventType<> Error{"VersionsManager_Error"};
    static inline const QString WaitForCallback = QStringLiteral("VersionsManager_WaitForCallback");
    /// What the copies folder holds at most, its versions file included.
    static constexpr qint64 CopiesBudget = 64 * AnswerSize::MiB;
    static_assert(AnswerSize::Race < CopiesBudget, "The largest copy fits on its own.");

    VersionsManager();

    void load();
    /// Writes `localVersions`; false when that fails.
    bool save() const;
    void reset();

    /// None (fetch the URL yourself), the URL of a stored copy, or `WaitForCallback`. With the last,
    /// `download` is set, and the callback follows unless the caller drops it. Only a document of that kind
    /// is stored.
    std::optional<QString> urlForStringAddRandom(const QString& url, bool addRandom,
                                                 DownloadCallback callback, Fetch& download,
                                                 const DocumentKind& kind = {});
    /// False only when both versions of the file are known and differ.
    bool confirmVersionForURL(const QString& url) const;

    KeyValueLoader versionsLoader;
    const std::shared_ptr<KeyValueDictionary> localVersions = std::make_shared<KeyValueDictionary>();
    const std::shared_ptr<KeyValueDictionary> remoteVersions = std::make_shared<KeyValueDictionary>();
    bool localLoaded = false;
    bool localError = false;
    bool remoteLoaded = false;
    bool remoteError = false; ///< The latest poll failed.
    bool loadedAnnounced = false;

    std::optional<QString> localRoot;  ///< A folder inside the storage folder, and none of the app's own.
    std::optional<QString> remoteRoot; ///< The URL prefix of every file served.
    std::optional<QString> fileName;   ///< The versions file, relative to both roots.
    double delay = 0;                  ///< Seconds between polls once one has succeeded.
    bool reachable = true;

private:
    bool isConfigured() const { return localRoot && remoteRoot && fileName; }
    void startOver();
    void settle(const KeyValueLoaderEvent& event, bool loaded);
    void announceWhenSettled();
    std::optional<QString> relativePath(const QString& url) const;
    /// Inside the local root, which must be a folder of its own in the storage folder.
    std::optional<QString> namedPath(const QString& relative) const;
    /// As `namedPath`, and none when a symbolic link lies on the way, since a write would follow it.
    std::optional<QString> localPath(const QString& relative) const;
    /// A file's stored copy, which is never the versions file.
    std::optional<QString> copyPath(const QString& relative) const;
    Fetch startDownload(const VersionsManagerData& download);
    void store(const VersionsManagerData& download, const QByteArray& text);
    /// Removes the copies used longest ago, with their versions, until `incoming` bytes fit in place of
    /// what `path` holds now. It lists the whole folder, so it runs only before a copy is written and once a
    /// load.
    void makeRoom(const QString& path, qint64 incoming);

    Subscriptions _subscriptions;
};

} // namespace fq
