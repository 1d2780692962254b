#pragma once

#include "platform/ObservableList.h"

#include <QMetaProperty>

/// Sorting and searching observable lists. A field is a `Q_PROPERTY` of the items.
namespace fq::ListUtils {

/// Reads one field of many items, looking its name up once per class rather than once per item.
class Field {
public:
    explicit Field(QByteArray name) : _name(std::move(name)) {}

    /// Invalid when the item has no such field.
    QVariant value(const QObject& item) const;
    /// Numbers in their plain decimal form; empty when the item has no such field.
    QString text(const QObject& item) const;
    /// Numbers compare as numbers, anything else as text.
    bool less(const QObject& a, const QObject& b) const;

private:
    QByteArray _name;
    mutable const QMetaObject* _class = nullptr;
    mutable QMetaProperty _property;
};

/// `compare` takes two items and is negative when the first comes first. Observers see one reset.
template <class T>
void sort(ObservableList<T>& list,
          const std::type_identity_t<std::function<int(const T*, const T*)>>& compare, bool ascending = true)
{
    if (!compare)
        return;
    auto items = list.items();
    // A merge sort stays within bounds even if bad numbers make the comparison inconsistent.
    std::ranges::stable_sort(items, [&](const auto& a, const auto& b) {
        return (ascending ? compare(a.get(), b.get()) : compare(b.get(), a.get())) < 0;
    });
    list.reset(std::move(items));
}

/// The places of the list's items in the order of a field's text, by character code.
std::vector<int> orderByField(const AbstractList& list, const char* fieldName, bool ascending);

/// Orders by the field as text, so "10" comes before "9" and "Z" before "a".
template <class T>
void sortByField(ObservableList<T>& list, const char* fieldName, bool ascending = true)
{
    typename ObservableList<T>::Items items;
    items.reserve(list.size());
    for (const int index : orderByField(list, fieldName, ascending))
        items.push_back(list.at(index));
    list.reset(std::move(items));
}

/// Inserts into a list that is ordered by the field, after any equal items.
template <class T>
void insertItem(ObservableList<T>& list, const std::shared_ptr<T>& item, const char* fieldName,
                bool ascending)
{
    const Field field(fieldName);
    const auto follower = std::ranges::find_if(list, [&](const auto& other) {
        return ascending ? field.less(*item, *other) : field.less(*other, *item);
    });
    list.insert(static_cast<int>(follower - list.begin()), item);
}

template <class T>
std::shared_ptr<T> findItem(const ObservableList<T>& list, const char* fieldName, const QVariant& value)
{
    const Field field(fieldName);
    return list.findIf([&](const T& item) { return field.value(item) == value; });
}

/// Gives whether the item was in the list.
template <class T>
bool removeItem(ObservableList<T>& list, std::shared_ptr<T> item, bool all = true)
{
    const bool found = list.remove(item);
    while (all && list.remove(item)) {
    }
    return found;
}

} // namespace fq::ListUtils
