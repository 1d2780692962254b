#include "platform/NetworkGet.h"

#include "platform/Settings.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace fq {
namespace {

constexpr int MaxRedirects = 10;

/// With the app's User-Agent and redirect rules.
QNetworkRequest makeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString("Fernaquil/" + Settings::version()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    return request;
}

} // namespace

NetworkGet::NetworkGet(QNetworkAccessManager& manager, const QUrl& url, qint64 maxBytes, double timeLimit,
                       Callback callback)
    : _reply(manager.get(makeRequest(url))), _maxBytes(maxBytes), _callback(std::move(callback))
{
    // Queued, because aborting a reply from inside one of its own signals is not safe.
    connect(_reply.get(), &QNetworkReply::readyRead, this, &NetworkGet::receive, Qt::QueuedConnection);
    connect(_reply.get(), &QNetworkReply::finished, this, &NetworkGet::finish, Qt::QueuedConnection);
    _deadline.startOnce(timeLimit, [this] { end({.fault = "timed out"}); });
}

NetworkGet::~NetworkGet()
{
    hangUp();
}

/// False when the GET is over, in which case it may be gone too.
bool NetworkGet::receive()
{
    // A signal that was queued before the end may still come.
    if (!_reply)
        return false;
    // In pieces, so that a small compressed answer cannot unpack without bound.
    while (_reply->isOpen() && _reply->bytesAvailable() > 0) {
        const QByteArray piece = _reply->read(1 << 18);
        if (piece.isEmpty())
            break;
        _body += piece;
        if (_body.size() > _maxBytes) {
            end({.fault = "answer too large"});
            return false;
        }
    }
    return true;
}

void NetworkGet::finish()
{
    if (!receive())
        return;
    const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (const auto error = _reply->error(); error != QNetworkReply::NoError)
        end({.fault = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error),
             .status = status});
    else
        end({.body = std::exchange(_body, {}), .status = status});
}

void NetworkGet::end(const Outcome& outcome)
{
    hangUp();
    // Handed out first, as calling it may destroy this; the outcome lives with the caller.
    std::exchange(_callback, nullptr)(outcome);
}

void NetworkGet::hangUp()
{
    _deadline.stop();
    // Deleted now: an error still on its way to an aborted reply would have Qt print a warning.
    if (const std::unique_ptr<QNetworkReply> reply = std::move(_reply)) {
        reply->disconnect(this);
        reply->abort();
    }
}

} // namespace fq
