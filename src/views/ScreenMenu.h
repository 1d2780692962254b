#pragma once

#include "views/MenuView.h"

namespace fq {

/// The pop-up menu that a screen opens over itself, and the alert that answers its own-position entry
/// when the device's position is switched off.
class ScreenMenu {
public:
    explicit ScreenMenu(QQuickItem& screen) : _screen(screen) {}

    /// A new, empty menu in place of the open one, for the screen to fill before `show`.
    MenuView& make();
    /// Lays the menu over the screen. `clicked` hears its taps until it is closed.
    void show(std::function<void()> clicked);
    /// Hides the menu, stops listening to it and drops it.
    void close();

    /// The number of the button tapped last; -1 without a menu.
    int buttonIndex() const { return _menu ? _menu->buttonIndex : -1; }

    /// Over a screen whose own-position entry the device refused.
    static void showGpsDisabled(QQuickItem& screen);

private:
    QQuickItem& _screen;
    ItemPtr<MenuView> _menu;
    Subscription _clicked;
};

} // namespace fq
