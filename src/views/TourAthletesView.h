#pragma once

#include "views/base/ModelListViews.h"

namespace fq {

/// The athlete picker. Its selection is the favourites, whom the other tabs follow.
class TourAthletesView : public TourListView {
public:
    static inline const QString NotStored =
        QStringLiteral("Sorry, your choice could not be saved. Your device's storage may be full.");

    TourAthletesView();

    void setTour(const TourPtr& tour) override;

private:
    void selectFavorites();
    void storeTap();

    Subscription _athleteChanges;
};

} // namespace fq
