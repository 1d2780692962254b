#pragma once

#include <QString>

#include <list>
#include <memory>
#include <utility>

class QTcpSocket;
class QUrl;

namespace fq {

/// Lets a socket go without a word to anyone: deleted in a later turn, as it may be let go inside its own
/// signal.
struct SocketDeleter {
    void operator()(QTcpSocket* socket) const;
};
using Socket = std::unique_ptr<QTcpSocket, SocketDeleter>;

/// The connections that have carried a whole answer and wait for the next request to the same server.
///
/// A request that finds none opens a connection of its own, so that one that is stuck holds no other; the
/// app's own bounds on what it asks at once bound how many are open. Idle ones are few, and go as soon as
/// their server closes them or sends what nobody asked for.
class HttpConnections {
public:
    HttpConnections();
    ~HttpConnections();
    Q_DISABLE_COPY_MOVE(HttpConnections)

    /// An idle connection to the address's server, unless `fresh`; else a new one, not connected yet, which
    /// speaks TLS for https. The flag tells which.
    std::pair<Socket, bool> take(const QUrl& url, bool fresh = false);
    /// Keeps a connection for the next request to that address's server.
    void keep(const QUrl& url, Socket socket);

private:
    static QString serverOf(const QUrl& url);

    std::list<std::pair<QString, Socket>> _idle; ///< The oldest first.
};

} // namespace fq
