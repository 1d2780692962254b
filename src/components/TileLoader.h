#pragma once

#include "platform/Timer.h"

#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QThreadPool>

#include <map>
#include <memory>

namespace fq {

class ByteBudget;
class NetworkGet;

struct TileId {
    int level = 0;
    int column = 0;
    int row = 0;

    // NOLINTNEXTLINE(modernize-use-nullptr): it mistakes the 0 in the generated comparison for a pointer.
    auto operator<=>(const TileId&) const = default;
};

/// Gets the tiles that are in view: from memory, else from the disk, else from their provider.
///
/// It has connections of its own, so tiles never hold up a feed, and it decodes on a worker thread.
class TileLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int FirstRetryDelay = 2000;
    static constexpr int MaxRetryDelay = 120000;
    static constexpr int TimeLimit = 30000;

    TileLoader();
    ~TileLoader() override;

    /// With {z}, {x} and {y}. An empty one means that there are no tiles.
    void setUrlTemplate(const QString& urlTemplate);
    /// Asks, in this order, for those that are new, and gives up every tile that is not among them.
    void want(const std::vector<TileId>& ids);

    /// Null unless the tile is in memory.
    QImage image(const TileId& id) const;
    bool hasFailed(const TileId& id) const;
    /// From a failed tile until the next one that comes.
    bool failing() const { return _failing; }
    /// What the tiles on their way hold between them, in bytes.
    qint64 bytesInFlight() const;

signals:
    /// A wanted tile has come or failed.
    void changed();
    void failingChanged();

private:
    struct Tile {
        QImage image;
        std::unique_ptr<NetworkGet> download; ///< Dropping it cancels the attempt.
        Timer retry;
        int retryDelay = 0; ///< 0 until the tile has failed.
    };

    QString urlFor(const TileId& id) const;
    void fetch(const TileId& id);
    void decode(const TileId& id, const QByteArray& bytes);
    void decoded(const TileId& id, const QString& url, const QImage& picture);
    void fail(const TileId& id, const QString& reason);
    void remember(const QString& url, const QImage& picture);

    QString _urlTemplate;
    QNetworkAccessManager _network;
    std::shared_ptr<ByteBudget> _budget;
    QCache<QString, QImage> _memory;
    std::map<TileId, Tile> _wanted;
    bool _failing = false;
    QThreadPool _decoder; ///< Last, so that its work has ended before anything else does.
};

} // namespace fq
