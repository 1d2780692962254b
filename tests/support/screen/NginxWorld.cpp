/*
 * Puts nginx between the app and the race server, and reads back what it logged. The nginx base
 * exists before the world, so its address can go into the server's options. The process starts
 * only in the constructor's body, once the server's port is known.
 */
#include "support/screen/NginxWorld.h"

#include "model/Athlete.h"

#include <gtest/gtest.h>

#include <algorithm>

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

std::vector<Nginx::Request> NginxWorld::nginxLog()
{
    // Tiles bypass nginx and are left out. The count is taken anew at each look, since the server
    // may answer more meanwhile.
    const auto feeds = [this] {
        const std::vector<demo::LoggedRequest> served = server.requests();
        return std::ranges::count_if(served,
                                     [](const auto& request) { return !request.path.startsWith("/tiles/"); });
    };
    std::vector<Nginx::Request> requests;
    if (!waitUntil([&] {
            requests = nginx.requests();
            return std::ssize(requests) >= feeds();
        }))
        ADD_FAILURE() << "nginx logged " << requests.size() << " of the " << feeds() << " feed requests";
    return requests;
}

} // namespace fq::test
