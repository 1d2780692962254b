#pragma once

#include <QString>

#include <optional>

/// Whole-file reads and writes. A write takes effect completely or not at all, and a failed one is logged.
namespace fq::Files {

/// The most that is read from one file or one HTTP answer.
inline constexpr qint64 MaxSize = 32LL * 1024 * 1024;

/// None for anything but a readable regular file within `MaxSize`.
std::optional<QByteArray> read(const QString& path);

/// Makes the folders that are missing.
bool write(const QString& path, const QByteArray& bytes);

/// Replaces `to` with a copy of the file or folder `from`. The old one stays until the copy is whole.
bool replaceWithCopy(const QString& from, const QString& to);

} // namespace fq::Files
