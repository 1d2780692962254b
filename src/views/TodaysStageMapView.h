#pragma once

#include "views/StageMapView.h"

namespace fq {

/// The Map tab: the course map of today's stage, whichever that is.
class TodaysStageMapView : public StageMapView {
public:
    TodaysStageMapView()
    {
        BaseView::setTitle("FERNAQUIL");
        setLeftButtonTitle("races");
    }

protected:
    void creationCompleteHandler() override
    {
        StageMapView::creationCompleteHandler();
        subscriptions() << ITodaysStageClientUtils::useTodaysStage(*this);
    }
};

} // namespace fq
