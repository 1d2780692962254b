#pragma once

#include <utility>

namespace fq {

/// The body of an observable property's setter: stores a different value and emits `changed`.
/// Gives whether there was a change.
template <class Owner, class Declarer, class Field, class Value>
bool assign(Owner* owner, Field& field, Value&& value, void (Declarer::*changed)())
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    (owner->*changed)();
    return true;
}

} // namespace fq
