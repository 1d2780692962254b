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

using Pick = bool (*)(const demo::Entrant& entrant, double now);

/// A world whose storage folder has, as favourites, the first entrants of the big triathlon after the very
/// first that `pick` takes at the moment the server starts.
struct Following : test::World {
    explicit Following(
        int count, Pick pick = [](const demo::Entrant& /*entrant*/, double /*now*/) { return true; })
    {
        const std::vector<demo::Entrant>& everyone = bigSite().entrants(demo::RaceSite::Triathlon);
        for (std::size_t i = 1; i < everyone.size() && static_cast<int>(picked.size()) < count; ++i) {
            if (!pick(everyone[i], bigSite().startedAt()))
                continue;
            picked.push_back(everyone[i]);
            Athlete athlete;
            athlete.setName(everyone[i].name);
            athlete.setFavorite(true);
        }
    }

    std::vector<demo::Entrant> picked;
};

} // namespace fq::bench
