#include "platform/NetworkHttpClient.h"

#include "platform/ByteBudget.h"
#include "platform/CertificateStore.h"
#include "platform/CurlLoop.h"
#include "platform/CurlSockets.h"
#include "platform/Files.h"
#include "platform/HostLookups.h"
#include "platform/Logging.h"
#include "platform/Proxies.h"
#include "platform/Settings.h"
#include "platform/Timer.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

namespace fq {
namespace {

/// Idle connections kept: as many as the fetches the app makes at once (a wave of trackers and the feeds
/// polled beside them), so that over HTTP/1.1 each poll finds one.
constexpr long KeptConnections = 24;
/// What is read of an answer whose body is not wanted, so that its connection can carry the next request.
/// A larger one is hung up on.
constexpr qint64 DiscardedBytes = AnswerSize::Fix;
constexpr long ProxyAuthenticationRequired = 407;
/// What is read of a redirect's body, which only the final answer's limit does not bound.
constexpr qint64 RedirectBytes = AnswerSize::Document;

bool isHttp(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

/// The server that curl connects to, whose name must be looked up: the proxy where there is one. A SOCKS
/// proxy is left to look up the feed's server itself, so that this is the only lookup.
std::pair<QUrl, QByteArray> connectedTo(const QUrl& url, QByteArray proxy)
{
    if (proxy.isEmpty())
        return {url, proxy};
    if (!proxy.contains("://"))
        proxy.prepend("http://");
    for (const auto& [local, remote] : {std::pair{"socks5://", "socks5h://"}, {"socks4://", "socks4a://"}})
        if (proxy.startsWith(local))
            proxy.replace(0, qsizetype(strlen(local)), remote);
    return {QUrl::fromEncoded(proxy), proxy};
}

/// curl's own default port of a proxy, but for https.
int portOf(const QUrl& server, bool proxy)
{
    return server.port(server.scheme() == u"https" ? 443 : proxy ? 1080 : 80);
}

} // namespace

struct NetworkHttpClient::Shared {
    Shared(qint64 budget, const QStringList& storeFolders)
        : budget(budget), store(CertificateStore::certificatesIn(storeFolders)), authorities(store)
    {}

    CurlSockets sockets; ///< Outlives the loop, which closes the last connections.
    CurlLoop loop{KeptConnections};
    Proxies proxies;
    HostLookups lookups;
    ByteBudget budget;
    QByteArray store; ///< Of the folders that the client was given; empty for curl's bundle.
    QByteArray authorities;
    int busy = 0;
    qint64 connections = 0;
    /// The proxies that asked for Basic authentication alone last time, so that their credentials go with the
    /// first request rather than after a refusal of each.
    std::set<QByteArray> basicProxies;
};

/// One GET, from the call until its callback or its cancelling.
class NetworkHttpClient::Transfer : public QObject {
public:
    Transfer(std::shared_ptr<Shared> shared, const QString& url, FetchLimits limits, const Validators& known,
             AnswerCallback callback);
    ~Transfer() override;
    Q_DISABLE_COPY_MOVE(Transfer)

private:
    /// What is done with the bytes of the body that comes.
    enum class Reading { Head, Body, Discarded, Redirect };

    void start(const QUrl& url);
    /// Hands curl the addresses of the server it connects to, then the transfer.
    void lookUpThenAsk(const QUrl& server, bool proxy);
    /// Sets the proxy for that address, and gives the server that curl then connects to.
    QUrl useProxyFor(const QUrl& url);
    void ask();
    static size_t onHead(char* bytes, size_t, size_t size, void* transfer);
    static size_t onBody(char* bytes, size_t, size_t size, void* transfer);
    static int onProgress(void* transfer, curl_off_t, curl_off_t received, curl_off_t, curl_off_t);
    /// Each returns false to have curl stop, once the reason is written down.
    bool headLine(QByteArrayView line);
    bool headEnded();
    bool body(QByteArrayView bytes);
    bool stop(const QByteArray& fault);

    void missedDeadline();
    bool askAgain(CURLcode result);
    void ended(CURLcode result);
    /// Notes which schemes of authentication the proxy offered, if it asked for any.
    void learnProxyAuth();
    /// Asks for the target that curl found in the redirect, if the rules allow it.
    void follow();
    /// A client error to a request that sent validators may be the server refusing them, which the caller
    /// needs to know to ask without them.
    int refusal(long status) const;
    void fail(const QByteArray& reason, int clientError = 0);
    /// Lets go of the handle, the deadline and the budget, and hands the callback out, as calling it may
    /// destroy the transfer.
    AnswerCallback close();

