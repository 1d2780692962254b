#pragma once

#include "platform/Singleton.h"

#include <QString>

#include <optional>

namespace fq {

/// The app's read-only install folder and its private storage folder.
///
/// Paths often come from a server, so each function here gives none for a path that would leave its folder.
class Folders : public Singleton<Folders> {
public:
    static inline const QString InstallScheme = QStringLiteral("app:/");
    static inline const QString StorageScheme = QStringLiteral("app-storage:/");

    /// Entries of the storage folder that the app keeps for itself.
    static inline const QString StoresFolder = QStringLiteral("stores");
    static inline const QString TilesFolder = QStringLiteral("tiles");
    static inline const QString UserDefaultsFile = QStringLiteral("userDefaults.xml");
    /// The app's own pages, in either folder.
    static inline const QString ExtrasFolder = QStringLiteral("extras");
    static inline const QString ExtraTabsFile = QStringLiteral("extra_tabs.xml");
    /// Says that this version's first run has copied the install folder's files.
    static QString versionMarker();

    /// Makes the storage folder when it is missing.
    Folders(const QString& install, const QString& storage);

    /// Where this platform keeps them. Both need the application object.
    static QString defaultInstall();
    static QString defaultStorage();

    const QString& install() const { return _install; }
    const QString& storage() const { return _storage; }
    bool storageAvailable() const;

    std::optional<QString> installPath(const QString& relative) const;
    std::optional<QString> storagePath(const QString& relative) const;

    /// A folder for files that come from elsewhere: none for the storage folder itself, for a path that
    /// leaves it, and for one that lies in, or is, an entry that the app keeps for itself.
    std::optional<QString> storageFolderOfItsOwn(const QString& relative) const;

    /// The file that an "app:/", "app-storage:/" or "file://" URL names; none for any other URL.
    std::optional<QString> pathForUrl(const QString& url) const;

    /// The path without its dot segments, or none when it climbs out, percent-encoded or not.
    static std::optional<QString> confined(const QString& relative);

private:
    QString _install;
    QString _storage;
};

} // namespace fq
