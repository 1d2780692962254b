/*
 * Runs a local HTTP server for a made-up race site whose answers can be replaced, path by path,
 * with failures, delays or endless data. Listener threads call handle(), which looks up the
 * override for the path and either fills in a response for the library or writes raw bytes to the
 * connection and hangs up. The public methods mostly set or remove overrides and read counters.
 * Requests being held look their override up again and again, so restoring a path releases them.
 * One mutex guards overrides and log; the counters are atomic.
 */
#include "race-server/RaceServer.h"

#include "race-server/Delivery.h"
#include "race-server/Listener.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>

namespace fq::demo {
namespace {

using namespace std::chrono_literals;

// How soon a held request notices that its override has changed.
constexpr auto OverrideCheckInterval = 5ms;
// With checks 5 ms apart, a trickle sends a byte about every 50 ms.
constexpr int ChecksPerTrickledByte = 10;
/// What a flood sends at a time.
constexpr qsizetype PieceSize = 8192;

// What to do with a path instead of asking the site. The kind decides which other fields count:
// document for Answer, status for Fail, location for Redirect, framing and floodUpTo for Flood.
struct Override {
    enum Kind { None, Answer, Fail, Stall, Trickle, Flood, FloodHead, TrickleHead, CutOff, Redirect };

    Kind kind = None;
    RaceServer::Framing framing = RaceServer::Framing::Chunked;
    std::optional<qint64> floodUpTo{};
    int status = 0;
    Document document{};
    QString location{};
};

bool fits(const QString& pattern, const QString& path)
{
    return pattern.endsWith('*') ? path.startsWith(QStringView(pattern).chopped(1)) : path == pattern;
}

} // namespace

struct RaceServer::Private {
    explicit Private(ServerOptions serverOptions)
        : options(std::move(serverOptions)), listener(std::make_unique<Listener>(options.port)),
          url(QString("http://127.0.0.1:%1").arg(listener->port())),
          site(options.race, options.now(), options.publicUrl.isEmpty() ? url : options.publicUrl)
    {}

    void set(const QString& path, Override override);
    Override overrideFor(const QString& path) const;
    void record(const QString& path, const httplib::Request& request);
    bool hold(const QString& path, Override::Kind kind, const Connection& connection);
    void flood(const QString& path, const Override& override, const Connection& connection);
    /// Sends the head, then the body again and again for as long as the override stands and the client takes
    /// it, or until `upTo` bytes of it are sent; then it holds the answer open, unfinished, while the
    /// override stands.
    void pourWithoutEnd(const QString& path, Override::Kind kind, const std::string& head,
                        const std::function<std::string(qsizetype size)>& piece, const Connection& connection,
                        std::optional<qint64> upTo = std::nullopt);
    void handle(const httplib::Request& request, httplib::Response& response, const Connection& connection);
    void respond(const QString& path, const std::optional<Document>& document,
                 const httplib::Request& request, httplib::Response& response);
    void count(const httplib::Response& response);

    // Members are built in the order they stand in here, and the order matters: the listener
    // supplies the port, the url is made from it, the site may take the url, and delivery starts
    // from the site's own starting time.
    const ServerOptions options;
    std::unique_ptr<Listener> listener;
    const QString url;
    const RaceSite site;
    Delivery delivery{{.compress = options.compress, .validators = options.validators}, site.startedAt()};
    // Changed by the listener's threads and read by the public methods without the lock, hence
    // atomic.
    std::atomic<int> stalled = 0;
    std::atomic<qint64> flooded = 0;
    std::atomic<int> waiting = 0;
    std::atomic<qint64> requests = 0;
    std::atomic<qint64> sent = 0;