    std::shared_ptr<Shared> _shared;
    QString _url;
    FetchLimits _limits;
    Validators _known;
    AnswerCallback _callback; ///< Empty once the transfer is over.
    CURL* _easy = nullptr;
    curl_slist* _fields = nullptr;
    char _error[CURL_ERROR_SIZE] = {};
    Timer _deadline;
    CurlSockets::Opener _opener{};
    std::shared_ptr<void> _lookup;
    curl_slist* _resolve = nullptr;
    bool _askedAgain = false;
    QByteArray _proxy; ///< As handed to curl; empty for none.

    Reading _reading = Reading::Head;
    qint64 _headBytes = 0;
    int _headLines = 0;
    long _status = 0;
    QByteArray _contentLength, _contentEncoding;
    Validators _validators;
    QByteArray _date;
    /// What curl had counted of bytes as sent when this answer's body began, before which come the bodies of
    /// the redirects.
    curl_off_t _receivedBefore = -1;
    QByteArray _body;
    qint64 _held = 0; ///< Of the budget: what the body holds, or held before it was handed over.
    qint64 _discarded = 0;
    int _redirects = 0;
    bool _enough = false; ///< The transfer was stopped because all that is wanted of it had come.
    QByteArray _fault;    ///< Why it was stopped otherwise.
};

NetworkHttpClient::Transfer::Transfer(std::shared_ptr<Shared> shared, const QString& url, FetchLimits limits,
                                      const Validators& known, AnswerCallback callback)
    : _shared(std::move(shared)), _url(url), _limits(limits), _known(known), _callback(std::move(callback))
{
    ++_shared->busy;
    _deadline.startOnce(limits.timeout * 1000, [this] { missedDeadline(); });
    if (const QUrl target(url); isHttp(target))
        start(target);
    else
        // In a later turn, as the callback must never come from inside the call.
        QMetaObject::invokeMethod(
            this, [this] { fail("not an HTTP address"); }, Qt::QueuedConnection);
}

NetworkHttpClient::Transfer::~Transfer()
{
    close();
}

void NetworkHttpClient::Transfer::start(const QUrl& url)
{
    _easy = curl_easy_init();
    const auto set = [this](CURLoption option, auto value) { curl_easy_setopt(_easy, option, value); };
    set(CURLOPT_URL, url.toEncoded().constData());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by curl, so that each target is judged before anything is sent to it:
    // what curl reports as the redirect's target, not a field of our own reading (of two Location fields,
    // curl takes the first).
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_USERAGENT, ("Fernaquil/" + Settings::version().toLatin1()).constData());
    // Every coding that this curl can unpack.
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_NOSIGNAL, 1L);
    // Over TLS, where HTTP/2 may be agreed, waits for a connection that may carry several requests at once
    // rather than opening another. Plain http speaks HTTP/1.1, a connection to each request on its way.
    set(CURLOPT_PIPEWAIT, long{url.scheme() == u"https"});
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_ERRORBUFFER, _error);
    set(CURLOPT_HEADERFUNCTION, &Transfer::onHead);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    set(CURLOPT_XFERINFODATA, this);
    set(CURLOPT_NOPROGRESS, 0L);
    if (!_shared->authorities.isEmpty()) {
        curl_blob authorities{.data = _shared->authorities.data(),
                              .len = size_t(_shared->authorities.size()),
                              .flags = CURL_BLOB_COPY};
        set(CURLOPT_CAINFO_BLOB, &authorities);
    }
    const QUrl server = useProxyFor(url);
    if (!_known.entityTag.isEmpty())
        _fields = curl_slist_append(_fields, ("If-None-Match: " + _known.entityTag).constData());
    if (!_known.lastModified.isEmpty())
        _fields = curl_slist_append(_fields, ("If-Modified-Since: " + _known.lastModified).constData());
    set(CURLOPT_HTTPHEADER, _fields);
    _opener = {.sockets = &_shared->sockets, .easy = _easy};
    CurlSockets::watch(_easy, _opener);
    lookUpThenAsk(server, !_proxy.isEmpty());
}

QUrl NetworkHttpClient::Transfer::useProxyFor(const QUrl& url)
{
    // Exactly this proxy, or none for an empty one, whatever the environment says to curl.
    const auto [server, proxy] = connectedTo(url, _shared->proxies.forUrl(url));
    _proxy = proxy;
    curl_easy_setopt(_easy, CURLOPT_PROXY, _proxy.constData());
    curl_easy_setopt(_easy, CURLOPT_NOPROXY, "");
    // Of the schemes that curl has, those that a proxy's address can answer. Where both are allowed, curl
    // asks once without credentials to learn which the proxy takes; Basic alone it sends at once.
    curl_easy_setopt(_easy, CURLOPT_PROXYAUTH,
                     _shared->basicProxies.contains(_proxy) ? long{CURLAUTH_BASIC}
                                                            : long{CURLAUTH_BASIC | CURLAUTH_DIGEST});
    return server;
}

