/*
 * Drives one GET as a chain of socket signals and reader stages. `ask` gets a connection, `send`
 * writes the request, and `receive` feeds what comes to the reader, whose stage decides whether to
 * wait, follow a redirect, read the body or finish. A redirect, or an idle connection that was
 * lost, starts again at `ask` with a new reader, while the deadline and the redirect count run on.
 * Every outcome leaves through `end`, whose callback may destroy the object, so after a false
 * return no member may be touched.
 */
#include "platform/HttpGet.h"

#include "platform/Settings.h"

#include <QMetaEnum>
#include <QSslSocket>

namespace fq {
namespace {

constexpr int MaxRedirects = 10;
/// Read at a time, so that each piece is counted before the next is taken.
constexpr qint64 PieceSize = 64LL * 1024;
constexpr int NotModified = 304;
constexpr int HttpPort = 80, HttpsPort = 443;

bool isHttp(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QByteArray requestFor(const QUrl& url, const Validators& known)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // `QUrl::host` gives an IPv6 address without brackets; they keep its colons apart from the
    // port's, as in `[::1]:8080`.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() >= 0)
        host += ':' + QByteArray::number(url.port());
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: Fernaquil/"
                         + Settings::version().toLatin1() + "\r\nAccept-Encoding: gzip, deflate\r\n";
    if (!known.entityTag.isEmpty())
        request += "If-None-Match: " + known.entityTag + "\r\n";
    if (!known.lastModified.isEmpty())
        request += "If-Modified-Since: " + known.lastModified + "\r\n";
    return request + "\r\n";
}

} // namespace

HttpGet::HttpGet(HttpConnections& connections, const QUrl& url, qint64 maxBytes, double timeLimit,
                 Callback callback, std::shared_ptr<ByteBudget> budget, const GetAsking& asking)
    : _connections(connections), _url(url), _maxBytes(maxBytes), _asking(asking),
      _callback(std::move(callback)), _budget(std::move(budget))
{
    // Started once and not again by `ask`, so redirects and a second try share this one time
    // limit.
    _deadline.startOnce(timeLimit, [this] { end({.fault = "timed out"}); });
    // In a later turn, so that not even a fault calls back from inside the constructor.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isHttp(_url))
                ask(_url);
            else
                end({.fault = "not an HTTP address"});
        },
        Qt::QueuedConnection);
}

HttpGet::~HttpGet()
{
    hangUp();
}

void HttpGet::ask(const QUrl& url, bool fresh)
{
    _url = url;
    _reader = {};
    _heard = false;
    // Replacing the old socket aborts it silently and deletes it in a later turn, so this may run
    // inside one of its signals.
    std::tie(_socket, _reused) = _connections.take(url, fresh);
    QTcpSocket* socket = _socket.get();
    connect(socket, &QIODevice::readyRead, this, &HttpGet::receive);
    connect(socket, &QAbstractSocket::disconnected, this, &HttpGet::closed);
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpGet::broken);
    // A reused connection is already up, so neither `connected` nor `encrypted` would come to send
    // the request.
    if (_reused)
        send();
    else if (auto* secure = qobject_cast<QSslSocket*>(socket)) {
        connect(secure, &QSslSocket::encrypted, this, &HttpGet::send);
        secure->connectToHostEncrypted(url.host(), url.port(HttpsPort));
    } else {
        connect(socket, &QAbstractSocket::connected, this, &HttpGet::send);
        socket->connectToHost(url.host(), url.port(HttpPort));
    }
}

void HttpGet::send()
{
    _socket->write(requestFor(_url, _asking.known));
}

bool HttpGet::receive()
{
    // Drains the socket, as `readyRead` is not sent again for bytes that already lie there.
    while (_socket && _socket->bytesAvailable() > 0) {
        _heard = true;
        _reader.feed(_socket->read(PieceSize));
        if (!readerMoved())
            return false;
    }
    return true;
}

