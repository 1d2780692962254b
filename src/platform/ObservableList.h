#pragma once

#include "platform/EventDispatcher.h"

#include <QObject>

#include <algorithm>
#include <memory>
#include <vector>

namespace fq {

/// One change of an observable list, sent after it was made.
class ListChange : public Event {
public:
    enum Kind { Add, Remove, Replace, Reset };
    using Items = std::vector<std::shared_ptr<QObject>>;

    ListChange(EventType<ListChange> type, Kind kind, int index, Items items)
        : Event(type.name), kind(kind), index(index), items(std::move(items))
    {}

    const Kind kind;
    const int index;
    const Items items; ///< Those added, removed or put in as a replacement; none for a reset.
};

/// An observable list as lists and overlays on screen see it, whatever its items are.
class AbstractList : public EventDispatcher {
public:
    static constexpr EventType<ListChange> Changed{"collectionChange"};

    virtual int size() const = 0;
    virtual std::shared_ptr<QObject> objectAt(int index) const = 0;
    bool isEmpty() const { return size() == 0; }

protected:
    void announce(ListChange::Kind kind, int index = 0, ListChange::Items items = {}) const
    {
        dispatchEvent(ListChange(Changed, kind, index, std::move(items)));
    }
};

/// An ordered list that announces every change. Items are shared and compared by identity.
template <class T>
class ObservableList : public AbstractList {
public:
    using Item = std::shared_ptr<T>;
    using Items = std::vector<Item>;

    ObservableList() = default;
    explicit ObservableList(Items items) : _items(std::move(items)) {}

    int size() const override { return static_cast<int>(_items.size()); }
    std::shared_ptr<QObject> objectAt(int index) const override { return at(index); }
    const Item& at(int index) const { return _items.at(index); }
    const Items& items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    /// -1 when the item is not in the list.
    int indexOf(const Item& item) const
    {
        const auto found = std::ranges::find(_items, item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }
    bool contains(const Item& item) const { return indexOf(item) >= 0; }

    /// The first item that passes the test, or none.
    template <class Test>
    Item findIf(Test test) const
    {
        const auto found = std::ranges::find_if(_items, [&](const Item& item) { return test(*item); });
        return found == end() ? nullptr : *found;
    }

    void append(const Item& item) { insert(size(), item); }
    void insert(int index, const Item& item) { insertAll(index, {item}); }
    void appendAll(const Items& items) { insertAll(size(), items); }

    /// One notification for the whole batch.
    void insertAll(int index, const Items& items)
    {
        if (items.empty())
            return;
        _items.insert(begin() + index, items.begin(), items.end());
        announce(ListChange::Add, index, {items.begin(), items.end()});
    }

    void removeAt(int index)
    {
        const Item item = at(index);
        _items.erase(begin() + index);
        announce(ListChange::Remove, index, {item});
    }

    /// Removes the first occurrence; false when there is none.
    bool remove(const Item& item)
    {
        const int index = indexOf(item);
        if (index >= 0)
            removeAt(index);
        return index >= 0;
    }

    void replace(int index, const Item& item)
    {
        _items.at(index) = item;
        announce(ListChange::Replace, index, {item});
    }

    void reset(Items items)
    {
        _items.swap(items);
        announce(ListChange::Reset);
    }

    void clear()
    {
        if (!isEmpty())
            reset({});
    }

private:
    Items _items;
};

/// Lists are shared, so that a screen can go on showing one whose owner has gone.
template <class T>
using ListPtr = std::shared_ptr<ObservableList<T>>;

template <class T>
ListPtr<T> makeList(typename ObservableList<T>::Items items = {})
{
    return std::make_shared<ObservableList<T>>(std::move(items));
}

/// Disposes of every item and empties the list.
template <class T>
void disposeAll(ObservableList<T>& list)
{
    for (const auto& item : std::vector(list.items()))
        item->dispose();
    list.clear();
}

} // namespace fq