    mutable std::mutex mutex; ///< guards what follows
    std::map<QString, Override> overrides;
    std::vector<LoggedRequest> log;
};

void RaceServer::Private::set(const QString& path, Override override)
{
    const std::scoped_lock lock(mutex);
    overrides[path] = std::move(override);
}

Override RaceServer::Private::overrideFor(const QString& path) const
{
    const std::scoped_lock lock(mutex);
    Override best;
    qsizetype longest = 0;
    for (const auto& [pattern, override] : overrides) {
        if (pattern == path)
            return override;
        if (pattern.size() > longest && fits(pattern, path)) {
            best = override;
            longest = pattern.size();
        }
    }
    return best;
}

void RaceServer::Private::record(const QString& path, const httplib::Request& request)
{
    const std::scoped_lock lock(mutex);
    // Keeps everything after the first question mark as the query, or an empty string when there
    // is none.
    log.push_back({path, QString::fromStdString(request.target).section('?', 1),
                   QString::fromStdString(request.get_header_value("User-Agent"))});
}

/// Keeps a request waiting for as long as its override stands; false when the connection ends first.
bool RaceServer::Private::hold(const QString& path, Override::Kind kind, const Connection& connection)
{
    ++stalled;
    bool open = true;
    // Compares the kind alone, so an override replaced by another of the same kind keeps holding.
    // If it is already gone at the first check, nothing is sent and the wait ends at once.
    for (qint64 checks = 0; open && overrideFor(path).kind == kind; ++checks) {
        if (checks % ChecksPerTrickledByte == 0) {
            if (kind == Override::Trickle)
                connection.send("1\r\n \r\n");
            else if (kind == Override::TrickleHead)
                connection.send("x");
        }
        open = connection.staysOpenFor(OverrideCheckInterval);
    }
    --stalled;
    return open;
}

void RaceServer::Private::flood(const QString& path, const Override& override, const Connection& connection)
{
    const RaceServer::Framing framing = override.framing;
    // Chunked pieces carry their size in hexadecimal: 8192 spaces follow the line "2000". The
    // other framings send the bare spaces.
    const auto framed = [framing](qsizetype size) {
        const std::string piece(size, ' ');
        return framing == RaceServer::Framing::Chunked
                   ? QByteArray::number(size, 16).toStdString() + "\r\n" + piece + "\r\n"
                   : piece;
    };
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n";
    // The three ways a body's end can be known: by a closing chunk, by a length, here far more
    // than the flood is likely to reach, or by the connection closing.
    head += framing == RaceServer::Framing::Chunked  ? "Transfer-Encoding: chunked\r\n"
            : framing == RaceServer::Framing::Length ? "Content-Length: 1000000000000\r\n"
                                                     : "Connection: close\r\n";
    pourWithoutEnd(path, Override::Flood, head + "\r\n", framed, connection, override.floodUpTo);
}

void RaceServer::Private::pourWithoutEnd(const QString& path, Override::Kind kind, const std::string& head,
                                         const std::function<std::string(qsizetype size)>& piece,
                                         const Connection& connection, std::optional<qint64> upTo)
{
    ++stalled;
    bool waits = false;
    // Called by pour() with whether the client has stopped taking bytes. waits remembers whether
    // this answer is already included in waiting, so the shared counter moves only when that
    // changes. The result tells whether the override still stands.
    const auto goOn = [&](bool full) {
        if (full != waits)
            waiting += full ? 1 : -1;
        waits = full;
        return overrideFor(path).kind == kind;
    };
    bool open = connection.pour(head, goOn);
    // Built once and sent repeatedly; only a last, shorter piece is made separately.
    const std::string whole = piece(PieceSize);
    for (qint64 left = upTo.value_or(std::numeric_limits<qint64>::max()); open && left > 0;) {
        // A limit of 20000 goes out as 8192, 8192 and 3616 bytes.
        const qsizetype size = static_cast<qsizetype>(std::min<qint64>(left, PieceSize));
        open = connection.pour(size == PieceSize ? whole : piece(size), goOn);
        if (open) {
            // Counts the bytes asked for, without the head or chunk framing, and only once the
            // whole piece has gone out.
            flooded += size;
            left -= size;
        }
    }
    // Takes this answer's share back out if it ended while waiting; otherwise subtracts 0.
    waiting -= waits;
    // What the client has read so far stays with it, unfinished.
    while (open && upTo && overrideFor(path).kind == kind)
        open = connection.staysOpenFor(OverrideCheckInterval);
    --stalled;
}

void RaceServer::Private::handle(const httplib::Request& request, httplib::Response& response,
                                 const Connection& connection)
{
    const QString path = QString::fromStdString(request.path);
    // Looked up before the request shows in the log, so that a test which has seen it cannot change its fate.
    Override override = overrideFor(path);
    if (options.logRequests)
        record(path, request);
    // Once released, the request looks up its override anew, as it may have been stalled again or
    // given another kind. If the client leaves first, the kind is still Stall and the switch below
    // just hangs up.
    while (override.kind == Override::Stall && hold(path, Override::Stall, connection))
        override = overrideFor(path);

    // Counted after any stall, so a request still being held is in the log but not yet in
    // traffic().
    ++requests;
    // Cases that return leave the writing to the library and add to the sent bytes. Cases that
    // break have written to the connection themselves, or lost it, so they skip count() and end by
    // hanging up.
    switch (override.kind) {
    case Override::None:
        respond(path, site.get(path, options.now()), request, response);
        if (response.status == 200 && path.startsWith("/tiles/"))
            response.set_header("Cache-Control", "max-age=86400");
        return count(response);
    case Override::Answer:
        respond(path, override.document, request, response);
        return count(response);
    case Override::Fail:
        response.status = override.status;
        return count(response);
    case Override::Redirect:
        response.set_redirect(override.location.toStdString());
        return count(response);
    case Override::Trickle:
        connection.send(
            "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nTransfer-Encoding: chunked\r\n\r\n");
        hold(path, Override::Trickle, connection);
        break;
    case Override::Flood:
        flood(path, override, connection);
        break;
    case Override::FloodHead:
        // The header line is never ended, so the client cannot get as far as a body.
        pourWithoutEnd(
            path, Override::FloodHead,
            "HTTP/1.1 200 OK\r\nX-Padding: ", [](qsizetype size) { return std::string(size, 'x'); },
            connection);
        break;
    case Override::TrickleHead:
        connection.send("HTTP/1.1 200 OK\r\nX-Padding: ");
        hold(path, Override::TrickleHead, connection);
        break;
    case Override::CutOff: {
        // The body is whole, so that only the missing bytes can tell a client that something went wrong.
        const Document document =
            site.get(path, options.now()).value_or(Document{"<cut/>", "application/xml"});
        // Announces 1000 bytes more than it sends: a path unknown to the site gets "<cut/>", 6
        // bytes announced as 1006.
        const QByteArray message = "HTTP/1.1 200 OK\r\nContent-Type: " + document.contentType
                                   + "\r\nContent-Length: " + QByteArray::number(document.body.size() + 1000)
                                   + "\r\n\r\n" + document.body;
        connection.send(message.toStdString());
        break;
    }
    case Override::Stall:
        break;
    }
    connection.hangUp();
}

// No document means the site does not know the path, and the answer is 404.
void RaceServer::Private::respond(const QString& path, const std::optional<Document>& document,
                                  const httplib::Request& request, httplib::Response& response)
{
    if (document)
        delivery.send(path, *document, request, response, options.now());
    else
        response.status = 404;
}

/// The answer as the library will write it: these headers, and those that it adds itself.
void RaceServer::Private::count(const httplib::Response& response)
{
    // Used for its length alone, whatever the status or body size, so the sum is a close estimate
    // and not an exact count.
    static const std::string added = "HTTP/1.1 200 OK\r\nContent-Length: 0000000\r\nKeep-Alive: timeout=5, "
                                     "max=100\r\nConnection: Keep-Alive\r\n\r\n";
    std::size_t bytes = added.size() + response.body.size();
    for (const auto& [name, value] : response.headers)
        bytes += name.size() + value.size() + 4;
    sent += static_cast<qint64>(bytes);
}

double systemNow()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

RaceServer::RaceServer(ServerOptions options) : _private(std::make_unique<Private>(std::move(options)))
{
    // Listening starts here and not in Private's constructor, so that no request arrives before
    // all its members exist. The handler holds a plain pointer, which is why the destructor must
    // end the listener first.
    _private->listener->start(std::bind_front(&Private::handle, _private.get()));
}

RaceServer::~RaceServer()
{
    // Its threads use everything else.
    _private->listener.reset();
}

QString RaceServer::url() const
{
    return _private->url;
}

int RaceServer::port() const
{
    return _private->listener->port();
}

const RaceSite& RaceServer::site() const
{
    return _private->site;
}

// Replaces any earlier override under the same path, as do the other methods that set one. The
// path may be a pattern ending in a star.
void RaceServer::answer(const QString& path, const QByteArray& bytes, const QByteArray& contentType)
{
    _private->set(path, {.kind = Override::Answer, .document = {bytes, contentType}});
}

void RaceServer::fail(const QString& path, int status)
{
    _private->set(path, {.kind = Override::Fail, .status = status});
}

void RaceServer::stall(const QString& path)
{
    _private->set(path, {.kind = Override::Stall});
}

void RaceServer::trickle(const QString& path)
{
    _private->set(path, {.kind = Override::Trickle});
}

void RaceServer::flood(const QString& path, Framing framing, std::optional<qint64> upTo)
{
    _private->set(path, {.kind = Override::Flood, .framing = framing, .floodUpTo = upTo});
}

// Answers whose client is not reading at the moment, endless heads included.
int RaceServer::floodsWaiting() const
{
    return _private->waiting;
}

// The values are read one after another, so they may differ by a request while the server is busy.
Traffic RaceServer::traffic() const
{
    return {.requests = _private->requests,
            .sentBytes = _private->sent,
            .changedBytes = _private->delivery.changedBytes()};
}

void RaceServer::floodHead(const QString& path)
{
    _private->set(path, {.kind = Override::FloodHead});
}

void RaceServer::trickleHead(const QString& path)
{
    _private->set(path, {.kind = Override::TrickleHead});
}

// Includes the padding of endless heads as well as flooded bodies.
qint64 RaceServer::floodedBytes() const
{
    return _private->flooded;
}

void RaceServer::cutOff(const QString& path)
{
    _private->set(path, {.kind = Override::CutOff});
}

void RaceServer::redirect(const QString& path, const QString& location)
{
    _private->set(path, {.kind = Override::Redirect, .location = location});
}

void RaceServer::restore(const QString& path)
{
    const std::scoped_lock lock(_private->mutex);
    _private->overrides.erase(path);
}

void RaceServer::restoreAll()
{
    const std::scoped_lock lock(_private->mutex);
    _private->overrides.clear();
}

// Returns a copy, as threads may go on adding to the log. It stays empty unless
// options.logRequests is set.
std::vector<LoggedRequest> RaceServer::requests() const
{
    const std::scoped_lock lock(_private->mutex);
    return _private->log;
}

// Accepts a pattern too, so "*" counts the whole log.
int RaceServer::requestCount(const QString& path) const
{
    const std::scoped_lock lock(_private->mutex);
    return static_cast<int>(std::ranges::count_if(
        _private->log, [&](const LoggedRequest& request) { return fits(path, request.path); }));
}

// Empties the log but leaves the totals in traffic() as they are.
void RaceServer::clearRequests()
{
    const std::scoped_lock lock(_private->mutex);
    _private->log.clear();
}

// Covers trickles and floods as well as plain stalls.
int RaceServer::stalledCount() const
{
    return _private->stalled;
}

// Uses the same lookup as handle(), so patterns count. Redirects are included although they are
// answered at once, since the place they lead to may itself be held.
bool RaceServer::mayHold(const QString& path) const
{
    const Override::Kind kind = _private->overrideFor(path).kind;
    return kind == Override::Stall || kind == Override::Trickle || kind == Override::Flood
           || kind == Override::FloodHead || kind == Override::TrickleHead || kind == Override::Redirect;
}

} // namespace fq::demo
