#include "platform/NetworkHttpClient.h"

#include "platform/Logging.h"
#include "platform/NetworkGet.h"

#include <QNetworkAccessManager>

#include <algorithm>
#include <numeric>

namespace fq {
namespace {

constexpr int ConnectionsPerLane = 6;
constexpr std::size_t MaxLanes = 20;

} // namespace

struct NetworkHttpClient::Lane {
    QNetworkAccessManager manager;
    int busy = 0;
};

/// One GET, from the call until its callback or its cancelling.
class NetworkHttpClient::Transfer : public QObject {
public:
    Transfer(std::shared_ptr<Lane> lane, const QString& url, FetchLimits limits, const Validators& known,
             std::shared_ptr<ByteBudget> budget, AnswerCallback callback)
        : _lane(std::move(lane)), _url(url), _known(known), _callback(std::move(callback))
    {
        ++_lane->busy;
        const QUrl target(url);
        if (target.scheme() != u"http" && target.scheme() != u"https") {
            QMetaObject::invokeMethod(
                this, [this] { fail("not an HTTP address"); }, Qt::QueuedConnection);
            return;
        }
        _get.emplace(
            _lane->manager, target, limits.maxBytes, limits.timeout * 1000,
            [this](const NetworkGet::Outcome& outcome) { finish(outcome); }, std::move(budget),
            GetAsking{.known = known, .headOnly = limits.headOnly});
    }

    ~Transfer() override { close(); }

private:
    void finish(const NetworkGet::Outcome& outcome)
    {
        constexpr int NotModified = 304;
        if (outcome.status == NotModified && !_known.isEmpty() && outcome.body)
            close()(Answer{.validators = outcome.validators.isEmpty() ? _known : outcome.validators,
                           .unchanged = true});
        else if (outcome.status >= 300)
            fail("status " + QByteArray::number(outcome.status));
        else if (!outcome.body)
            fail(outcome.fault);
        else
            close()(Answer{.body = *outcome.body, .validators = outcome.validators});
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
    AnswerCallback close()
    {
        if (_callback)
            --_lane->busy;
        return std::exchange(_callback, nullptr);
    }

    std::shared_ptr<Lane> _lane;
    QString _url;
    Validators _known;
    AnswerCallback _callback; ///< Empty once the transfer is over.
    /// None for an address that is not HTTP. After the lane, as it uses the lane's manager.
    std::optional<NetworkGet> _get;
};

NetworkHttpClient::NetworkHttpClient(qint64 budget) : _budget(std::make_shared<ByteBudget>(budget)) {}

Fetch NetworkHttpClient::getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                                      AnswerCallback callback)
{
    return std::make_shared<Transfer>(freeLane(), url, withDefaults(limits), known, _budget,
                                      std::move(callback));
}

qint64 NetworkHttpClient::bytesInFlight() const
{
    return _budget->used();
}

int NetworkHttpClient::openRequests() const
{
    return std::accumulate(_lanes.begin(), _lanes.end(), 0,
                           [](int sum, const auto& lane) { return sum + lane->busy; });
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
