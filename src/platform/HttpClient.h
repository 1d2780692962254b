#pragma once

#include "platform/Singleton.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace fq {

/// A fetch under way. Dropping the last handle cancels it, and its callback is then never called.
using Fetch = std::shared_ptr<void>;

/// Gets the bytes of an answer, or none after a fault.
using FetchCallback = std::function<void(const std::optional<QByteArray>&)>;

/// What a server said of the version of a document that it sent. Sent back with the next request for the
/// same address, it lets the server answer that nothing has changed, without sending the document again.
struct Validators {
    QByteArray entityTag{};    ///< ETag, as the server wrote it.
    QByteArray lastModified{}; ///< Last-Modified, as the server wrote it.

    bool isEmpty() const { return entityTag.isEmpty() && lastModified.isEmpty(); }
    bool operator==(const Validators&) const = default;
};

/// A whole answer, or word that the document has not changed since the validators that were sent.
struct Answer {
    QByteArray body{};
    Validators validators{}; ///< The answer's own; empty when the server sent none.
    bool unchanged = false;  ///< Then the body is empty, and what came with those validators still holds.
    QByteArray date{};       ///< Date, as the server wrote it; empty when it sent none.
    /// Set, and nothing else, when a request that sent validators was answered with a status from 400 to 499:
    /// the fetch failed, perhaps because of the validators. Any other failure comes as no answer at all.
    int clientError = 0;
};
using AnswerCallback = std::function<void(const std::optional<Answer>&)>;

/// The most that an answer of each kind may hold, in bytes: each far above what a race sends, so that no
/// server can make the app hold more than it needs. An answer that grows beyond its limit is a fault.
namespace AnswerSize {
inline constexpr qint64 KiB = 1024;
inline constexpr qint64 MiB = 1024 * KiB;
/// One device's latest fix, a country, the reachability check.
inline constexpr qint64 Fix = 64 * KiB;
/// Lists, key/value documents, commentary, results: whatever names no other limit.
inline constexpr qint64 Document = 4 * MiB;
/// Avatars, logos, banners and photos.
inline constexpr qint64 Picture = 8 * MiB;
/// Everyone who carries a tracker.
inline constexpr qint64 Athletes = 8 * MiB;
/// Races, stages with their routes, teams, and stored copies of them.
inline constexpr qint64 Race = 32 * MiB;
} // namespace AnswerSize

/// What one fetch may cost. A value that is not above 0 stands for the default.
struct FetchLimits {
    double timeout = 0; ///< Seconds, counted from the call.
    qint64 maxBytes = 0;
    /// The body is not wanted: the fetch ends once the final answer's status is in, whatever its size.
    bool headOnly = false;
};

/// HTTP GET. Tests that need no real server put a fake in its place.
class HttpClient : public Singleton<HttpClient> {
public:
    static constexpr double DefaultTimeout = 30;
    static constexpr qint64 DefaultMaxBytes = AnswerSize::Document;

    virtual ~HttpClient() = default;

    /// Calls back exactly once, in a later turn of the event loop. With validators, the server may answer
    /// that nothing has changed; without, it cannot.
    [[nodiscard]] virtual Fetch getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                                             AnswerCallback callback) = 0;
    /// The same, for whoever keeps no validators: it gets only the body.
    [[nodiscard]] Fetch get(const QString& url, FetchLimits limits, FetchCallback callback);

    /// Fetches that have neither ended nor been cancelled.
    virtual int openRequests() const = 0;

    /// Takes the connections to the URL's server out of use, so that the next request opens a new one: what
    /// came on them was not what was asked for (a network's login page), or nothing came in time.
    virtual void dropConnections(const QString& url) = 0;

    /// The system reports a change of network: what was learnt of the last one (its proxy, the addresses of
    /// names) is asked afresh.
    virtual void networkChanged() {}

    /// Fire and forget: the answer and any fault are ignored.
    void send(const QString& url);

protected:
    /// The limits, with the defaults in place of those that are not above 0.
    static FetchLimits withDefaults(FetchLimits limits);
};

} // namespace fq