void NetworkHttpClient::Transfer::lookUpThenAsk(const QUrl& server, bool proxy)
{
    const QString name = server.host();
    if (!QHostAddress(name).isNull())
        return ask();
    _lookup = _shared->lookups.lookUp(
        name, [this, name, port = portOf(server, proxy), proxy](const QByteArray& addresses) {
            if (addresses.isEmpty())
                return fail(proxy ? "the proxy's name was not found" : "the server's name was not found");
            _resolve = curl_slist_append(
                _resolve, (name.toUtf8() + ':' + QByteArray::number(port) + ':' + addresses).constData());
            curl_easy_setopt(_easy, CURLOPT_RESOLVE, _resolve);
            ask();
        });
}

void NetworkHttpClient::Transfer::ask()
{
    _shared->loop.add(_easy, [this](CURLcode result) { ended(result); });
}

size_t NetworkHttpClient::Transfer::onHead(char* bytes, size_t /*one*/, size_t size, void* transfer)
{
    return static_cast<Transfer*>(transfer)->headLine(QByteArrayView(bytes, qsizetype(size))) ? size : 0;
}

size_t NetworkHttpClient::Transfer::onBody(char* bytes, size_t /*one*/, size_t size, void* transfer)
{
    return static_cast<Transfer*>(transfer)->body(QByteArrayView(bytes, qsizetype(size))) ? size : 0;
}

/// The bytes as sent, before they are unpacked: an answer that unpacks to little or nothing is bounded too.
int NetworkHttpClient::Transfer::onProgress(void* transfer, curl_off_t /*expected*/, curl_off_t received,
                                            curl_off_t /*toSend*/, curl_off_t /*sent*/)
{
    auto& self = *static_cast<Transfer*>(transfer);
    const qint64 limit = self._reading == Reading::Body       ? self._limits.maxBytes
                         : self._reading == Reading::Redirect ? RedirectBytes
                                                              : -1;
    if (limit < 0 || self._receivedBefore < 0 || received - self._receivedBefore <= limit)
        return 0;
    self.stop("answer too large");
    return 1;
}

/// curl hands over each line of every head: of the redirects, of interim answers, and of the final answer.
/// Each head is bounded on its own, the blank line that ends it included.
bool NetworkHttpClient::Transfer::headLine(QByteArrayView line)
{
    if (line.startsWith("HTTP/")) {
        _reading = Reading::Head;
        _headBytes = 0;
        _headLines = 0;
        _contentLength.clear();
        _contentEncoding.clear();
        _validators = {};
        _date.clear();
    }
    _headBytes += line.size();
    if (++_headLines > MaxHeadLines || _headBytes > MaxHeadBytes)
        return stop("head too large");
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return headEnded();
    const qsizetype colon = trimmed.indexOf(':');
    if (colon <= 0)
        return true;
    const QByteArrayView name = trimmed.first(colon).trimmed();
    const QByteArray value = trimmed.sliced(colon + 1).trimmed().toByteArray();
    for (const auto& [wanted, field] : {std::pair{"ETag", &_validators.entityTag},
                                        {"Last-Modified", &_validators.lastModified},
                                        {"Date", &_date},
                                        {"Content-Length", &_contentLength},
                                        {"Content-Encoding", &_contentEncoding}})
        if (name.compare(QByteArrayView(wanted), Qt::CaseInsensitive) == 0)
            *field = value;
    return true;
}

/// A redirect's own body is never part of the answer (curl reads it past), nor is that of an answer whose
/// body is not wanted or that is an error: that is read only to keep the connection.
bool NetworkHttpClient::Transfer::headEnded()
{
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &_status);
    if (_status < 200)
        return true;
    curl_off_t received = 0;
    curl_easy_getinfo(_easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    _receivedBefore = received;
    // curl names a redirect's target only once its body has been read.
    if (isRedirect(_status)) {
        _reading = Reading::Redirect;
        return true;
    }
    if (_status >= 400 || _status == NotModified || _limits.headOnly) {
        _reading = Reading::Discarded;
        return true;
    }
    bool announced = false;
    if (const qint64 length = _contentLength.toLongLong(&announced); announced && length > _limits.maxBytes)
        return stop("answer too large");
    _reading = Reading::Body;
    return true;
}

