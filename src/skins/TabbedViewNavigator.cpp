/*
 * Keeps the tabs and the selected index, and activates one navigator at a time. The skin is built
 * in the constructor, because setNavigators places the navigators in its content group.
 */
#include "skins/TabbedViewNavigator.h"

#include "skins/AdvertTabbedViewNavigatorSkin.h"

namespace fq {

TabbedViewNavigator::TabbedViewNavigator() : _skin(makeItem<AdvertTabbedViewNavigatorSkin>(*this, *this))
{
    _skin->fill(*this);
    _skin->complete();
}

TabbedViewNavigator::~TabbedViewNavigator()
{
    // Now rather than later, because its layout reads this navigator.
    delete _skin.release();
}

void TabbedViewNavigator::setNavigators(std::vector<Tab> tabs)
{
    // Deselecting first deactivates the old navigator while _tabs still holds it, and makes the
    // later selection of 0 a real change rather than an early return.
    setSelectedIndex(-1);
    _tabs = std::move(tabs);
    for (const Tab& tab : _tabs)
        tab.navigator->fill(_skin->contentGroup());
    emit tabsChanged();
    setSelectedIndex(0);
}

void TabbedViewNavigator::setSelectedIndex(int index)
{
    const auto setActive = [this](int tab, bool active) {
        // An index of -1, or 0 with no tabs, activates nothing.
        if (tab >= 0 && tab < std::ssize(_tabs))
            _tabs[tab].navigator->setActive(active);
    };
    if (index == _selectedIndex)
        return;
    setActive(_selectedIndex, false);
    assign(this, _selectedIndex, index, &TabbedViewNavigator::selectedIndexChanged);
    setActive(index, true);
}

void TabbedViewNavigator::tabClicked(int index)
{
    if (index == _selectedIndex)
        _tabs.at(index).navigator->popToFirstView();
    else
        setSelectedIndex(index);
}

QString TabbedViewNavigator::currentState() const
{
    // A square counts as landscape. The skin looks for "Overlay" in this text, so the wording
    // matters: 400 by 800 with the overlay gives "portraitAndOverlay".
    return QString(width() < height() ? "portrait" : "landscape") + (_overlayControls ? "AndOverlay" : "");
}

QVariantList TabbedViewNavigator::tabs() const
{
    QVariantList entries;
    for (const Tab& tab : _tabs)
        entries.append(QVariantMap{{"label", tab.label}, {"icon", tab.icon}});
    return entries;
}

} // namespace fq
