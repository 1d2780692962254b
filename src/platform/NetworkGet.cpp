#include "platform/NetworkGet.h"

#include "platform/Settings.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace fq {
namespace {

/// What Qt may hold of one answer before it is read. Small, as there may be a hundred answers on their way.
constexpr qint64 ReadBufferSize = 64LL * 1024;
/// Read at a time, so that a small compressed answer cannot unpack without bound.
constexpr qint64 PieceSize = 256LL * 1024;

/// With the app's User-Agent, redirect rules and validators.
QNetworkRequest makeRequest(const QUrl& url, const Validators& known)
{
    QNetworkRequest request(url);
    if (!known.entityTag.isEmpty())
        request.setRawHeader("If-None-Match", known.entityTag);
    if (!known.lastModified.isEmpty())
        request.setRawHeader("If-Modified-Since", known.lastModified);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString("Fernaquil/" + Settings::version()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    return request;
}

} // namespace

NetworkGet::NetworkGet(QNetworkAccessManager& manager, const QUrl& url, qint64 maxBytes, double timeLimit,
                       Callback callback, std::shared_ptr<ByteBudget> budget, const GetAsking& asking)
    : _reply(manager.get(makeRequest(url, asking.known))), _maxBytes(maxBytes), _headOnly(asking.headOnly),
      _callback(std::move(callback)), _budget(std::move(budget))
{
    _reply->setReadBufferSize(ReadBufferSize);
    connect(_reply.get(), &QNetworkReply::metaDataChanged, this, &NetworkGet::headIn, Qt::QueuedConnection);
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
    while (!_headOnly && _reply->isOpen() && _reply->bytesAvailable() > 0) {
        const QByteArray piece = _reply->read(PieceSize);
        if (piece.isEmpty())
            break;
        if (_body.size() + piece.size() > _maxBytes) {
            end({.fault = "answer too large"});
            return false;
        }
        if (_budget && !_budget->take(piece.size())) {
            end({.fault = "over the budget"});
            return false;
        }
        _body += piece;
    }
    return true;
}

/// An answer that says beforehand that it is too large ends before any of it is read, and one whose body is
/// not wanted ends here. A redirect's own body is never read, so only the final answer counts.
void NetworkGet::headIn()
{
    if (!_reply || isRedirect(_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()))
        return;
    if (_headOnly)
        finish();
    else if (_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > _maxBytes
             && _reply->rawHeader("Content-Encoding").isEmpty())
        end({.fault = "answer too large"});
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
        end({.body = _body,
             .status = status,
             .validators = {.entityTag = _reply->rawHeader("ETag"),
                            .lastModified = _reply->rawHeader("Last-Modified")}});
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
    if (_budget)
        _budget->giveBack(_body.size());
    _body.clear();
    // Deleted now: an error still on its way to an aborted reply would have Qt print a warning.
    if (const std::unique_ptr<QNetworkReply> reply = std::move(_reply)) {
        reply->disconnect(this);
        reply->abort();
    }
}

} // namespace fq
