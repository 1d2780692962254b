/*
 * Passes the screen's stage on to the profile view in its layout. Until the layout is loaded
 * showStage finds no view and does nothing, so creationCompleteHandler hands over a stage that was
 * set earlier.
 */
#include "views/StageProfileScreen.h"

#include "utilities/SponsorHelper.h"
#include "views/base/PresentedByView.h"
#include "views/profile/StageProfileView.h"

namespace fq {

StageProfileView::StageProfileView()
{
    baseName = "StageProfileView";
}

void StageProfileView::setStagey(const StagePtr& stage)
{
    if (stage == stagey())
        return;
    // The inner view lets go of the old stage before the base class switches, so it never shows
    // one stage while the screen holds another.
    showStage(nullptr);
    StageView::setStagey(stage);
    showStage(stagey());
}

void StageProfileView::dispose()
{
    StageView::dispose();
    showStage(nullptr);
}

profile::StageProfileView* StageProfileView::profileView() const
{
    return part<profile::StageProfileView>("profileView");
}

PresentedByView* StageProfileView::presentedByView() const
{
    return part<PresentedByView>("presentedByView");
}

void StageProfileView::createChildren()
{
    StageView::createChildren();
    loadLayout("views/StageProfileScreenLayout.qml", content());
}

void StageProfileView::creationCompleteHandler()
{
    StageView::creationCompleteHandler();
    showStage(stagey());
    presentedByView()->setSource(SponsorHelper::sponsorImageForPage("profile", false));
}

void StageProfileView::showStage(const StagePtr& stage)
{
    if (auto* view = profileView())
        view->setStagey(stage);
}

} // namespace fq
