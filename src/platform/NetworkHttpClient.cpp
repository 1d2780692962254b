#include "platform/NetworkHttpClient.h"

#include "platform/Files.h"
#include "platform/Logging.h"
#include "platform/Settings.h"
#include "platform/Timer.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <algorithm>
#include <numeric>

namespace fq {
namespace {

constexpr int ConnectionsPerLane = 6;
constexpr std::size_t MaxLanes = 20;
constexpr int MaxRedirects = 10;

} // namespace

struct NetworkHttpClient::Lane {
    QNetworkAccessManager manager;
    int busy = 0;
};

/// One GET, from the call until its callback or its cancelling.
class NetworkHttpClient::Transfer : public QObject {
public:
    Transfer(std::shared_ptr<Lane> lane, const QString& url, double timeout, FetchCallback callback)
        : _lane(std::move(lane)), _url(url), _callback(std::move(callback))
    {
        ++_lane->busy;
        _deadline.startOnce(timeout * 1000, [this] { fail("timed out"); });

        const QUrl target(url);
        if (target.scheme() != u"http" && target.scheme() != u"https") {
            QMetaObject::invokeMethod(
                this, [this] { fail("not an HTTP address"); }, Qt::QueuedConnection);
            return;
        }
        _reply = _lane->manager.get(makeRequest(target));
        // Queued, because aborting a reply from inside one of its own signals is not safe.
        connect(_reply, &QNetworkReply::readyRead, this, &Transfer::receive, Qt::QueuedConnection);
        connect(_reply, &QNetworkReply::finished, this, &Transfer::finish, Qt::QueuedConnection);
    }

    ~Transfer() override { close(); }

private:
    /// False when the transfer is over, in which case it may be gone too.
    bool receive()
    {
        if (!_callback)
            return false;
        // In pieces, so that a small compressed answer cannot unpack without bound.
        while (_reply->isOpen() && _reply->bytesAvailable() > 0) {
            const QByteArray piece = _reply->read(1 << 18);
            if (piece.isEmpty())
                break;
            _body += piece;
            if (_body.size() > Files::MaxSize) {
                fail("answer too large");
                return false;
            }
        }
        return true;
    }

    void finish()
    {
        if (!receive())
            return;
        const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300)
            fail("status " + QByteArray::number(status));
        else if (_reply->error() != QNetworkReply::NoError) // Its errorString() would quote the query.
            fail(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(_reply->error()));
        else
            close()(std::exchange(_body, {}));
    }

    void fail(const QByteArray& reason)
    {
        if (!_callback)
            return;
        // Feeds ask for files before they exist, so a missing one is no sign of trouble.
        const QString message = "Could not fetch " + loggable(_url) + ": " + reason;
        if (reason == "status 404")
            qCInfo(logNetwork).noquote() << message;
        else
            qCWarning(logNetwork).noquote() << message;
        close()(std::nullopt);
    }

    /// Lets go of the connection and hands the callback out, as calling it may destroy the transfer.
    FetchCallback close()
    {
        if (_callback)
            --_lane->busy;
        _deadline.stop();
        // Deleted now: an error still on its way to an aborted reply would have Qt print a warning.
        if (const std::unique_ptr<QNetworkReply> reply{std::exchange(_reply, nullptr)}) {
            reply->disconnect(this);
            reply->abort();
        }
        return std::exchange(_callback, nullptr);
    }

    std::shared_ptr<Lane> _lane;
    QString _url;
    FetchCallback _callback; ///< Empty once the transfer is over.
    QPointer<QNetworkReply> _reply;
    QByteArray _body;
    Timer _deadline;
};

Fetch NetworkHttpClient::get(const QString& url, double timeout, FetchCallback callback)
{
    return std::make_shared<Transfer>(freeLane(), url, timeout > 0 ? timeout : DefaultTimeout,
                                      std::move(callback));
}

int NetworkHttpClient::openRequests() const
{
    return std::accumulate(_lanes.begin(), _lanes.end(), 0,
                           [](int sum, const auto& lane) { return sum + lane->busy; });
}

QNetworkRequest NetworkHttpClient::makeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString("Fernaquil/" + Settings::version()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    return request;
}

std::shared_ptr<NetworkHttpClient::Lane> NetworkHttpClient::freeLane()
{
    const auto free =
        std::ranges::find_if(_lanes, [](const auto& lane) { return lane->busy < ConnectionsPerLane; });
    if (free != _lanes.end())
        return *free;
    if (_lanes.size() < MaxLanes)
        return _lanes.emplace_back(std::make_shared<Lane>());
    return *std::ranges::min_element(_lanes, {}, &Lane::busy);
}

} // namespace fq
