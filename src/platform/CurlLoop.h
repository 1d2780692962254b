#pragma once

#include <QObject>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace fq {

/// A libcurl multi handle, driven by the Qt event loop: a socket notifier for each way that curl waits on a
/// socket, and one timer for curl's own timeouts. Its connections, their TLS sessions and its name lookups
/// are kept for the transfers that come after.
///
/// curl calls back into the transfers while it reads (their header, body and progress functions); it must not
/// be called itself from there. So a transfer ends only from the event loop: its `Done` is called once curl
/// has returned, and `remove` is for callers outside curl.
class CurlLoop : public QObject {
public:
    using Done = std::function<void(CURLcode)>;

    /// At most that many idle connections are kept.
    explicit CurlLoop(long keptConnections);
    ~CurlLoop() override;
    Q_DISABLE_COPY_MOVE(CurlLoop)

    /// Starts the transfer. `done` is called once, from the event loop, after which the handle is the
    /// caller's again.
    void add(CURL* easy, Done done);
    /// Ends the transfer without a call of its `done`. Not to be called from one of curl's callbacks.
    void remove(CURL* easy);
    /// The transfers in curl now.
    std::vector<CURL*> transfers() const;

private:
    struct NotifierDeleter {
        void operator()(QSocketNotifier* notifier) const;
    };
    using Notifier = std::unique_ptr<QSocketNotifier, NotifierDeleter>;
    /// What is watched of one socket.
    struct Watch {
        Notifier read, write;
    };
    /// A transfer that curl has ended, whose `done` is still to be called.
    struct Ended {
        CURL* easy;
        CURLcode result;
        Done done;
    };

    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* loop, void* watch);
    static int onTimer(CURLM* multi, long milliseconds, void* loop);
    void watch(curl_socket_t socket, int what);
    /// Lets curl act on the socket (or on its timeouts), then ends the transfers that it says are done.
    void act(curl_socket_t socket, int events);

    CURLM* _multi;
    QTimer _timeout;
    std::map<curl_socket_t, Watch> _watches;
    std::map<CURL*, Done> _transfers;
    std::vector<Ended>* _ending = nullptr; ///< While `act` calls them.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace fq
