/*
 * Keeps the running timers in a map sorted by due time, then by order of starting, and fires them
 * from its front. SystemClock arms a single alarm for the earliest one, and arms it anew whenever
 * a timer is queued or a round of firing is over.
 */
#include "platform/Clock.h"

#include "platform/Timer.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <time.h>

#include <algorithm>
#include <limits>

namespace fq {

Clock::~Clock()
{
    for (const auto& [slot, timer] : _queue)
        timer->_slot.reset();
}

std::optional<qint64> Clock::nextDue() const
{
    if (_queue.empty())
        return std::nullopt;
    return _queue.begin()->first.first;
}

void Clock::fireDueTimers()
{
    // The limit carries the next starting number, so a timer due at this very millisecond still
    // fires, while one started from here on with no delay gets that number or a higher one and
    // waits.
    const Slot limit{uptime(), _started};
    while (!_queue.empty() && _queue.begin()->first < limit)
        _queue.begin()->second->fire();
}

Clock::Slot Clock::enqueue(Timer& timer, qint64 due)
{
    const Slot slot{due, _started++};
    _queue.emplace(slot, &timer);
    queueChanged();
    return slot;
}

SystemClock::SystemClock()
{
    _alarm.setSingleShot(true);
    _alarm.setTimerType(Qt::PreciseTimer);
    _alarm.callOnTimeout([this] {
        fireDueTimers();
        queueChanged();
    });
}

double SystemClock::now() const
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

qint64 SystemClock::uptime() const
{
#ifdef CLOCK_BOOTTIME
    timespec time{};
    if (clock_gettime(CLOCK_BOOTTIME, &time) == 0)
        return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
#endif
    // Where no such clock exists, the monotonic one: sleeps are then left out.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void SystemClock::queueChanged()
{
    // An overdue timer gives a negative wait, raised here to 0. A wait too long for an int is cut
    // short; the alarm then finds nothing due and is armed again.
    if (const auto due = nextDue())
        _alarm.start(
            static_cast<int>(std::clamp<qint64>(*due - uptime(), 0, std::numeric_limits<int>::max())));
}

} // namespace fq
