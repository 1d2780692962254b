/*
 * Owns one menu at a time for a screen, together with the subscription to its taps.
 */
#include "views/ScreenMenu.h"

#include "views/AlertView.h"

namespace fq {

MenuView& ScreenMenu::make()
{
    close();
    _menu = makeItem<MenuView>(_screen);
    return *_menu;
}

void ScreenMenu::show(std::function<void()> clicked)
{
    // Needs a menu from make(). Storing the subscription keeps the listener alive until close().
    _clicked = _menu->addEventListener(MenuView::Clicked, std::move(clicked));
    _menu->show(_screen);
}

void ScreenMenu::close()
{
    _clicked = {};
    _menu = nullptr;
}

void ScreenMenu::showGpsDisabled(QQuickItem& screen)
{
    AlertView::showMessage("Your phone's GPS feature seems to be disabled.", screen);
}

} // namespace fq
