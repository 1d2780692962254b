#pragma once

#include "views/base/ModelListViews.h"

namespace fq {

/// The loaded race's tweets. Their feed runs for as long as a screen like this holds them.
class TwitterView : public TourListView {
public:
    TwitterView();

    void setTour(const TourPtr& race) override;
};

} // namespace fq
