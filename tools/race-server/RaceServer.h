#pragma once

#include "race-server/RaceSite.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fq::demo {

/// The system's time in ms since 1970.
double systemNow();

struct ServerOptions {
    int port = 0; ///< 0 is any free one
    RaceOptions race{};
    /// Called on the server's threads. The races are under way at the time it gives on construction.
    std::function<double()> now = systemNow;
    bool logRequests = true;
    /// Off, the server answers as a bare one would: in full, without gzip, validators or 304.
    bool compress = true;
    bool validators = true;
    /// Where clients reach it when something stands in front of it, such as "https://127.0.0.1:8443": the
    /// links in its documents begin with it. Empty for its own `url()`.
    QString publicUrl{};
};

struct LoggedRequest {
    QString path;
    QString query; ///< as sent, without the "?"
    QString userAgent;
};

/// What the server has sent since it started.
struct Traffic {
    qint64 requests = 0;
    /// Status lines, headers and bodies as written, of the answers that it makes up itself.
    qint64 sentBytes = 0;
    /// The documents whose bytes differed from what the same path had sent before, counted in full and
    /// uncompressed: what a client that is told only of changes must receive at least.
    qint64 changedBytes = 0;
};

/// Stands in for the organisers' server: serves a `RaceSite` on loopback for as long as it lives, and
/// misbehaves on request. Safe on any thread.
///
/// A `path` here has no query. One that ends in `*` stands for every path that begins like it; of several
/// overrides that fit a request, the exact one wins, then the longest.
class RaceServer {
public:
    /// Throws `std::system_error` when the port cannot be had.
    explicit RaceServer(ServerOptions options = {});
    ~RaceServer();

    /// "http://127.0.0.1:PORT"
    QString url() const;
    int port() const;
    const RaceSite& site() const;

    void answer(const QString& path, const QByteArray& bytes,
                const QByteArray& contentType = "application/xml");
    void fail(const QString& path, int status = 500);
    /// Holds requests unanswered. When the override goes, those still waiting are answered.
    void stall(const QString& path);
    /// Sends the headers, then a byte now and then without end. When the override goes, it hangs up.
    void trickle(const QString& path);
    /// How a flood frames its body.
    enum class Framing { Chunked, Length, Close };
    /// Sends the headers, then a body without end as fast as the client takes it: in chunks, under a length
    /// of a terabyte, or until the connection closes. When the override goes, it hangs up.
    ///
    /// With `upTo`, the body stops after that many bytes and the answer stays open, unfinished, until the
    /// override goes: a client then holds what it has read for as long as the test needs.
    void flood(const QString& path, Framing framing = Framing::Chunked, std::optional<qint64> upTo = {});
    /// Sends a status line, then one header line that never ends, as fast as the client takes it. When the
    /// override goes, it hangs up.
    void floodHead(const QString& path);
    /// The same, a byte now and then.
    void trickleHead(const QString& path);
    /// The bytes that floods have sent after their status line, all together.
    qint64 floodedBytes() const;
    /// The floods that wait for a client which has stopped reading.
    int floodsWaiting() const;
    Traffic traffic() const;
    /// Sends the document, but hangs up short of the length it announced.
    void cutOff(const QString& path);
    void redirect(const QString& path, const QString& location);
    /// Removes the override that was set with this very `path`.
    void restore(const QString& path);
    void restoreAll();

    /// In order of arrival. A request is logged before it is answered.
    std::vector<LoggedRequest> requests() const;
    int requestCount(const QString& path) const;
    void clearRequests();
    /// The requests being stalled or trickled right now.
    int stalledCount() const;
    /// Whether a request for the path could be kept waiting: it stalls, trickles or leads elsewhere.
    bool mayHold(const QString& path) const;

private:
    struct Private;
    std::unique_ptr<Private> _private;
};

} // namespace fq::demo
