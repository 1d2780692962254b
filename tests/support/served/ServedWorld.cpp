/*
 * Builds a world around a race server on loopback and tracks what the app still waits for. The
 * watcher notes each request's path until its answer comes or its fetch is dropped, and settle()
 * compares what is left with what the server says it is stalling.
 */
#include "support/served/ServedWorld.h"

#include <QUrl>

#include <algorithm>

namespace fq::test {

ServedWorld::ServedWorld(demo::RaceOptions race, bool bareServer)
    : ServedWorld(demo::ServerOptions{.race = race, .compress = !bareServer, .validators = !bareServer})
{}

ServedWorld::ServedWorld(demo::ServerOptions options)
    : server([this, &options] {
          // The inherited clock exists before the server member is initialised, so the server can
          // hold on to it from the start.
          options.now = [this] { return clock.now(); };
          return std::move(options);
      }())
{
    settings.server = settings.geoServer = server.url();
    settings.streetTiles.urlTemplate = server.url() + "/tiles/street/{z}/{x}/{y}.png";
    settings.hybridTiles.urlTemplate = server.url() + "/tiles/hybrid/{z}/{x}/{y}.png";
}

ServedWorld::~ServedWorld()
{
    // Left to the base class, these would go only after the server, the network and the watcher
    // had been destroyed.
    singletons.reset();
}

void ServedWorld::settle()
{
    const bool settled = waitUntil([this] {
        World::settle();
        // The counts alone can agree by chance: the server learns late that a stalled request has gone.
        return network.openRequests() == server.stalledCount()
               && std::ranges::all_of(_watcher.openPaths(),
                                      [this](const QString& path) { return server.mayHold(path); });
    });
    if (!settled)
        qFatal("%d requests are open, of which the server stalls %d", network.openRequests(),
               server.stalledCount());
}

Fetch ServedWorld::Watcher::getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                                         AnswerCallback callback)
{
    // Keyed by a number, as several requests for one URL may be open together.
    const quint64 id = _made++;
    Fetch fetch = _network.getIfChanged(url, limits, known,
                                        [this, id, callback = std::move(callback)](const auto& answer) {
                                            // Forgotten first, so that the callback already finds
                                            // this request gone.
                                            _open.erase(id);
                                            callback(answer);
                                        });
    // The map holds a weak pointer, so it does not keep the fetch alive; openPaths() removes the
    // entry once the caller has let go.
    _open.try_emplace(id, QUrl(url).path(), fetch);
    return fetch;
}

QStringList ServedWorld::Watcher::openPaths()
{
    std::erase_if(_open, [](const auto& entry) { return entry.second.second.expired(); });
    QStringList paths;
    for (const auto& [id, request] : _open)
        paths.append(request.first);
    return paths;
}

} // namespace fq::test