bool NetworkHttpClient::Transfer::body(QByteArrayView bytes)
{
    if (_reading == Reading::Redirect) {
        _discarded += bytes.size();
        return _discarded <= RedirectBytes || stop("answer too large");
    }
    if (_reading == Reading::Discarded) {
        _discarded += bytes.size();
        if (_discarded <= DiscardedBytes)
            return true;
        _enough = true;
        return false;
    }
    if (_reading != Reading::Body)
        return true;
    if (_body.size() + bytes.size() > _limits.maxBytes)
        return stop("answer too large");
    if (!_shared->budget.take(bytes.size()))
        return stop("over the budget");
    _held += bytes.size();
    _body += bytes;
    return true;
}

bool NetworkHttpClient::Transfer::stop(const QByteArray& fault)
{
    _fault = fault;
    return false;
}

/// A path that dies without a word (a NAT's mapping lost, a hand-over between access points) leaves a kept
/// connection that takes requests and never answers, and over HTTP/2 every request shares it. Only the
/// deadline tells, so the connection goes with the fetch that missed it, and the next fetches open a new one.
/// The kernel's own bounds on unanswered data say nothing where something on the way acknowledges it.
void NetworkHttpClient::Transfer::missedDeadline()
{
    if (_easy)
        _shared->sockets.shutDownConnectionOf(_easy);
    fail("timed out");
}

/// A kept connection that the server closed, or was closing as the request went (after its last request, or
/// going away over HTTP/2), loses the request before any answer: it is asked once more, as browsers do, on
/// another connection, within the same deadline.
bool NetworkHttpClient::Transfer::askAgain(CURLcode result)
{
    // An HTTP/2 stream whose connection ends under it is cut short, to curl, though nothing of it came.
    constexpr std::array lostOnTheWay{CURLE_SEND_ERROR, CURLE_RECV_ERROR,   CURLE_GOT_NOTHING,
                                      CURLE_HTTP2,      CURLE_HTTP2_STREAM, CURLE_PARTIAL_FILE};
    if (_askedAgain || !_fault.isEmpty() || std::ranges::find(lostOnTheWay, result) == lostOnTheWay.end())
        return false;
    long heard = 0;
    curl_off_t opened = 0;
    curl_easy_getinfo(_easy, CURLINFO_HEADER_SIZE, &heard);
    curl_easy_getinfo(_easy, CURLINFO_NUM_CONNECTS, &opened);
    if (heard > 0 || opened > 0)
        return false;
    qCInfo(logNetwork).noquote() << "Asking again for" << loggable(_url) << "after a kept connection failed:"
                                 << (_error[0] != 0 ? _error : curl_easy_strerror(result));
    _askedAgain = true;
    _error[0] = 0;
    ask();
    return true;
}

void NetworkHttpClient::Transfer::ended(CURLcode result)
{
    if (askAgain(result))
        return;
    curl_off_t opened = 0;
    if (curl_easy_getinfo(_easy, CURLINFO_NUM_CONNECTS, &opened) == CURLE_OK)
        _shared->connections += opened;
    if (!_fault.isEmpty())
        return fail(_fault);
    learnProxyAuth();
    long tunnel = 0;
    curl_easy_getinfo(_easy, CURLINFO_HTTP_CONNECTCODE, &tunnel);
    if (_status == ProxyAuthenticationRequired || tunnel == ProxyAuthenticationRequired) {
        // No refusal of the validators: asking again without them would only be asked for credentials again.
        const char* address = nullptr;
        long port = 0;
        curl_easy_getinfo(_easy, CURLINFO_PRIMARY_IP, &address);
        curl_easy_getinfo(_easy, CURLINFO_PRIMARY_PORT, &port);
        return fail("the proxy " + QByteArray(address != nullptr ? address : "") + ':'
                    + QByteArray::number(port)
                    + " asks for credentials that it was not given or did not take (status 407)");
    }
    if (result == CURLE_WRITE_ERROR && !_enough && !_contentEncoding.isEmpty())
        // Our own callbacks took every byte, so curl's unpacking refused the rest: of gzip, it reads one
        // member and nothing after it.
        return fail("a " + _contentEncoding + " body that does not end where its first "
                    + (_contentEncoding.contains("gzip") ? "member" : "stream")
                    + " does, which cannot be unpacked whole");
    if (result != CURLE_OK && !_enough) {
        const QByteArray detail =
            _error[0] != 0 ? QByteArray(_error) : QByteArray(curl_easy_strerror(result));
        return fail(detail);
    }
    if (isRedirect(_status) && result == CURLE_OK)
        return follow();
    if (_status == NotModified && !_known.isEmpty())
        return close()(Answer{.validators = _validators.isEmpty() ? _known : _validators, .unchanged = true});
    if (_status >= 300 || _status < 200)
        return fail("status " + QByteArray::number(_status), refusal(_status));
    if (_limits.headOnly)
        return close()(Answer{});
    Answer answer{.body = std::exchange(_body, {}), .validators = _validators, .date = _date};
    close()(answer);
}

