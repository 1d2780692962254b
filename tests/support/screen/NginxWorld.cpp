#include "support/screen/NginxWorld.h"

#include "model/Athlete.h"

namespace fq::test {

NginxWorld::NginxWorld(Nginx::Protocol protocol, demo::RaceOptions race, int requestsPerConnection)
    : AppWorld(demo::ServerOptions{.race = race, .publicUrl = nginx.url(protocol)})
{
    nginx.start(server.port(), requestsPerConnection);
    settings.server = settings.geoServer = nginx.url(protocol);
    network.trust(nginx.authority());
}

void NginxWorld::followForAMinute(int athletes)
{
    openRace(Triathlon);
    for (int i = 0; i < athletes; ++i)
        entrant(i)->setFavorite(true);
    tap("Data");
    advance(60'000);
}

} // namespace fq::test
