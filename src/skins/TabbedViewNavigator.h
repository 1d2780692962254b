#pragma once

#include "views/base/ViewNavigator.h"

namespace fq {

class AdvertTabbedViewNavigatorSkin;

/// Several navigators, of which the selected one shows. Its skin draws the tab bar.
class TabbedViewNavigator : public fq::EventItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool overlayControls MEMBER _overlayControls NOTIFY currentStateChanged)

public:
    struct Tab {
        QString label;
        QString icon;
        QPointer<ViewNavigator> navigator;
    };

    TabbedViewNavigator();
    ~TabbedViewNavigator() override;

    /// Selects the first.
    void setNavigators(std::vector<Tab> tabs);
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    /// Selects the tab or, when it is selected already, takes it back to its first screen.
    Q_INVOKABLE void tabClicked(int index);

    /// "portrait" or "landscape", followed by "AndOverlay" while the bar floats over the content.
    QString currentState() const;
    AdvertTabbedViewNavigatorSkin& skin() const { return *_skin; }

signals:
    void tabsChanged();
    void selectedIndexChanged();
    void currentStateChanged();

private:
    QVariantList tabs() const;

    std::vector<Tab> _tabs;
    int _selectedIndex = -1;
    bool _overlayControls = false;
    ItemPtr<AdvertTabbedViewNavigatorSkin> _skin;
};

} // namespace fq
