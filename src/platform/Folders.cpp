/*
 * Turns relative paths and URLs into absolute paths under the install or storage folder. Relative
 * paths are first normalised by confined, whose empty result means the folder itself and whose
 * nullopt means refusal, so callers must keep the two apart. URLs are decoded here before they
 * take the same route.
 */
#include "platform/Folders.h"

#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace fq {
namespace {

// Resolves the segments as text, without touching the disk. "/a/./b//../c" gives "a/c", losing its
// leading slash too; "a/../../c" gives none, because the second ".." finds nothing left to remove.
std::optional<QString> withoutDotSegments(const QString& path)
{
    QStringList kept;
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment.contains(QChar::Null) || (segment == u".." && kept.isEmpty()))
            return std::nullopt;
        if (segment == u"..")
            kept.removeLast();
        else if (segment != u".")
            kept.append(segment);
    }
    return kept.join(u'/');
}

std::optional<QString> inside(const QString& folder, const QString& relative)
{
    const auto path = Folders::confined(relative);
    if (!path)
        return std::nullopt;
    return path->isEmpty() ? folder : folder + u'/' + *path;
}

/// Besides the named ones, what the first run copies from the install folder, but for the copies' "xml".
const QStringList& ownEntries()
{
    // Built on the first call rather than at program start, as the marker's name is computed from
    // the settings' version.
    static const QStringList entries{Folders::StoresFolder,     Folders::TilesFolder,
                                     Folders::ExtrasFolder,     Folders::ExtraTabsFile,
                                     Folders::UserDefaultsFile, Folders::versionMarker()};
    return entries;
}

QString decoded(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

} // namespace

// Absolute paths keep their meaning when the working directory changes. A failed mkpath goes
// unreported here; storageAvailable shows it, looking at the disk on each call.
Folders::Folders(const QString& install, const QString& storage)
    : _install(QDir(install).absolutePath()), _storage(QDir(storage).absolutePath())
{
    QDir().mkpath(_storage);
}

QString Folders::versionMarker()
{
    return Settings::version() + ".txt";
}

QString Folders::defaultInstall()
{
#ifdef Q_OS_ANDROID
    return "assets:/install";
#else
    return QCoreApplication::applicationDirPath() + "/../share/fernaquil";
#endif
}

QString Folders::defaultStorage()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool Folders::storageAvailable() const
{
    return QFileInfo(_storage).isDir();
}

std::optional<QString> Folders::installPath(const QString& relative) const
{
    return inside(_install, relative);
}

std::optional<QString> Folders::storagePath(const QString& relative) const
{
    return inside(_storage, relative);
}

std::optional<QString> Folders::storageFolderOfItsOwn(const QString& relative) const
{
    // Normalising comes before the comparison, so "x/../Stores/a" is seen as "Stores/a" and
    // refused.
    const auto path = confined(relative);
    if (!path || path->isEmpty())
        return std::nullopt;
    // Case-blind, for the file systems that are.
    const QString first = path->section(u'/', 0, 0);
    if (ownEntries().contains(first, Qt::CaseInsensitive))
        return std::nullopt;
    return _storage + u'/' + *path;
}

std::optional<QString> Folders::pathForUrl(const QString& url) const
{
    const auto pathAfter = [&](const QString& scheme) {
        // Fragment and query are cut before decoding, so that an encoded '#' or '?' stays in the
        // name: "app:/a%23b.html?x=1#top" gives "a#b.html".
        return decoded(url.sliced(scheme.size()).section(u'#', 0, 0).section(u'?', 0, 0));
    };
    if (url.startsWith(InstallScheme))
        return installPath(pathAfter(InstallScheme));
    if (url.startsWith(StorageScheme))
        return storagePath(pathAfter(StorageScheme));
    if (url.startsWith(u"file://"))
        return QUrl(url).toLocalFile();
    return std::nullopt;
}

std::optional<QString> Folders::confined(const QString& relative)
{
    // Decoding serves only this check: "%2e%2e/x" is refused as "../x", but "a%20b" comes back
    // with its "%20" as written.
    if (relative.contains(u'%') && !withoutDotSegments(decoded(relative)))
        return std::nullopt;
    return withoutDotSegments(relative);
}

} // namespace fq
