#include "platform/NetworkHttpClient.h"

#include "platform/HttpGet.h"
#include "platform/Logging.h"

namespace fq {

struct NetworkHttpClient::Shared {
    explicit Shared(qint64 budget) : budget(std::make_shared<ByteBudget>(budget)) {}

    HttpConnections connections;
    std::shared_ptr<ByteBudget> budget;
    int busy = 0;
};

/// One GET, from the call until its callback or its cancelling.
class NetworkHttpClient::Transfer : public QObject {
public:
    Transfer(std::shared_ptr<Shared> shared, const QString& url, FetchLimits limits, const Validators& known,
             AnswerCallback callback)
        : _shared(std::move(shared)), _url(url), _known(known), _callback(std::move(callback))
    {
        ++_shared->busy;
        const QUrl target(url);
        if (target.scheme() != u"http" && target.scheme() != u"https") {
            QMetaObject::invokeMethod(
                this, [this] { fail("not an HTTP address"); }, Qt::QueuedConnection);
            return;
        }
        _get.emplace(
            _shared->connections, target, limits.maxBytes, limits.timeout * 1000,
            [this](const GetOutcome& outcome) { finish(outcome); }, _shared->budget,
            GetAsking{.known = known, .headOnly = limits.headOnly});
    }

    ~Transfer() override { close(); }

private:
    void finish(const GetOutcome& outcome)
    {
        constexpr int NotModified = 304;
        if (outcome.status == NotModified && !_known.isEmpty() && outcome.body)
            close()(Answer{.validators = outcome.validators.isEmpty() ? _known : outcome.validators,
                           .unchanged = true});
        else if (outcome.status >= 300)
            fail("status " + QByteArray::number(outcome.status), refusal(outcome.status));
        else if (!outcome.body)
            fail(outcome.fault);
        else
            close()(Answer{.body = *outcome.body, .validators = outcome.validators, .date = outcome.date});
    }

    /// A client error to a request that sent validators may be the server refusing them, which the caller
    /// needs to know to ask without them.
    int refusal(int status) const
    {
        constexpr int ClientErrors = 400, ServerErrors = 500;
        return !_known.isEmpty() && status >= ClientErrors && status < ServerErrors ? status : 0;
    }

    void fail(const QByteArray& reason, int clientError = 0)
    {
        if (!_callback)
            return;
        // Feeds ask for files before they exist, so a missing one is no sign of trouble.
        const QString message = "Could not fetch " + loggable(_url) + ": " + reason;
        if (reason == "status 404")
            qCInfo(logNetwork).noquote() << message;
        else
            qCWarning(logNetwork).noquote() << message;
        if (clientError != 0)
            close()(Answer{.clientError = clientError});
        else
            close()(std::nullopt);
    }

    /// Lets go of the connection and hands the callback out, as calling it may destroy the transfer.
    AnswerCallback close()
    {
        if (_callback)
            --_shared->busy;
        return std::exchange(_callback, nullptr);
    }

    std::shared_ptr<Shared> _shared;
    QString _url;
    Validators _known;
    AnswerCallback _callback; ///< Empty once the transfer is over.
    /// None for an address that is not HTTP. After the shared state, as it uses its connections.
    std::optional<HttpGet> _get;
};

NetworkHttpClient::NetworkHttpClient(qint64 budget) : _shared(std::make_shared<Shared>(budget)) {}

Fetch NetworkHttpClient::getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                                      AnswerCallback callback)
{
    return std::make_shared<Transfer>(_shared, url, withDefaults(limits), known, std::move(callback));
}

qint64 NetworkHttpClient::bytesInFlight() const
{
    return _shared->budget->used();
}

int NetworkHttpClient::openRequests() const
{
    return _shared->busy;
}

} // namespace fq
