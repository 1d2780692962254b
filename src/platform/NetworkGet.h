#pragma once

#include "platform/HttpClient.h"
#include "platform/Timer.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace fq {

/// Bytes that several GETs may hold between them before their answers are whole.
class ByteBudget {
public:
    explicit ByteBudget(qint64 limit) : _limit(limit) {}

    /// False, and nothing taken, when that would go over the limit.
    bool take(qint64 bytes);
    void giveBack(qint64 bytes) { _used -= bytes; }
    qint64 used() const { return _used; }

private:
    qint64 _limit;
    qint64 _used = 0;
};

/// What a GET asks beyond its address.
struct GetAsking {
    Validators known{};    ///< Sent, so that the server may answer 304 Not Modified.
    bool headOnly = false; ///< Ends, without its body, once the final answer's status is in.
};

/// One GET on a network access manager, bounded in size and time. Destroying it hangs up at once.
///
/// What Qt may buffer below it is bounded too, so that an answer which comes faster than it is read waits in
/// the socket rather than in memory. An optional budget bounds the bytes held by all GETs that share it.
///
/// It calls back once, in a later turn of the event loop, and the callback may destroy it. The manager must
/// outlive it.
class NetworkGet : public QObject {
public:
    /// How the GET ended.
    struct Outcome {
        std::optional<QByteArray> body{}; ///< None after a fault.
        /// "answer too large", "over the budget", "timed out", or the name of the reply's error: never its
        /// text, which would quote the URL and with it any key.
        QByteArray fault{};
        int status = 0; ///< The HTTP status; 0 unless the answer came to its end.
        Validators validators{};
    };

    using Callback = std::function<void(const Outcome&)>;

    /// The limits are in bytes and milliseconds.
    NetworkGet(QNetworkAccessManager& manager, const QUrl& url, qint64 maxBytes, double timeLimit,
               Callback callback, std::shared_ptr<ByteBudget> budget = nullptr, const GetAsking& asking = {});
    ~NetworkGet() override;

private:
    bool receive();
    void headIn();
    void finish();
    void end(const Outcome& outcome);
    void hangUp();

    std::unique_ptr<QNetworkReply> _reply; ///< None once the GET is over.
    qint64 _maxBytes;
    bool _headOnly;
    Callback _callback;
    QByteArray _body;
    std::shared_ptr<ByteBudget> _budget; ///< None, or holds the size of `_body` among others.
    Timer _deadline;
};

} // namespace fq
