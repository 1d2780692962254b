#pragma once

#include <QByteArray>

#include <curl/curl.h>

#include <map>
#include <optional>
#include <vector>

#include <sys/socket.h>

namespace fq {

/// The sockets of curl's connections, each with the server it was opened for, so that connections can be
/// taken out of use from outside curl. A socket that is shut down reads as closed: curl drops its connection
/// the next time it reads it or thinks of reusing it, and the transfers on it fail as on any closed
/// connection.
///
/// It must outlive the multi handle, which closes the last connections when it is cleaned up.
class CurlSockets {
public:
    CurlSockets() = default;
    Q_DISABLE_COPY_MOVE(CurlSockets)

    /// What a transfer needs to have its sockets counted. Lives as long as the transfer is in curl.
    struct Opener {
        CurlSockets* sockets;
        CURL* easy;
    };
    /// Has the sockets that the transfer opens counted, each for the server it is asked of at that moment.
    static void watch(CURL* easy, Opener& opener);

    /// "scheme://host:port" of the URL, in lower case, the port always written.
    static QByteArray originOf(const QByteArray& url);

    /// Shuts down the sockets of the connections to that origin, but for those that carry exactly one of
    /// these transfers: over HTTP/1.1 that one has a connection of its own, whose answer is yet to tell. One
    /// that carries several at once is HTTP/2's, all of whose answers come from the same peer.
    void shutDown(const QByteArray& origin, const std::vector<CURL*>& running);
    /// Shuts down the socket of the connection that the transfer is on.
    void shutDownConnectionOf(CURL* easy);

private:
    static curl_socket_t onOpen(void* opener, curlsocktype purpose, curl_sockaddr* address);
    static int onClose(void* sockets, curl_socket_t socket);
    /// The port of the socket's own end, or of its peer's, by the function given.
    static long portOf(curl_socket_t socket, int (*name)(int, sockaddr*, socklen_t*));
    /// The ports of the transfer's connection, its own end's first; none before it has one.
    static std::optional<std::pair<long, long>> portsOf(CURL* easy);

    std::map<curl_socket_t, QByteArray> _origins;
};

} // namespace fq
