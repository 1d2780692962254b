#pragma once

#include "platform/Event.h"

#include <QtGlobal>

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

namespace fq {

/// Keeps one listener listening. Destroying it, or assigning `{}` to it, ends that at once.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

private:
    friend class EventDispatcher;
    struct Listener;
    explicit Subscription(std::shared_ptr<Listener> listener) : _listener(std::move(listener)) {}

    std::shared_ptr<Listener> _listener;
};

using Subscriptions = std::vector<Subscription>;

inline Subscriptions& operator<<(Subscriptions& subscriptions, Subscription subscription)
{
    subscriptions.push_back(std::move(subscription));
    return subscriptions;
}

inline Subscriptions& operator<<(Subscriptions& subscriptions, Subscriptions more)
{
    for (Subscription& subscription : more)
        subscriptions << std::move(subscription);
    return subscriptions;
}

/// Sends events synchronously, in the order in which the listeners were added.
///
/// During a dispatch a listener may add listeners (they miss this event), end subscriptions (they are
/// not called any more) and destroy the dispatcher. What a listener throws reaches the sender.
class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher();
    Q_DISABLE_COPY_MOVE(EventDispatcher)

    /// The listener takes the payload by const reference, or nothing.
    template <class Payload, class Listener>
    requires std::invocable<Listener, const Payload&> || std::invocable<Listener>
        Subscription addEventListener(EventType<Payload> type, Listener listener)
    {
        return addListener(type.name, [listener = std::move(listener)]([[maybe_unused]] const Event& event) {
            if constexpr (std::invocable<Listener>)
                listener();
            else
                listener(dynamic_cast<const Payload&>(event));
        });
    }

    /// Gives false when a listener prevented the event's default.
    bool dispatchEvent(const Event& event) const;

    template <class Payload>
    bool hasEventListener(EventType<Payload> type) const
    {
        return !listenersFor(type.name, false).empty();
    }

    /// Whether a listener waits here or anywhere on a bubbling event's way.
    template <class Payload>
    bool willTrigger(EventType<Payload> type) const
    {
        return !listenersFor(type.name, true).empty();
    }

    /// Of all types together; lets a long run show that nothing piles up.
    std::size_t listenerCount() const { return _listeners.size(); }

protected:
    /// Where a bubbling event goes next.
    virtual const EventDispatcher* eventParent() const { return nullptr; }

private:
    friend class Subscription;
    using Listeners = std::vector<std::shared_ptr<Subscription::Listener>>;

    Subscription addListener(std::string_view type, std::function<void(const Event&)> call);
    Listeners listenersFor(std::string_view type, bool withParents) const;

    Listeners _listeners;
};

} // namespace fq
