#pragma once

#include <string_view>

namespace fq {

class Event;
class EventDispatcher;

/// An event's type string, tied to the class of its payload so that a wrong listener does not compile.
template <class Payload = Event>
struct EventType {
    std::string_view name;
};

/// A plain event, and the base of those that carry something. It lives only while it is dispatched.
class Event {
public:
    Event(EventType<> type, bool bubbles = false, bool cancelable = false)
        : Event(type.name, bubbles, cancelable)
    {}
    virtual ~Event() = default;

    /// Asks the sender not to go on. It has no effect on an event that is not cancelable.
    void preventDefault() const { _prevented = cancelable; }
    bool isDefaultPrevented() const { return _prevented; }

    /// The dispatcher that sent the event, also while the event bubbles.
    const EventDispatcher* target() const { return _target; }

    const std::string_view type;
    const bool bubbles;
    const bool cancelable;

protected:
    explicit Event(std::string_view type, bool bubbles = false, bool cancelable = false)
        : type(type), bubbles(bubbles), cancelable(cancelable)
    {}

private:
    friend class EventDispatcher;
    mutable const EventDispatcher* _target = nullptr;
    mutable bool _prevented = false;
};

} // namespace fq
