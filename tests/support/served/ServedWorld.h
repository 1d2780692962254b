#pragma once

#include "platform/NetworkHttpClient.h"
#include "race-server/RaceServer.h"
#include "support/World.h"

namespace fq::test {

/// A world whose network is real: the app's own HTTP client, and the race server on loopback, which goes
/// by the same hand-moved clock.
class ServedWorld : public World {
public:
    explicit ServedWorld(demo::RaceOptions race = {.athletes = 40, .routePoints = 600});
    ~ServedWorld() override;

    /// Also waits for every answer but those that the server is stalling.
    void settle() override;

    demo::RaceServer server;
    NetworkHttpClient network;
};

} // namespace fq::test
