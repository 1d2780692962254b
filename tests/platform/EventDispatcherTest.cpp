/*
 * Checks who hears an event, in what order, and what dispatchEvent returns. A listener lives as
 * long as the Subscription it was given, so the tests end one by assigning an empty Subscription,
 * even in the middle of a dispatch.
 */
#include "platform/EventDispatcher.h"

#include "support/Fixture.h"

namespace fq::test {
namespace {

using testing::ElementsAre;

constexpr EventType<> Ping{"ping"};
constexpr EventType<> Pong{"pong"};

// Gives events a path to rise along. The parent is not owned and must outlive any dispatch from
// the node.
struct Node : EventDispatcher {
    const EventDispatcher* eventParent() const override { return parent; }
    const Node* parent = nullptr;
};

TEST(EventDispatcherTest, CallsTheListenersOfATypeInOrderWhileTheirSubscriptionsLive)
{
    EventDispatcher source;
    std::vector<int> calls;
    Subscription first = source.addEventListener(Ping, [&] { calls.push_back(1); });
    const Subscription second = source.addEventListener(Ping, [&] { calls.push_back(2); });
    const Subscription other = source.addEventListener(Pong, [&] { calls.push_back(3); });

    source.dispatchEvent(Ping);
    first = {};
    source.dispatchEvent(Ping);

    EXPECT_THAT(calls, ElementsAre(1, 2, 2));
    EXPECT_EQ(source.listenerCount(), 2U);
}

TEST(EventDispatcherTest, ListenersMayComeAndGoDuringADispatch)
{
    EventDispatcher source;
    std::vector<std::string> calls;
    Subscription self;
    Subscription later;
    Subscription added;
    // The name is used after the listener has ended its own subscription, so its captures must
    // outlast the running call. Forty characters are too long to be kept inside the usual
    // std::string, so freed memory would be noticed.
    self = source.addEventListener(Ping, [&, name = std::string(40, 's')] {
        self = {};
        later = {};
        added = source.addEventListener(Ping, [&] { calls.emplace_back("added"); });
        calls.push_back(name.substr(0, 1));
    });
    later = source.addEventListener(Ping, [&] { calls.emplace_back("later"); });

    source.dispatchEvent(Ping);
    // A listener removed during a dispatch is not called, and one added waits for the next.
    EXPECT_THAT(calls, ElementsAre("s"));
    source.dispatchEvent(Ping);
    EXPECT_THAT(calls, ElementsAre("s", "added"));
}

TEST(EventDispatcherTest, AListenerMayDestroyTheDispatcher)
{
    auto source = std::make_unique<EventDispatcher>();
    const Subscription first = source->addEventListener(Ping, [&] { source.reset(); });
    const Subscription second =
        source->addEventListener(Ping, [] { ADD_FAILURE() << "Heard from the dead"; });

    source->dispatchEvent(Ping);
}

TEST(EventDispatcherTest, OnlyBubblingEventsRiseAndOnlyCancelableOnesArePrevented)
{
    Node root;
    Node leaf;
    leaf.parent = &root;
    const EventDispatcher* target = nullptr;
    const Subscription listening = root.addEventListener(Ping, [&](const Event& event) {
        target = event.target();
        event.preventDefault();
    });
    EXPECT_FALSE(leaf.hasEventListener(Ping));
    EXPECT_TRUE(leaf.willTrigger(Ping));

    EXPECT_TRUE(leaf.dispatchEvent(Ping));
    EXPECT_EQ(target, nullptr);
    // It rises, but preventDefault has no effect on an event that cannot be cancelled, so the
    // result stays true.
    EXPECT_TRUE(leaf.dispatchEvent(Event(Ping, true)));
    EXPECT_EQ(target, &leaf);
    EXPECT_FALSE(leaf.dispatchEvent(Event(Ping, true, true)));
}

} // namespace
} // namespace fq::test
