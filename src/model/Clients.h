#pragma once

#include "model/ModelEvents.h"
#include "platform/EventDispatcher.h"

namespace fq {

/// Something that shows the loaded race.
class ITourClient {
public:
    virtual ~ITourClient() = default;

    virtual void setTour(const TourPtr& tour) = 0;
};

/// Something that shows today's stage.
class ITodaysStageClient {
public:
    virtual ~ITodaysStageClient() = default;

    virtual void setStagey(const StagePtr& stage) = 0;
};

namespace ITourClientUtils {

/// Hands the client the race, or none, now and after every change, for as long as the result is kept.
[[nodiscard]] Subscriptions useTour(ITourClient& client);

} // namespace ITourClientUtils

namespace ITodaysStageClientUtils {

/// Hands the client today's stage now, if a race is loaded, and the stage or none after every change,
/// for as long as the result is kept.
[[nodiscard]] Subscriptions useTodaysStage(ITodaysStageClient& client);

} // namespace ITodaysStageClientUtils

} // namespace fq
