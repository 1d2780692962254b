/*
 * Keeps the list's selection equal to the athletes' stored favourite flags. A tap goes through
 * storeTap into the flag, and selectFavorites then rebuilds the selection from all flags, as it
 * also does when the athletes change. The private helpers read tour() unchecked, so they need a
 * tour to be set.
 */
#include "views/TourAthletesView.h"

#include "model/Tour.h"
#include "renderers/ModelRenderers.h"
#include "views/AlertView.h"

namespace fq {

TourAthletesView::TourAthletesView()
{
    setTitle("FERNAQUIL");
    setLeftButtonTitle("races");
    filterPrompt = "Select 1-5 athletes";
    comingSoonMessage = Loading;
    busyWhileEmpty = true;
    allowMultipleSelection = true;
    setFilterFields({"fullName"});
    setItemRenderer(classOf<AthleteItemRenderer>());
    subscriptions() << addEventListener(SelectedItemChanged, [this] { storeTap(); });
}

void TourAthletesView::setTour(const TourPtr& tour)
{
    TourListView::setTour(tour);
    setDataProvider(tour ? tour->athletes : nullptr);
    // Both links to the previous tour are cut before the null check, so that a null tour leaves
    // none behind.
    _athleteChanges = {};
    disconnect(_feedChanges);
    if (!tour)
        return;
    _athleteChanges = tour->athletes->addEventListener(AbstractList::Changed, [this] { selectFavorites(); });
    _feedChanges = connect(tour.get(), &Tour::athletesFailingChanged, this, &TourAthletesView::showFeedState);
    showFeedState();
    selectFavorites();
}

void TourAthletesView::showFeedState()
{
    const bool failing = tour()->athletesFailing();
    setProperty("comingSoonMessage", failing ? Failing : Loading);
    setProperty("busyWhileEmpty", !failing);
}

void TourAthletesView::selectFavorites()
{
    std::vector<RowPtr> favorites;
    std::ranges::copy_if(*tour()->athletes, std::back_inserter(favorites), &Athlete::favorite);
    if (list())
        list()->setSelectedItems(std::move(favorites));
}

void TourAthletesView::storeTap()
{
    // Only the tapped athlete's flag is written: a namesake shares it, and would write the old value back.
    const auto athlete = std::dynamic_pointer_cast<Athlete>(selectedItem());
    // Read before selectFavorites below replaces the selection that holds the tap.
    const bool ticked = athlete && list()->isSelected(athlete);
    // A cleared selection has nothing to store and counts as stored, so it brings up no message.
    const bool stored = !athlete || athlete->setFavorite(ticked);
    // The rows show the flags, which the tick has changed for every namesake too.
    selectFavorites();
    if (!stored)
        AlertView::showMessage(NotStored, *this);
    else if (ticked && leavesOutAFavourite())
        AlertView::showMessage(NotAllFollowed, *this);
}

bool TourAthletesView::leavesOutAFavourite() const
{
    const StagePtr stage = tour()->todaysStage();
    // Below the limit, a missing favourite is not due to it: if the limit were 5, a stage with 4
    // athletes would give false whatever is ticked.
    return stage && stage->athletes->size() >= Tour::MaxTracked
           && std::ranges::any_of(*tour()->athletes, [&](const AthletePtr& athlete) {
                  return athlete->favorite() && !stage->hasAthlete(athlete);
              });
}

} // namespace fq
