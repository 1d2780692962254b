#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <string_view>
#include <thread>

namespace fq::demo {

/// Where a handler finds the request's "Accept-Encoding". httplib would compress on its own, slowly and
/// brotli first, whenever it saw that header.
inline constexpr auto AcceptedEncodings = "Fq-Accept-Encoding";

/// One client's socket, for answers that break the rules of HTTP on purpose.
class Connection {
public:
    explicit Connection(int socket) : _socket(socket) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int socket() const { return _socket; }
    void send(std::string_view bytes) const;
    /// Sends all of it as fast as the client takes it. False when the client hangs up, or `goOn` says no,
    /// before it is all sent. `goOn` hears each time whether the client has stopped taking bytes.
    bool pour(std::string_view bytes, const std::function<bool(bool full)>& goOn) const;
    /// Waits that long, unless either side hangs up first.
    bool staysOpenFor(std::chrono::milliseconds time) const;
    /// Nothing more is sent, not even the response that is being handled.
    void hangUp() const;

private:
    int _socket;
};

/// Serves HTTP on loopback with a thread for each connection. httplib reads and writes the messages, but the
/// accepting is ours: its own loop has a small fixed pool, and waits for idle connections when it stops.
class Listener : private httplib::Server {
public:
    using RequestHandler =
        std::function<void(const httplib::Request&, httplib::Response&, const Connection&)>;

    /// Port 0 is any free one. Throws `std::system_error` when the port cannot be had.
    explicit Listener(int port);
    ~Listener() override;

    int port() const { return _port; }
    void start(RequestHandler handler);

private:
    struct Client {
        explicit Client(int socket) : connection(socket) {}

        Connection connection;
        std::atomic<bool> gone = false;
        std::jthread thread; ///< last, so that it is joined before the socket closes
    };

    void acceptClients(const std::stop_token& stop);
    void serve(const Connection& connection);

    int _port;
    std::jthread _acceptor;
};

} // namespace fq::demo
