#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

namespace fq {

/// A one-shot or repeating timer on the app's `Clock`. It stops when it is destroyed, and its action may
/// restart, stop or destroy it. Times are milliseconds; one that is negative or not a number counts as 0.
class Timer {
public:
    Timer() = default;
    ~Timer() { stop(); }
    Q_DISABLE_COPY_MOVE(Timer)

    void startOnce(double delay, std::function<void()> action);
    void startRepeating(double interval, std::function<void()> action);
    void stop();

    bool isRunning() const { return _slot.has_value(); }
    /// The delay or interval of the last start.
    int interval() const { return _interval; }

private:
    friend class Clock;

    void start(int interval, bool repeats, std::function<void()> action);
    void fire();

    std::function<void()> _action;
    std::optional<std::pair<qint64, quint64>> _slot;
    int _interval = 0;
    bool _repeats = false;
};

} // namespace fq
