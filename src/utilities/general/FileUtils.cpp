/*
 * Resolves relative paths through Folders and leaves the copying and writing to Files. A path that
 * cannot be resolved ends the call before Files is asked to change anything, and the result of
 * Files is otherwise passed on.
 */
#include "utilities/general/FileUtils.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QFileInfo>

namespace fq::FileUtils {

bool copyFileFromAppToStorage(const QString& path)
{
    const Folders& folders = Folders::instance();
    const auto from = folders.installPath(path);
    const auto to = folders.storagePath(path);
    // Replacing the storage folder itself would take the favourites with it.
    if (!from || !to || *to == folders.storage())
        return false;
    return !QFileInfo::exists(*from) || Files::replaceWithCopy(*from, *to);
}

bool writeFileWithContents(const QString& path, const QString& text)
{
    const auto file = Folders::instance().storagePath(path);
    return file && Files::write(*file, text.toUtf8());
}

} // namespace fq::FileUtils