void NetworkHttpClient::Transfer::learnProxyAuth()
{
    long offered = 0;
    curl_easy_getinfo(_easy, CURLINFO_PROXYAUTH_AVAIL, &offered);
    if (offered == CURLAUTH_BASIC)
        _shared->basicProxies.insert(_proxy);
    else if (offered != 0)
        _shared->basicProxies.erase(_proxy);
}

void NetworkHttpClient::Transfer::follow()
{
    const char* here = nullptr;
    const char* target = nullptr;
    curl_easy_getinfo(_easy, CURLINFO_EFFECTIVE_URL, &here);
    curl_easy_getinfo(_easy, CURLINFO_REDIRECT_URL, &target);
    if (target == nullptr)
        return fail("status " + QByteArray::number(_status));
    const QUrl from(QString::fromUtf8(here)), to(QString::fromUtf8(target));
    if (!isHttp(to) || (from.scheme() == u"https" && to.scheme() == u"http"))
        return fail("redirect refused");
    if (++_redirects > MaxRedirects)
        return fail("too many redirects");
    _reading = Reading::Head;
    _status = 0;
    _discarded = 0;
    _receivedBefore = -1;
    _error[0] = 0;
    // The same handle, so that the next request goes with the same fields and on a connection that is kept;
    // another server may be behind another proxy, and has its own name to look up.
    curl_easy_setopt(_easy, CURLOPT_URL, target);
    curl_easy_setopt(_easy, CURLOPT_PIPEWAIT, long{to.scheme() == u"https"});
    lookUpThenAsk(useProxyFor(to), !_proxy.isEmpty());
}

int NetworkHttpClient::Transfer::refusal(long status) const
{
    constexpr int ClientErrors = 400, ServerErrors = 500;
    return !_known.isEmpty() && status >= ClientErrors && status < ServerErrors ? int(status) : 0;
}

void NetworkHttpClient::Transfer::fail(const QByteArray& reason, int clientError)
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

AnswerCallback NetworkHttpClient::Transfer::close()
{
    _deadline.stop();
    if (_easy) {
        _shared->loop.remove(_easy);
        curl_easy_cleanup(std::exchange(_easy, nullptr));
    }
    _lookup.reset();
    curl_slist_free_all(std::exchange(_fields, nullptr));
    curl_slist_free_all(std::exchange(_resolve, nullptr));
    _shared->budget.giveBack(std::exchange(_held, 0));
    _body.clear();
    if (_callback)
        --_shared->busy;
    return std::exchange(_callback, nullptr);
}

NetworkHttpClient::NetworkHttpClient(qint64 budget, const QStringList& storeFolders)
    : _shared(std::make_shared<Shared>(budget, storeFolders))
{}

NetworkHttpClient::~NetworkHttpClient() = default;

Fetch NetworkHttpClient::getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                                      AnswerCallback callback)
{
    return std::make_shared<Transfer>(_shared, url, withDefaults(limits), known, std::move(callback));
}

int NetworkHttpClient::openRequests() const
{
    return _shared->busy;
}

void NetworkHttpClient::dropConnections(const QString& url)
{
    _shared->sockets.shutDown(CurlSockets::originOf(url.toUtf8()), _shared->loop.transfers());
}

void NetworkHttpClient::networkChanged()
{
    _shared->proxies.networkChanged();
    _shared->lookups.forget();
}

qint64 NetworkHttpClient::bytesInFlight() const
{
    return _shared->budget.used();
}

qint64 NetworkHttpClient::connectionsOpened() const
{
    return _shared->connections;
}

void NetworkHttpClient::trust(const QByteArray& authorities)
{
    // Authorities handed over in memory take the place of curl's bundle file, so the bundle comes along.
    QByteArray system = _shared->store;
    if (system.isEmpty()) {
        CURL* probe = curl_easy_init();
        const char* bundle = nullptr;
        curl_easy_getinfo(probe, CURLINFO_CAINFO, &bundle);
        system = bundle != nullptr ? Files::read(QString::fromLocal8Bit(bundle)).value_or("") : "";
        curl_easy_cleanup(probe);
    }
    _shared->authorities = system + '\n' + authorities;
}

} // namespace fq
