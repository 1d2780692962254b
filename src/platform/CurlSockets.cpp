/*
 * Opens and closes sockets on curl's behalf, so that a map can tell which are open and for which
 * origin. The shutdown methods match transfers to these sockets by their pair of local and remote
 * ports. They leave the closing to curl, which calls onClose, and only then does the entry go.
 */
#include "platform/CurlSockets.h"

#include <QUrl>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fq {

void CurlSockets::watch(CURL* easy, Opener& opener)
{
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &CurlSockets::onOpen);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &opener);
    // Kept with the connection, which may outlive the transfer that opened it.
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlSockets::onClose);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, opener.sockets);
}

QByteArray CurlSockets::originOf(const QByteArray& url)
{
    const QUrl parsed(QString::fromUtf8(url));
    const QString scheme = parsed.scheme().toLower();
    // A URL without a port gets 443 for https and 80 otherwise, so that https with and without
    // ":443" gives the same origin.
    const int port = parsed.port(scheme == u"https" ? 443 : 80);
    return (scheme + "://" + parsed.host().toLower() + ':' + QString::number(port)).toUtf8();
}

void CurlSockets::shutDown(const QByteArray& origin, const std::vector<CURL*>& running)
{
    // Counts the transfers on each pair of ports. Two on one HTTP/2 connection give 2, and its
    // socket is shut down; a count of 1 spares the socket; an idle connection has no entry and is
    // shut down too.
    std::map<std::pair<long, long>, int> carried;
    for (CURL* easy : running)
        if (const auto ports = portsOf(easy))
            ++carried[*ports];
    for (const auto& [socket, opened] : _origins) {
        const auto transfers = carried.find({portOf(socket, &getsockname), portOf(socket, &getpeername)});
        if (opened == origin && (transfers == carried.end() || transfers->second > 1))
            ::shutdown(socket, SHUT_RDWR);
    }
}

void CurlSockets::shutDownConnectionOf(CURL* easy)
{
    const auto ports = portsOf(easy);
    if (!ports)
        return;
    for (const auto& [socket, origin] : _origins)
        if (portOf(socket, &getsockname) == ports->first && portOf(socket, &getpeername) == ports->second)
            ::shutdown(socket, SHUT_RDWR);
}

std::optional<std::pair<long, long>> CurlSockets::portsOf(CURL* easy)
{
    // curl names the socket of a transfer only once it is over, but the ports of its connection from its
    // start.
    long local = 0, remote = 0;
    // A local port of 0 or less means that the transfer has no connection yet.
    if (curl_easy_getinfo(easy, CURLINFO_LOCAL_PORT, &local) != CURLE_OK
        || curl_easy_getinfo(easy, CURLINFO_PRIMARY_PORT, &remote) != CURLE_OK || local <= 0)
        return std::nullopt;
    return std::pair{local, remote};
}

long CurlSockets::portOf(curl_socket_t socket, int (*name)(int, sockaddr*, socklen_t*))
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (name(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    // No transfer matches -1, since portsOf gives only local ports above 0.
    return -1;
}

curl_socket_t CurlSockets::onOpen(void* opener, curlsocktype /*purpose*/, curl_sockaddr* address)
{
    const auto& [sockets, easy] = *static_cast<Opener*>(opener);
    const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket == CURL_SOCKET_BAD)
        return socket;
    // Where a redirect leads elsewhere, curl asks the new server by then.
    const char* url = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    sockets->_origins[socket] = originOf(url != nullptr ? QByteArray(url) : QByteArray());
    return socket;
}

int CurlSockets::onClose(void* sockets, curl_socket_t socket)
{
    // The system may hand out the same number again after the close. An entry left behind would
    // let a later shutdown hit a socket that is not curl's.
    static_cast<CurlSockets*>(sockets)->_origins.erase(socket);
    return ::close(socket);
}

} // namespace fq
