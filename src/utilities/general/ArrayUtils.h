#pragma once

#include "utilities/general/ListUtils.h"

/// Appending to and removing from plain arrays.
namespace fq::ArrayUtils {

/// Appends after what the destination already holds.
template <class T>
void copy(const std::vector<T>& source, std::vector<T>& destination)
{
    destination.insert(destination.end(), source.begin(), source.end());
}

/// Removes the first occurrence; false when there is none.
template <class T>
bool remove(std::vector<T>& array, const T& item)
{
    const auto found = std::ranges::find(array, item);
    if (found == array.end())
        return false;
    array.erase(found);
    return true;
}

/// Appends unless the item is already in the list; gives whether it did.
template <class T>
bool addItem(ObservableList<T>& list, const std::shared_ptr<T>& item)
{
    if (list.contains(item))
        return false;
    list.append(item);
    return true;
}

using ListUtils::removeItem;

} // namespace fq::ArrayUtils
