#pragma once

#include "views/StageMapView.h"
#include "views/base/TodaysStageTab.h"

namespace fq {

/// The Map tab: the course map of today's stage, whichever that is.
class TodaysStageMapView : public TodaysStageTab<StageMapView> {};

} // namespace fq
