#pragma once

#include "platform/ByteBudget.h"
#include "platform/HttpAnswerReader.h"
#include "platform/HttpConnections.h"
#include "platform/Timer.h"

#include <QAbstractSocket>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace fq {

/// One HTTP/1.1 GET of our own, on the event loop's thread, bounded in size and time, following redirects to
/// http and https (never from https to http). Destroying it hangs up at once.
///
/// It has a connection to itself while it lasts, so a server that stalls or floods it holds up no other GET;
/// and the deadline closes that connection. An optional budget bounds the bytes held by all GETs that share
/// it.
///
/// It calls back once, in a later turn of the event loop, and the callback may destroy it. The connections
/// must outlive it.
class HttpGet : public QObject {
public:
    using Callback = std::function<void(const GetOutcome&)>;

    /// The limits are in bytes and milliseconds.
    HttpGet(HttpConnections& connections, const QUrl& url, qint64 maxBytes, double timeLimit,
            Callback callback, std::shared_ptr<ByteBudget> budget = nullptr, const GetAsking& asking = {});
    ~HttpGet() override;
    Q_DISABLE_COPY_MOVE(HttpGet)

private:
    /// Sends the request for that address, on a connection that was idle unless `fresh`.
    void ask(const QUrl& url, bool fresh = false);
    void send();
    /// Each of these returns false once the GET is over or has moved on; it may then be gone.
    bool receive();
    bool readerMoved();
    bool headIn();
    void follow(const QByteArray& location);
    void closed();
    void broken(QAbstractSocket::SocketError error);
    void end(const GetOutcome& outcome);
    void hangUp();

    HttpConnections& _connections;
    QUrl _url;
    qint64 _maxBytes;
    GetAsking _asking;
    Callback _callback;
    std::shared_ptr<ByteBudget> _budget;
    qint64 _held = 0; ///< Of the budget.
    Socket _socket;   ///< None once the GET is over.
    bool _reused = false;
    bool _heard = false; ///< Whether any byte of the answer has come on this connection.
    int _redirects = 0;
    HttpAnswerReader _reader;
    Timer _deadline;
};

} // namespace fq
