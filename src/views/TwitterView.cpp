/*
 * Holds the tweets of one race at a time, pairing each acquireTweets with a releaseTweets when the
 * race changes.
 */
#include "views/TwitterView.h"

#include "model/Tour.h"
#include "renderers/ModelRenderers.h"

namespace fq {

TwitterView::TwitterView()
{
    setTitle("Tour Twitter");
    baseName = "TwitterView";
    comingSoonMessage = "Stay tuned for tweets!";
    setItemRenderer(classOf<TweetItemRenderer>());
}

void TwitterView::setTour(const TourPtr& race)
{
    if (race == tour())
        return;
    // Must precede the base call, after which tour() is the new race.
    if (tour())
        tour()->releaseTweets();
    TourListView::setTour(race);
    setDataProvider(race ? race->acquireTweets() : nullptr);
}

} // namespace fq
