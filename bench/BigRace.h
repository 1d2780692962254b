#pragma once

#include "model/Athlete.h"
#include "race-server/RaceSite.h"
#include "support/World.h"

namespace fq::bench {

/// The size of race that the targets are set for.
inline constexpr demo::RaceOptions BigRace{.athletes = 10'000, .routePoints = 20'000};
inline constexpr int Followed = 50;

/// Its documents, for the server and the clock of a `World`. Made once, as that takes a while.
inline const demo::RaceSite& bigSite()
{
    static const demo::RaceSite site(BigRace, test::ManualClock::Start, test::World::Server);
    return site;
}

/// A world whose storage folder has the big triathlon's first entrants as favourites.
struct Following : test::World {
    explicit Following(int count)
    {
        for (int i = 1; i <= count; ++i) {
            Athlete athlete;
            athlete.setName(bigSite().entrants(demo::RaceSite::Triathlon)[i].name);
            athlete.setFavorite(true);
        }
    }
};

} // namespace fq::bench
