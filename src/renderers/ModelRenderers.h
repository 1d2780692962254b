#pragma once

#include "renderers/BaseItemRenderer.h"

namespace fq {

/// A race: its name, its start in the device's time, and a picture of its sport.
class TourItemRenderer : public BaseItemRenderer {
public:
    TourItemRenderer();

    void setData(const RowPtr& data) override;
};

/// An athlete's full name.
class AthleteItemRenderer : public BaseItemRenderer {
public:
    void setData(const RowPtr& data) override;
};

/// A tweet: its author, the author's picture and the whole text.
class TweetItemRenderer : public BaseItemRenderer {
public:
    TweetItemRenderer();

    void setData(const RowPtr& data) override;
};

} // namespace fq
