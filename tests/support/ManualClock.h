#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace fq::test {

/// A clock that moves only when it is told to. `now` may be read from the race server's threads.
class ManualClock final : public Clock {
public:
    /// Saturday 14 July 2029, 17:00 UTC.
    static constexpr double Start = 1878742800000;

    double now() const override { return _epoch + static_cast<double>(_uptime); }
    qint64 uptime() const override { return _uptime; }

    using Clock::nextDue;

    /// Sets the wall clock, as a user might. Timers are not affected.
    void setNow(double ms) { _epoch = ms - static_cast<double>(_uptime); }

    /// Lets both clocks run on while no timer fires, as the phone sleeps: uptime counts a suspend. The timers
    /// that fell due meanwhile fire at the next `advance`, at once.
    void sleep(qint64 ms) { _uptime += ms; }

    /// Fires each timer at its own moment, or at once when it fell due during a sleep, and calls `settle`
    /// after every such moment.
    void advance(
        qint64 ms, const std::function<void()>& settle = [] {})
    {
        const qint64 end = _uptime + ms;
        for (auto due = nextDue(); due && *due <= end; due = nextDue()) {
            _uptime = std::max(_uptime.load(), *due);
            fireDueTimers();
            settle();
        }
        _uptime = end;
    }

private:
    std::atomic<double> _epoch = Start;
    std::atomic<qint64> _uptime = 0;
};

} // namespace fq::test
