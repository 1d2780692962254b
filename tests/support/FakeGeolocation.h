/*
 * Hands out watches that a test feeds by hand, holding them weakly so that a watch ends when its
 * owner lets go of it.
 */
#pragma once

#include "platform/Geolocation.h"

#include <QObject>

namespace fq::test {

/// A position source that reports what a test tells it to.
class FakeGeolocation final : public Geolocation {
public:
    bool isSupported() override { return supported; }

    Watch watch(int interval, std::function<void(const Fix&)> onFix,
                std::function<void()> onDisabled) override
    {
        const auto watcher = std::make_shared<Watcher>();
        lastInterval = interval;
        if (disabled) {
            // Queued on the watcher, the callback runs in a later turn of the event loop, and not
            // at all if the watch is dropped first.
            QMetaObject::invokeMethod(watcher.get(), std::move(onDisabled), Qt::QueuedConnection);
        } else {
            watcher->onFix = std::move(onFix);
            _watchers.push_back(watcher);
        }
        return watcher;
    }

    void report(double longitude, double latitude)
    {
        // Goes over a copy, because a callback may start another watch and so grow the list. The
        // locked pointer keeps a watcher alive through its own callback.
        for (const auto& weak : std::vector(_watchers)) {
            if (const auto watcher = weak.lock())
                watcher->onFix({longitude, latitude});
        }
    }

    int watchers() const
    {
        return static_cast<int>(std::ranges::count(_watchers, false, &std::weak_ptr<Watcher>::expired));
    }

    bool supported = true;
    bool disabled = false;
    int lastInterval = -1;

private:
    struct Watcher : QObject {
        std::function<void(const Fix&)> onFix;
    };

    std::vector<std::weak_ptr<Watcher>> _watchers;
};

} // namespace fq::test
