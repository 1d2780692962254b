/*
 * Loads the navigator's layout, places the advert in its slot and passes on the host's state
 * changes as overlay changes.
 */
#include "skins/AdvertTabbedViewNavigatorSkin.h"

namespace fq {

AdvertTabbedViewNavigatorSkin::AdvertTabbedViewNavigatorSkin(TabbedViewNavigator& host) : _host(host)
{
    connect(&host, &TabbedViewNavigator::currentStateChanged, this,
            &AdvertTabbedViewNavigatorSkin::overlayChanged);
}

void AdvertTabbedViewNavigatorSkin::setAdvertisement(QQuickItem* item)
{
    // The pointer clears itself if the old item was destroyed, so only a living one is detached.
    if (_advertisement)
        _advertisement->setParentItem(nullptr);
    _advertisement = item;
    if (item)
        item->setParentItem(part("advertSlot"));
    emit advertisementChanged();
}

void AdvertTabbedViewNavigatorSkin::createChildren()
{
    loadLayout("skins/TabbedViewNavigatorLayout.qml");
}

} // namespace fq