bool HttpGet::readerMoved()
{
    switch (_reader.stage()) {
    case HttpAnswerReader::Stage::Head:
    case HttpAnswerReader::Stage::Body:
        return true;
    case HttpAnswerReader::Stage::HeadIn:
        return headIn();
    case HttpAnswerReader::Stage::Done: {
        const GetOutcome outcome{.body = _reader.body(),
                                 .status = _reader.status(),
                                 .validators = {.entityTag = _reader.field("ETag"),
                                                .lastModified = _reader.field("Last-Modified")},
                                 .date = _reader.field("Date")};
        // Must come before `end`, which would abort the socket. Without the disconnect, a later
        // close of the idle connection could still call `closed` here.
        if (_reader.leavesConnectionReusable() && _socket->bytesAvailable() == 0) {
            _socket->disconnect(this);
            _connections.keep(_url, std::move(_socket));
        }
        end(outcome);
        return false;
    }
    case HttpAnswerReader::Stage::Failed:
        end({.fault = _reader.fault(), .status = _reader.status()});
        return false;
    }
    return false;
}

/// A redirect's own body is never read, so only the final answer counts; nor is that of an answer whose body
/// is not wanted or that is an error.
bool HttpGet::headIn()
{
    const int status = _reader.status();
    // A 304, or a 3xx without a Location, has nowhere to lead and goes on as a final answer.
    if (const QByteArray location = _reader.field("Location");
        status >= 300 && status < 400 && status != NotModified && !location.isEmpty()) {
        follow(location);
        return false;
    }
    if (status >= 400) {
        end({.status = status});
        return false;
    }
    if (_asking.headOnly) {
        end({.body = QByteArray(), .status = status});
        return false;
    }
    // Counts just what was granted, so that `hangUp` gives back the same amount.
    _reader.readBody({.maxBytes = _maxBytes, .take = [this](qint64 bytes) {
                          if (_budget && !_budget->take(bytes))
                              return false;
                          _held += bytes;
                          return true;
                      }});
    // The body may have come whole with the head, and no further signal need follow, so the stage
    // is looked at again at once.
    return readerMoved();
}

void HttpGet::follow(const QByteArray& location)
{
    // A relative Location is completed from the current address: `../c` seen from `/a/b/d` gives
    // `/a/c`.
    const QUrl target = _url.resolved(QUrl(QString::fromUtf8(location)));
    // The tenth redirect is followed; the eleventh ends the GET.
    if (++_redirects > MaxRedirects)
        return end({.fault = "too many redirects", .status = _reader.status()});
    if (!isHttp(target) || (_url.scheme() == u"https" && target.scheme() == u"http"))
        return end({.fault = "redirect refused", .status = _reader.status()});
    ask(target);
}

void HttpGet::closed()
{
    // A remote close comes both as an error and as `disconnected`, and must be handled once. What
    // came before it is then read, as it may complete the answer.
    _socket->disconnect(this);
    if (!receive())
        return;
    // An idle connection that its server had closed: the request never reached it.
    if (_reused && !_heard)
        return ask(_url, true);
    _reader.closed();
    readerMoved();
}

void HttpGet::broken(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::RemoteHostClosedError)
        return closed();
    // `fresh` makes `_reused` false, so a second failure on this address is final.
    if (_reused && !_heard)
        return ask(_url, true);
    end({.fault = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error)});
}

void HttpGet::end(const GetOutcome& outcome)
{
    hangUp();
    // Handed out first, as calling it may destroy this; the outcome lives with the caller.
    if (Callback callback = std::exchange(_callback, nullptr))
        callback(outcome);
}

void HttpGet::hangUp()
{
    _deadline.stop();
    if (_budget)
        _budget->giveBack(_held);
    // `end` and the destructor both come here, and the budget must be repaid only once.
    _held = 0;
    _reader = {};
    _socket.reset();
}

} // namespace fq
