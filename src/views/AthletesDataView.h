#pragma once

#include "platform/Geolocation.h"
#include "views/ScreenMenu.h"
#include "views/base/ModelListViews.h"
#include "views/base/TodaysStageTab.h"

namespace fq {

/// The data tab: a page for each followed athlete, and the answer to "when will they come by?".
class AthletesDataView : public TodaysStageTab<StageListView> {
public:
    static constexpr auto horizontalLayout = BetterList::Layout::Horizontal;

    AthletesDataView();

    void setStagey(const StagePtr& stage) override;

    void etaRequested(const AthleteEvent& event);
    /// Shows "<name> is <distance> <placeWords> and should <verb> <time>."
    void showAlertForAthleteToPoint(const Athlete& athlete, const CoursePoint& point,
                                    const QString& placeWords, const QString& verb);
    /// "any minute", "in about 12 minutes", "in about 2 hours and 15 minutes".
    static QString createTimeString(double ms);

protected:
    void creationCompleteHandler() override;

private:
    void menuItemSelected();
    void findLocation();
    void geolocationUpdateHandler(const Geolocation::Fix& fix);

    AthletePtr _waitingForAthlete;
    ScreenMenu _menuView{*this};
    int _myLocationIndex = -1;
    int _transitionIndex = -1;
    int _finishIndex = -1;
    int _cancelIndex = -1;
    bool _waitingForLocation = false; ///< A fix is awaited for an estimate.
    Geolocation::Watch _geo;          ///< The pending location request.
};

} // namespace fq
