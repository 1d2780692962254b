#pragma once

#include "views/base/StageView.h"

namespace fq {

class PresentedByView;

namespace profile {
class StageProfileView;
}

/// The screen with the elevation profile of the stage that it is given, below the sponsor's strip.
class StageProfileView : public fq::StageView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made by their navigator")

public:
    StageProfileView();

    void setStagey(const StagePtr& stage) override;
    void dispose() override;

    /// None before the screen is complete.
    profile::StageProfileView* profileView() const;
    PresentedByView* presentedByView() const;

protected:
    void createChildren() override;
    void creationCompleteHandler() override;

private:
    void showStage(const StagePtr& stage);
};

} // namespace fq
