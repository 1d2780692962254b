/*
 * Passes Back down through the visible items and finds the way up for bubbling events.
 */
#include "components/EventItem.h"

#include <QQmlProperty>

#include <algorithm>

namespace fq {
namespace {

bool goBackInside(const QQuickItem& item)
{
    const QList<QQuickItem*> children = item.childItems();
    return std::any_of(children.rbegin(), children.rend(), [](QQuickItem* child) {
        auto* eventItem = qobject_cast<EventItem*>(child);
        // An `EventItem` answers for itself through its override; plain items are only searched.
        // The first to act ends the search.
        return child->isVisible() && (eventItem ? eventItem->goBack() : goBackInside(*child));
    });
}

} // namespace

bool EventItem::goBack()
{
    return goBackInside(*this);
}

void EventItem::fill(QQuickItem& parent)
{
    // Setting the same parent again does nothing, so leaving first is what moves the item to the
    // top.
    setParentItem(nullptr);
    setParentItem(&parent);
    QQmlProperty::write(this, "anchors.fill", QVariant::fromValue(&parent));
}

const EventDispatcher* EventItem::eventParent() const
{
    for (const QQuickItem* item = parentItem(); item; item = item->parentItem()) {
        if (const auto* dispatcher = qobject_cast<const EventItem*>(item))
            return dispatcher;
    }
    return nullptr;
}

} // namespace fq
