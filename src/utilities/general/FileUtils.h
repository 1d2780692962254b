#pragma once

#include <QString>

/// Writing into the storage folder. Paths are relative, and one that would leave its folder is an error.
/// Each function gives false after an error, and then leaves the old content in place.
namespace fq::FileUtils {

/// Replaces the storage folder's file or folder with the install folder's. A path that the install
/// folder lacks is no error, and nothing happens.
[[nodiscard]] bool copyFileFromAppToStorage(const QString& path);

/// As UTF-8 without a byte-order mark.
[[nodiscard]] bool writeFileWithContents(const QString& path, const QString& text);

} // namespace fq::FileUtils
