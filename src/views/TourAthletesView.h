#pragma once

#include "model/Tour.h"
#include "views/base/ModelListViews.h"

namespace fq {

/// The athlete picker. Its selection is the favourites, whom the other tabs follow.
class TourAthletesView : public TourListView {
public:
    static inline const QString NotStored =
        QStringLiteral("Sorry, your choice could not be saved. Your device's storage may be full.");
    static inline const QString Loading = QStringLiteral("Loading Athletes...");
    static inline const QString Failing = QStringLiteral("Can't get the athletes. Trying again...");
    static inline const QString NotAllFollowed =
        QString("Only %1 athletes can be followed at once, so some that you ticked are not followed.")
            .arg(Tour::MaxTracked);

    TourAthletesView();

    void setTour(const TourPtr& tour) override;

private:
    void selectFavorites();
    void storeTap();
    /// Whether a ticked athlete, or a namesake, is left out of those followed.
    bool leavesOutAFavourite() const;
    /// A busy indicator that never ends would report a failed feed as work under way.
    void showFeedState();

    Subscription _athleteChanges;
    QMetaObject::Connection _feedChanges;
};

} // namespace fq
