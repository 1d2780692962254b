#pragma once

#include "views/StageProfileScreen.h"

namespace fq {

/// The profile tab's first screen, which follows today's stage of the loaded race.
class TodaysStageProfileView : public StageProfileView {
public:
    TodaysStageProfileView()
    {
        setTitle("FERNAQUIL");
        setLeftButtonTitle("races");
    }

protected:
    void creationCompleteHandler() override
    {
        StageProfileView::creationCompleteHandler();
        subscriptions() << ITodaysStageClientUtils::useTodaysStage(*this);
    }
};

} // namespace fq
