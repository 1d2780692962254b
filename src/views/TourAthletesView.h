#pragma once

#include "views/base/ModelListViews.h"

namespace fq {

/// The athlete picker. Its selection is the favourites, whom the other tabs follow.
class TourAthletesView : public TourListView {
public:
    TourAthletesView();

    void setTour(const TourPtr& tour) override;

private:
    void selectFavorites();
    void storeTap();

    Subscription _athleteChanges;
};

} // namespace fq
