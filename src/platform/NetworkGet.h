#pragma once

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

/// One GET on a network access manager, bounded in size and time. Destroying it hangs up at once.
///
/// It calls back once, in a later turn of the event loop, and the callback may destroy it. The manager must
/// outlive it.
class NetworkGet : public QObject {
public:
    /// How the GET ended.
    struct Outcome {
        std::optional<QByteArray> body{}; ///< None after a fault.
        /// "answer too large", "timed out", or the name of the reply's error: never its text, which would
        /// quote the URL and with it any key.
        QByteArray fault{};
        int status = 0; ///< The HTTP status; 0 unless the answer came to its end.
    };
    using Callback = std::function<void(const Outcome&)>;

    /// The limits are in bytes and milliseconds.
    NetworkGet(QNetworkAccessManager& manager, const QUrl& url, qint64 maxBytes, double timeLimit,
               Callback callback);
    ~NetworkGet() override;

private:
    bool receive();
    void finish();
    void end(const Outcome& outcome);
    void hangUp();

    std::unique_ptr<QNetworkReply> _reply; ///< None once the GET is over.
    qint64 _maxBytes;
    Callback _callback;
    QByteArray _body;
    Timer _deadline;
};

} // namespace fq
