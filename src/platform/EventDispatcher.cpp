/*
 * Ties dispatchers and subscriptions together through listener records that both sides share.
 * Whichever side ends first sets the record's dispatcher to null, which tells the other that
 * nothing is left to undo. A dispatch first gathers the matching records, its own before those of
 * its parents if the event bubbles, and then calls each one that still has a dispatcher.
 */
#include "platform/EventDispatcher.h"

#include <utility>

namespace fq {

struct Subscription::Listener {
    std::string_view type;
    std::function<void(const Event&)> call;
    EventDispatcher* dispatcher = nullptr; ///< Null once either side has ended.
};

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    // The old listener moves into a local, whose destructor ends it on return, when the new one is
    // already in place.
    const Subscription ended(std::exchange(_listener, std::move(other._listener)));
    return *this;
}

Subscription::~Subscription()
{
    // The null is set before the record is erased: a running dispatch may still hold the record,
    // and passes over it by that sign.
    if (_listener && _listener->dispatcher)
        std::erase(std::exchange(_listener->dispatcher, nullptr)->_listeners, _listener);
}

EventDispatcher::~EventDispatcher()
{
    for (const auto& listener : _listeners)
        listener->dispatcher = nullptr;
}

bool EventDispatcher::dispatchEvent(const Event& event) const
{
    event._target = this;
    // The copy keeps each listener alive while it runs, and nothing below touches the dispatcher.
    for (const auto& listener : listenersFor(event.type, event.bubbles)) {
        if (listener->dispatcher)
            listener->call(event);
    }
    return !event.isDefaultPrevented();
}

Subscription EventDispatcher::addListener(std::string_view type, std::function<void(const Event&)> call)
{
    _listeners.push_back(
        std::make_shared<Subscription::Listener>(Subscription::Listener{type, std::move(call), this}));
    return Subscription(_listeners.back());
}

EventDispatcher::Listeners EventDispatcher::listenersFor(std::string_view type, bool withParents) const
{
    Listeners found;
    for (const auto* step = this; step; step = withParents ? step->eventParent() : nullptr) {
        for (const auto& listener : step->_listeners) {
            if (listener->type == type)
                found.push_back(listener);
        }
    }
    return found;
}

} // namespace fq
