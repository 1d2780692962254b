#include "components/TileLoader.h"

#include "components/DecodedPicture.h"
#include "platform/Folders.h"
#include "platform/Logging.h"
#include "platform/NetworkGet.h"

#include <QNetworkDiskCache>

#include <algorithm>

namespace fq {
namespace {

constexpr qint64 Megabyte = 1000LL * 1000;
/// Some forty tiles, which is three screenfuls on a phone. The disk has the rest.
constexpr qint64 MemoryBytes = 10 * Megabyte;
constexpr qint64 DiskBytes = 150 * Megabyte;
constexpr qint64 MaxTileBytes = 4 * Megabyte;
/// What the tiles on their way may hold together; a tile that would go past it is tried again later.
constexpr qint64 TileBytesInFlight = 4 * MaxTileBytes;
constexpr int MaxTileSide = 1024;
constexpr qint64 MaxTilePixels = qint64{MaxTileSide} * MaxTileSide;

QImage readTile(const QByteArray& bytes)
{
    const QImage picture = decodePicture(bytes, MaxTilePixels, {MaxTileSide, MaxTileSide}).image;
    // In the format of a texture, so that nothing is left to convert while a frame waits.
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

} // namespace

TileLoader::TileLoader() : _budget(std::make_shared<ByteBudget>(TileBytesInFlight)), _memory(MemoryBytes)
{
    auto* disk = new QNetworkDiskCache(&_network);
    disk->setCacheDirectory(Folders::instance().storage() + u'/' + Folders::TilesFolder);
    disk->setMaximumCacheSize(DiskBytes);
    _network.setCache(disk);
    _decoder.setMaxThreadCount(1);
}

TileLoader::~TileLoader()
{
    _decoder.clear();
}

void TileLoader::setUrlTemplate(const QString& urlTemplate)
{
    if (urlTemplate == _urlTemplate)
        return;
    want({});
    _urlTemplate = urlTemplate;
}

void TileLoader::want(const std::vector<TileId>& ids)
{
    std::erase_if(_wanted, [&](const auto& entry) {
        const bool leaves = std::ranges::find(ids, entry.first) == ids.end();
        // What was seen last is the likeliest to be needed again, or to stand in for another level.
        if (leaves && !entry.second.image.isNull())
            remember(urlFor(entry.first), entry.second.image);
        return leaves;
    });
    for (const TileId& id : ids) {
        if (_urlTemplate.isEmpty() || _wanted.contains(id))
            continue;
        const QImage held = image(id);
        _wanted[id].image = held;
        if (held.isNull())
            fetch(id);
    }
}

QImage TileLoader::image(const TileId& id) const
{
    if (const auto tile = _wanted.find(id); tile != _wanted.end())
        return tile->second.image;
    const QImage* held = _memory.object(urlFor(id));
    return held ? *held : QImage();
}

bool TileLoader::hasFailed(const TileId& id) const
{
    const auto tile = _wanted.find(id);
    return tile != _wanted.end() && tile->second.retryDelay > 0;
}

qint64 TileLoader::bytesInFlight() const
{
    return _budget->used();
}

QString TileLoader::urlFor(const TileId& id) const
{
    return QString(_urlTemplate)
        .replace("{z}", QString::number(id.level))
        .replace("{x}", QString::number(id.column))
        .replace("{y}", QString::number(id.row));
}

void TileLoader::fetch(const TileId& id)
{
    _wanted.at(id).download = std::make_unique<NetworkGet>(
        _network, QUrl(urlFor(id)), MaxTileBytes, TimeLimit,
        [this, id](const NetworkGet::Outcome& outcome) {
            if (outcome.body)
                decode(id, *outcome.body);
            else
                fail(id, outcome.fault);
        },
        _budget);
}

void TileLoader::decode(const TileId& id, const QByteArray& bytes)
{
    _decoder.start([this, id, bytes, url = urlFor(id)] {
        const QImage picture = readTile(bytes);
        QMetaObject::invokeMethod(
            this, [this, id, url, picture] { decoded(id, url, picture); }, Qt::QueuedConnection);
    });
    _wanted.at(id).download = nullptr;
}

void TileLoader::decoded(const TileId& id, const QString& url, const QImage& picture)
{
    const bool stillWanted = _wanted.contains(id) && url == urlFor(id);
    if (picture.isNull()) {
        // Or the next attempt would get the same bytes from the disk.
        _network.cache()->remove(QUrl(url));
        if (stillWanted)
            fail(id, "not a picture");
        return;
    }
    if (std::exchange(_failing, false))
        emit failingChanged();
    remember(url, picture);
    if (!stillWanted)
        return;
    _wanted.erase(id);
    _wanted[id].image = picture;
    emit changed();
}

void TileLoader::fail(const TileId& id, const QString& reason)
{
    // Tiles fail by the screenful, so only the first of a run is worth a warning.
    const QString message =
        QStringLiteral("Could not fetch tile %1/%2/%3: ").arg(id.level).arg(id.column).arg(id.row) + reason;
    const bool first = !std::exchange(_failing, true);
    if (first)
        qCWarning(logNetwork).noquote() << message;
    else
        qCInfo(logNetwork).noquote() << message;

    Tile& tile = _wanted.at(id);
    tile.retryDelay = std::clamp(2 * tile.retryDelay, FirstRetryDelay, MaxRetryDelay);
    tile.retry.startOnce(tile.retryDelay, [this, id] { fetch(id); });
    tile.download = nullptr;
    emit changed();
    if (first)
        emit failingChanged();
}

void TileLoader::remember(const QString& url, const QImage& picture)
{
    _memory.insert(url, new QImage(picture), picture.sizeInBytes());
}

} // namespace fq
