#include "support/served/ServedWorld.h"

namespace fq::test {

ServedWorld::ServedWorld(demo::RaceOptions race)
    : server({.race = race, .now = [this] { return clock.now(); }})
{
    settings.server = settings.geoServer = server.url();
    settings.streetTiles.urlTemplate = server.url() + "/tiles/street/{z}/{x}/{y}.png";
    settings.hybridTiles.urlTemplate = server.url() + "/tiles/hybrid/{z}/{x}/{y}.png";
}

ServedWorld::~ServedWorld()
{
    singletons.reset();
}

void ServedWorld::settle()
{
    const bool settled = waitUntil([this] {
        World::settle();
        return network.openRequests() == server.stalledCount();
    });
    if (!settled)
        qFatal("%d requests are open, of which the server stalls %d", network.openRequests(),
               server.stalledCount());
}

} // namespace fq::test
