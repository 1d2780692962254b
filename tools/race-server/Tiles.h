#pragma once

#include <QByteArray>

#include <optional>

namespace fq::demo {

enum class TileStyle { Street, Hybrid };

/// One 256-pixel Web Mercator tile of the landscape as a PNG; none for a tile that the world does not have.
std::optional<QByteArray> mapTile(TileStyle style, int zoom, int column, int row);

} // namespace fq::demo
