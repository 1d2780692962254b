/*
 * Runs an HTTP server with one thread per connection. start installs the handler and launches the
 * accept loop, which puts each socket in a Client whose thread runs serve; that passes requests to
 * httplib until the connection ends. Shutdown runs from the top down: the destructor stops and
 * joins the acceptor, which hangs up on its clients and joins their threads.
 */
#include "race-server/Listener.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace fq::demo {
namespace {

constexpr auto Loopback = "127.0.0.1";
constexpr int IdleSeconds = 3600;

/// httplib does not tell a handler which socket it answers.
thread_local const Connection* currentConnection = nullptr;

void switchOn(int socket, int level, int option)
{
    const int on = 1;
    setsockopt(socket, level, option, &on, sizeof on);
}

} // namespace

Connection::~Connection()
{
    close(_socket);
}

void Connection::send(std::string_view bytes) const
{
    ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

bool Connection::pour(std::string_view bytes, const std::function<bool(bool full)>& goOn) const
{
    constexpr int PollMs = 5;
    bool full = false;
    while (!bytes.empty()) {
        pollfd watched{_socket, POLLOUT | POLLRDHUP, 0};
        // A client that closes only its sending side counts as gone too, and so does a failed
        // poll.
        if (poll(&watched, 1, PollMs) < 0 || (watched.revents & (POLLRDHUP | POLLERR | POLLHUP)))
            return false;
        // A poll that timed out reports no POLLOUT, so goOn is still asked about every 5 ms while
        // the client takes nothing.
        full = !(watched.revents & POLLOUT);
        if (!goOn(full))
            return false;
        if (full)
            continue;
        // Must not block, or goOn would go unheard. It may take only part of the bytes; the rest
        // waits for the next round, and a full buffer counts as 0 sent.
        const ssize_t sent = ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        bytes.remove_prefix(std::max<ssize_t>(sent, 0));
    }
    return true;
}

bool Connection::staysOpenFor(std::chrono::milliseconds time) const
{
    pollfd watched{_socket, POLLRDHUP, 0};
    // Zero means the time ran out with no hang-up. A hangUp from another thread also wakes this
    // poll.
    return poll(&watched, 1, static_cast<int>(time.count())) <= 0;
}

void Connection::hangUp() const
{
    // Wakes threads blocked on the socket but keeps the descriptor, so its number cannot be reused
    // while they still hold it. The destructor closes it.
    shutdown(_socket, SHUT_RDWR);
}

Listener::Listener(int port) : _port(port)
{
    // Applies to the whole process: a write to a client that has left then returns an error
    // instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    // In place of httplib's SO_REUSEPORT, which would let two servers share one port.
    set_socket_options([](int socket) { switchOn(socket, SOL_SOCKET, SO_REUSEADDR); });
    set_keep_alive_timeout(IdleSeconds);
    set_keep_alive_max_count(std::numeric_limits<int>::max());

    if (port == 0)
        _port = bind_to_any_port(Loopback);
    else if (!bind_to_port(Loopback, port))
        _port = -1;
    if (_port < 0)
        throw std::system_error(errno, std::generic_category(),
                                "cannot listen on port " + std::to_string(port));
    // The library is built with a backlog of 5; the app connects by the hundred.
    ::listen(svr_sock_, SOMAXCONN);
}

Listener::~Listener()
{
    // Stop is requested first, so that the loop sees it when the shutdown makes its accept fail.
    // The socket is closed only after the join, when nothing uses it any more.
    _acceptor.request_stop();
    shutdown(svr_sock_, SHUT_RDWR);
    if (_acceptor.joinable())
        _acceptor.join();
    close(svr_sock_);
}

void Listener::start(RequestHandler handler)
{
    // Handled keeps httplib from routing the request itself. The handler runs on many client
    // threads at once, so it must be thread-safe.
    set_pre_routing_handler(
        [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
            handler(request, response, *currentConnection);
            return HandlerResponse::Handled;
        });
    _acceptor = std::jthread([this](const std::stop_token& stop) { acceptClients(stop); });
}

void Listener::acceptClients(const std::stop_token& stop)
{
    // A list, because each thread keeps a reference to its Client, which must not move when others
    // come or go.
    std::list<Client> clients;
    while (!stop.stop_requested()) {
        const int socket = accept4(svr_sock_, nullptr, nullptr, SOCK_CLOEXEC);
        // Done before the accept result is checked, so that even a failed accept frees the
        // descriptors of finished clients.
        clients.remove_if([](const Client& client) { return client.gone.load(); });
        if (socket < 0) {
            // Out of descriptors, perhaps: do not spin until a client leaves.
            if (!stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        switchOn(socket, IPPROTO_TCP, TCP_NODELAY);
        Client& client = clients.emplace_back(socket);
        client.thread = std::jthread([this, &client] {
            serve(client.connection);
            client.gone = true;
        });
    }
    // Hanging up on all of them first ends their reads at once. The list's destructor then joins
    // the threads, which could otherwise wait out an idle hour.
    for (const Client& client : clients)
        client.connection.hangUp();
}

void Listener::serve(const Connection& connection)
{
    currentConnection = &connection;
    const auto uncompressed = [](httplib::Request& request) {
        // Drops any header of this name that the client sent itself, so the handler sees only the
        // value copied from Accept-Encoding.
        request.headers.erase(AcceptedEncodings);
        if (request.has_header("Accept-Encoding"))
            request.set_header(AcceptedEncodings, request.get_header_value("Accept-Encoding"));
        request.headers.erase("Accept-Encoding");
    };
    // Despite its name, this only wraps a socket in a stream.
    httplib::detail::process_client_socket(
        connection.socket(), IdleSeconds, 0, IdleSeconds, 0, [&](httplib::Stream& stream) {
            bool closed = false;
            while (!closed && process_request(stream, false, closed, uncompressed)) {
            }
            return true;
        });
    // The Client may linger until the next accept clears it away, so the connection is ended here
    // for the peer to notice now.
    connection.hangUp();
}

} // namespace fq::demo
