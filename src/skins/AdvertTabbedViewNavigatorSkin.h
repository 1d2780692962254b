#pragma once

#include "skins/TabbedViewNavigator.h"

namespace fq {

/// Draws a tabbed navigator: the tab bar at the bottom, a slot for an advert above it, and the content.
class AdvertTabbedViewNavigatorSkin : public fq::LayoutItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its navigator")
    Q_PROPERTY(fq::TabbedViewNavigator* hostComponent READ hostComponent CONSTANT)
    Q_PROPERTY(bool overlay READ isOverlay NOTIFY overlayChanged)
    Q_PROPERTY(QQuickItem* advertisement READ advertisement NOTIFY advertisementChanged)

public:
    explicit AdvertTabbedViewNavigatorSkin(TabbedViewNavigator& host);

    TabbedViewNavigator* hostComponent() const { return &_host; }
    QQuickItem& contentGroup() const { return *part("contentGroup"); }
    QQuickItem& tabBar() const { return *part("tabBar"); }
    /// The content then runs on beneath the bar and the advert.
    bool isOverlay() const { return _host.currentState().indexOf(u"Overlay") > 0; }

    QQuickItem* advertisement() const { return _advertisement; }
    /// The item keeps its size and its owner. None empties the slot.
    void setAdvertisement(QQuickItem* item);

signals:
    void overlayChanged();
    void advertisementChanged();
    void advertisementClicked();

protected:
    void createChildren() override;

private:
    TabbedViewNavigator& _host;
    QPointer<QQuickItem> _advertisement;
};

} // namespace fq
