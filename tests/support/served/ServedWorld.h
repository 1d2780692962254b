#pragma once

#include "platform/NetworkHttpClient.h"
#include "race-server/RaceServer.h"
#include "support/World.h"

#include <map>

namespace fq::test {

/// A world whose network is real: the app's own HTTP client, and the race server on loopback, which goes
/// by the same hand-moved clock.
class ServedWorld : public World {
public:
    /// The server answers as a well set up one does, unless told to be bare.
    explicit ServedWorld(demo::RaceOptions race = {.athletes = 40, .routePoints = 600},
                         bool bareServer = false);
    /// A server of those options, on the world's clock whatever their own.
    explicit ServedWorld(demo::ServerOptions options);
    ~ServedWorld() override;

    /// Also waits for every answer but those that the server is stalling.
    void settle() override;

    demo::RaceServer server;
    NetworkHttpClient network;

private:
    /// Stands between the app and `network`, to know what the open requests are for.
    class Watcher final : public HttpClient {
    public:
        explicit Watcher(HttpClient& network) : _network(network) {}

        Fetch getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                           AnswerCallback callback) override;
        int openRequests() const override { return _network.openRequests(); }
        void dropConnections(const QString& url) override { _network.dropConnections(url); }
        void networkChanged() override { _network.networkChanged(); }
        QStringList openPaths();

    private:
        HttpClient& _network;
        std::map<quint64, std::pair<QString, std::weak_ptr<void>>> _open;
        quint64 _made = 0;
    };

    Watcher _watcher{network};
};

} // namespace fq::test
