#pragma once

#include "views/StageProfileScreen.h"
#include "views/base/TodaysStageTab.h"

namespace fq {

/// The profile tab's first screen, which follows today's stage of the loaded race.
class TodaysStageProfileView : public TodaysStageTab<StageProfileView> {};

} // namespace fq
