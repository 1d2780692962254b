#pragma once

#include "platform/Singleton.h"

#include <QElapsedTimer>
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
    /// Milliseconds from some fixed moment. It never jumps, so timers go by it.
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

/// The device's clock, which fires timers from the event loop.
class SystemClock final : public Clock {
public:
    SystemClock();

    double now() const override;
    qint64 uptime() const override { return _uptime.elapsed(); }

private:
    void queueChanged() override;

    QElapsedTimer _uptime;
    QTimer _alarm;
};

} // namespace fq
