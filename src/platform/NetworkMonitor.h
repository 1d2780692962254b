#pragma once

#include "platform/EventDispatcher.h"
#include "platform/HttpClient.h"
#include "platform/Timer.h"

namespace fq {

/// Finds out whether a server can be reached by fetching a small file from it: every 30 seconds, every 5
/// while that fails, and whenever the system reports a change of network.
class NetworkMonitor : public EventDispatcher {
public:
    /// Sent after every check.
    static constexpr EventType<> Status{"status"};

    explicit NetworkMonitor(QString url) : _url(std::move(url)) {}

    void start();
    bool available() const { return _available; }

private:
    void check();

    QString _url;
    bool _available = false;
    Fetch _fetch;
    Timer _nextCheck;
    Subscription _networkChanges;
};

} // namespace fq
