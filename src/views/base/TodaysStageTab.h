#pragma once

#include "model/Clients.h"
#include "views/base/BaseView.h"

namespace fq {

/// The first screen of a tab that shows today's stage of the loaded race, whichever that is.
template <class StageScreen>
class TodaysStageTab : public StageScreen {
public:
    TodaysStageTab()
    {
        this->BaseView::setTitle("FERNAQUIL");
        this->setLeftButtonTitle("races");
    }

protected:
    void creationCompleteHandler() override
    {
        StageScreen::creationCompleteHandler();
        this->subscriptions() << ITodaysStageClientUtils::useTodaysStage(*this);
    }
};

} // namespace fq
