/*
 * Reads, writes and copies whole files, and replaces a file or folder with a copy. A plain file
 * goes through read and write, where QSaveFile does the replacing. Once a folder stands on either
 * side, the copy is first built beside the target under ".new", then swapped in by renames, with
 * the old entry parked under ".old". Both of those sibling names belong to this code, which
 * deletes whatever it finds there.
 */
#include "platform/Files.h"

#include "platform/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QSaveFile>

namespace fq::Files {
namespace {

void remove(const QString& path)
{
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

bool copyFile(const QString& from, const QString& to)
{
    // Not QFile::copy, which would carry the install folder's read-only permissions over.
    const auto bytes = read(from);
    // Tests the optional, not the bytes, so an empty file is copied too, while one above `MaxSize`
    // fails and with it the whole folder copy.
    return bytes && write(to, *bytes);
}

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator entries(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        // The iterator's paths begin with `from` as it was given: from "/a/b" to "/s/b.new",
        // "/a/b/c/d.txt" loses its first 4 characters and becomes "/s/b.new/c/d.txt".
        const QString target = to + entry.filePath().sliced(from.size());
        if (!(entry.isDir() ? QDir().mkpath(target) : copyFile(entry.filePath(), target)))
            return false;
    }
    return true;
}

/// A folder cannot be renamed over another, so the old one steps aside, and back if the new one fails.
bool swapIn(const QString& fresh, const QString& path)
{
    const QString old = path + QStringLiteral(".old");
    // A leftover folder of that name would make the rename below fail.
    remove(old);
    if (QFileInfo::exists(path) && !QDir().rename(path, old))
        return false;
    const bool swapped = QDir().rename(fresh, path);
    if (swapped)
        remove(old);
    else
        QDir().rename(old, path);
    return swapped;
}

} // namespace

std::optional<QByteArray> read(const QString& path)
{
    QFile file(path);
    if (const QFileInfo info(path);
        !info.isFile() || info.size() > MaxSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(file.size());
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    // Until commit() the bytes sit in a temporary file, which is discarded when this returns
    // without it.
    QSaveFile file(path);
    // Unbuffered, because Qt 6.4 commits a short file when it is the final flush that meets a full disk.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.commit())
        return true;
    qCWarning(logStorage).noquote() << "Could not write" << path + u':' << file.errorString();
    return false;
}

bool replaceWithCopy(const QString& from, const QString& to)
{
    const bool isFolder = QFileInfo(from).isDir();
    if (!isFolder && !QFileInfo(to).isDir())
        return copyFile(from, to);

    const QString fresh = to + QStringLiteral(".new");
    remove(fresh);
    if ((isFolder ? copyFolder(from, fresh) : copyFile(from, fresh)) && swapIn(fresh, to))
        return true;
    remove(fresh);
    qCWarning(logStorage).noquote() << "Could not copy" << from << "to" << to;
    return false;
}

} // namespace fq::Files
