#pragma once

#include "support/screen/AppWorld.h"
#include "support/served/Nginx.h"

namespace fq::test {

/// Made before the world's other parts, as the server needs nginx's address for its links.
struct NginxFirst {
    Nginx nginx;
};

/// The whole app, fetching the feeds from a real nginx over TLS, which passes them on to the race server.
/// The map tiles still come from the server itself, through Qt's manager.
class NginxWorld : public NginxFirst, public AppWorld {
public:
    /// nginx closes a connection after that many requests.
    explicit NginxWorld(Nginx::Protocol protocol = Nginx::Protocol::Http2,
                        demo::RaceOptions race = {.athletes = 200, .routePoints = 2000, .fixSeconds = 30},
                        int requestsPerConnection = 100'000);

    /// Opens the triathlon, follows its first entrants on the data tab, and lets the first minute pass, in
    /// which the app makes its connections.
    void followForAMinute(int athletes);
    /// nginx's log, once it holds a line for each feed request that the server has answered. nginx writes
    /// the line after the answer has gone, so on a busy machine the last answers may come before it.
    std::vector<Nginx::Request> nginxLog();
};

} // namespace fq::test
