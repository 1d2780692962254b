#pragma once

#include "platform/EventDispatcher.h"

#include <QQuickItem>

namespace fq {

/// An item on screen that sends events. Those that bubble rise through the items that contain it.
class EventItem : public QQuickItem, public EventDispatcher {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QQuickItem::QQuickItem;

    /// The Back key or Escape: does what the visible back or close button does, and gives false where
    /// there is none. By default it asks the visible items inside, topmost first.
    virtual bool goBack();

    /// Puts the item on top of the parent's content, at the parent's size from now on.
    void fill(QQuickItem& parent);

protected:
    const EventDispatcher* eventParent() const override;
};

/// Takes an item off the screen at once but deletes it later, since its own tap may be what is running.
struct RetireItem {
    void operator()(QQuickItem* item) const
    {
        item->setParentItem(nullptr);
        item->deleteLater();
    }
};

template <class T>
using ItemPtr = std::unique_ptr<T, RetireItem>;

/// The owner becomes the QObject parent, so that a retired item cannot outlive it either.
template <class T, class... Arguments>
ItemPtr<T> makeItem(QObject& owner, Arguments&&... arguments)
{
    ItemPtr<T> item(new T(std::forward<Arguments>(arguments)...));
    item->setParent(&owner);
    return item;
}

/// A class of items as a value: calling it makes one.
template <class Base>
using ItemClass = std::function<ItemPtr<Base>(QObject& owner)>;

template <class T>
auto classOf()
{
    return [](QObject& owner) { return makeItem<T>(owner); };
}

} // namespace fq
