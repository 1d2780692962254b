#pragma once

#include "platform/Singleton.h"

#include <QTimer>

#include <map>
#include <optional>

namespace fq {

class Timer;

/// The one source of time, and the queue behind every `Timer`. Tests put one of their own in its place.
class Clock : public Singleton<Clock> {
public:
    virtual ~Clock();

    /// Milliseconds since 1970 UTC. It jumps when the user sets the device's clock.
    virtual double now() const = 0;
    /// Milliseconds from some fixed moment. It never jumps, so timers go by it, and it runs on while the
    /// device sleeps, as the trackers and the wall clock do.
    virtual qint64 uptime() const = 0;

    std::size_t runningTimers() const { return _queue.size(); }

protected:
    /// The uptime at which the earliest timer is due.
    std::optional<qint64> nextDue() const;
    /// Fires the timers that are due, earliest first. One started meanwhile waits for the next call.
    void fireDueTimers();
    virtual void queueChanged() {}

private:
    friend class Timer;
    using Slot = std::pair<qint64, quint64>; ///< Due time, then order of starting.

    Slot enqueue(Timer& timer, qint64 due);

    std::map<Slot, Timer*> _queue;
    quint64 _started = 0;
};

/// The device's clock, which fires timers from the event loop. Its uptime is the time since boot with the
/// device's sleeps counted in: the monotonic clock that Qt's timers read stands still through a sleep, so an
/// interval measured on it across a locked phone's pocket comes out short by the whole sleep. Timers stay
/// on Qt's: one due during a sleep fires soon after the wake.
class SystemClock final : public Clock {
public:
    SystemClock();

    double now() const override;
    qint64 uptime() const override;

private:
    void queueChanged() override;

    QTimer _alarm;
};

} // namespace fq
