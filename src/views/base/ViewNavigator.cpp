/*
 * Keeps a stack of entries from which screens can be made again: each holds the class, data and
 * title, and a view only while one exists. A push hides the old top before adding the new one, and
 * a pop discards entries before showing what is left. The stack is never empty, which the calls to
 * back() rely on.
 */
#include "views/base/ViewNavigator.h"

namespace fq {

ViewNavigator::ViewNavigator(ScreenClass firstView)
{
    _stack.push_back({std::move(firstView), {}, std::nullopt, nullptr});
    setVisible(false);
}

ViewNavigator::~ViewNavigator()
{
    for (Entry& entry : _stack)
        discard(entry);
}

void ViewNavigator::setActive(bool active)
{
    if (active == std::exchange(_active, active))
        return;
    setVisible(active);
    active ? showTop() : hideTop();
}

void ViewNavigator::pushView(ScreenClass screenClass, ScreenData data, std::optional<QString> context)
{
    hideTop();
    _stack.push_back({std::move(screenClass), std::move(data), std::move(context), nullptr});
    showTop();
}

void ViewNavigator::popView()
{
    popTo(std::max(length() - 1, 1));
}

void ViewNavigator::popToFirstView()
{
    popTo(1);
}

void ViewNavigator::showTop()
{
    // A push while inactive only adds the entry; setActive makes its screen later.
    if (!_active)
        return;
    Entry& top = _stack.back();
    if (!top.view) {
        top.view = top.screenClass(*this);
        top.view->fill(*this);
        top.view->setNavigator(this);
        top.view->setData(top.data);
        top.view->complete();
    }
    top.view->setVisible(true);
    top.view->reportPageView();
}

void ViewNavigator::hideTop()
{
    Entry& top = _stack.back();
    if (top.view && top.view->destructionPolicy == BaseView::DestructionPolicy::Auto)
        discard(top);
    else if (top.view)
        top.view->setVisible(false);
}

void ViewNavigator::popTo(int remaining)
{
    // Stops here when nothing is to go, since showTop would report the same page view again.
    if (length() == remaining)
        return;
    while (length() > remaining) {
        discard(_stack.back());
        _stack.pop_back();
    }
    showTop();
}

void ViewNavigator::discard(Entry& entry)
{
    // The entry is emptied first, so showTop makes a new view if it is shown again.
    if (const auto view = std::move(entry.view)) {
        view->setParentItem(nullptr);
        view->setNavigator(nullptr);
    }
}

} // namespace fq
