#include "platform/HttpConnections.h"

#include <QSslSocket>
#include <QUrl>

#include <algorithm>

namespace fq {
namespace {

/// Idle connections, for all servers together: the feeds come from two or three.
constexpr std::size_t MaxIdle = 8;
/// What the socket may hold of an answer before it is read. Small, as there may be a hundred on their way;
/// what comes faster than the app reads waits in the kernel, and the server slows down.
constexpr qint64 ReadBufferSize = 64LL * 1024;

} // namespace

void SocketDeleter::operator()(QTcpSocket* socket) const
{
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

HttpConnections::HttpConnections() = default;
HttpConnections::~HttpConnections() = default;

std::pair<Socket, bool> HttpConnections::take(const QUrl& url, bool fresh)
{
    const QString server = serverOf(url);
    if (const auto idle = std::ranges::find(_idle, server, &decltype(_idle)::value_type::first);
        !fresh && idle != _idle.end()) {
        Socket socket = std::move(idle->second);
        _idle.erase(idle);
        socket->disconnect();
        return {std::move(socket), true};
    }
    Socket socket(url.scheme() == u"https" ? new QSslSocket : new QTcpSocket);
    socket->setReadBufferSize(ReadBufferSize);
    return {std::move(socket), false};
}

void HttpConnections::keep(const QUrl& url, Socket socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    QTcpSocket* kept = socket.get();
    _idle.emplace_back(serverOf(url), std::move(socket));
    if (_idle.size() > MaxIdle)
        _idle.pop_front();
    const auto drop = [this, kept] {
        std::erase_if(_idle, [kept](const auto& idle) { return idle.second.get() == kept; });
    };
    QObject::connect(kept, &QAbstractSocket::disconnected, drop);
    QObject::connect(kept, &QIODevice::readyRead, drop);
}

QString HttpConnections::serverOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

} // namespace fq
