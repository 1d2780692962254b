#include "platform/Timer.h"

#include "platform/Clock.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace fq {

void Timer::startOnce(double delay, std::function<void()> action)
{
    start(std::max(Numbers::toInt(delay), 0), false, std::move(action));
}

void Timer::startRepeating(double interval, std::function<void()> action)
{
    start(std::max(Numbers::toInt(interval), 1), true, std::move(action));
}

void Timer::stop()
{
    if (const auto slot = std::exchange(_slot, std::nullopt))
        Clock::instance()._queue.erase(*slot);
    _action = nullptr;
}

void Timer::start(int interval, bool repeats, std::function<void()> action)
{
    stop();
    _interval = interval;
    _repeats = repeats;
    _action = std::move(action);
    _slot = Clock::instance().enqueue(*this, Clock::instance().uptime() + interval);
}

void Timer::fire()
{
    // The copy outlives the timer if need be. Counting the next period from now means that ticks missed
    // while the device slept are not made up in a burst.
    const auto action = _action;
    if (_repeats)
        start(_interval, true, action);
    else
        stop();
    action();
}

} // namespace fq
