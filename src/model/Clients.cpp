#include "model/Clients.h"

#include "model/Sovrell.h"

namespace fq {
namespace {

/// Calls `hand` whenever a race has been loaded or unloaded.
Subscriptions onRaceChange(const std::function<void()>& hand)
{
    Subscriptions subscriptions;
    for (const auto type : {Sovrell::TourLoaded, Sovrell::TourUnloaded})
        subscriptions << Sovrell::instance().addEventListener(type, hand);
    return subscriptions;
}

} // namespace

Subscriptions ITourClientUtils::useTour(ITourClient& client)
{
    const auto hand = [&client] { client.setTour(Sovrell::instance().tour()); };
    Subscriptions subscriptions = onRaceChange(hand);
    hand();
    return subscriptions;
}

Subscriptions ITodaysStageClientUtils::useTodaysStage(ITodaysStageClient& client)
{
    const auto hand = [&client] {
        const TourPtr tour = Sovrell::instance().tour();
        client.setStagey(tour ? tour->todaysStage() : nullptr);
    };
    // The listeners own the subscription to the race, so it ends with them.
    const auto followRace = [hand, stageChanges = std::make_shared<Subscription>()] {
        const TourPtr tour = Sovrell::instance().tour();
        *stageChanges = tour ? tour->addEventListener(Tour::TodaysStageChanged, hand) : Subscription();
        hand();
    };
    Subscriptions subscriptions = onRaceChange(followRace);
    if (Sovrell::instance().tour())
        followRace();
    return subscriptions;
}

} // namespace fq
