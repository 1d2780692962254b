/*
 * Lists the races, shown as busy while empty until ToursLoaded arrives, and offers a way back once
 * a race has been picked.
 */
#include "views/ToursView.h"

#include "model/Sovrell.h"
#include "renderers/ModelRenderers.h"

namespace fq {

ToursView::ToursView()
{
    setTitle("RACES");
    baseName = "ToursView";
    filterPrompt = "Select a race";
    busyWhileEmpty = true;
    setItemRenderer(classOf<TourItemRenderer>());
    subscriptions() << addEventListener(SelectedItemChanged, [this] { offerCancel(); });
}

bool ToursView::goBack()
{
    // Going back acts as a tap on the cancel button. Without that button, or with nobody to hear
    // it, false leaves the request to the caller.
    if (leftButtonTitle().isEmpty() || !willTrigger(LeftButtonClicked))
        return false;
    leftButtonClicked();
    return true;
}

void ToursView::creationCompleteHandler()
{
    ListView::creationCompleteHandler();
    Sovrell& sovrell = Sovrell::instance();
    setDataProvider(sovrell.tours);
    setFilterFields({"name"});
    subscriptions() << sovrell.addEventListener(Sovrell::ToursLoaded,
                                                [this] { setProperty("busyWhileEmpty", false); });
}

} // namespace fq
