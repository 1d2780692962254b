#pragma once

#include "platform/ByteBudget.h"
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

/// One GET on a network access manager, bounded in size and time: the map tiles', for the manager's disk
/// cache. The feeds have `NetworkHttpClient`. Destroying it hangs up at once.
///
/// What Qt may buffer below it is bounded too, so that an answer which comes faster than it is read waits in
/// the socket rather than in memory. An optional budget bounds the bytes held by all GETs that share it.
///
/// It calls back once, in a later turn of the event loop, and the callback may destroy it. The manager must
/// outlive it.
class NetworkGet : public QObject {
public:
    using Outcome = GetOutcome;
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
