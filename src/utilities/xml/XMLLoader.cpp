#include "utilities/xml/XMLLoader.h"

#include "platform/Clock.h"
#include "platform/Logging.h"
#include "platform/Numbers.h"
#include "utilities/general/ArrayUtils.h"
#include "utilities/general/NetUtils.h"
#include "utilities/general/StringUtils.h"
#include "utilities/xml/VersionsManager.h"

#include <QDateTime>
#include <QUrl>

#include <cctype>
#include <cmath>
#include <map>

namespace fq {
namespace {

constexpr double BackOff = 1.2;

int wholeSecondsInMs(double seconds)
{
    return Numbers::toInt(std::trunc(seconds) * 1000);
}

void updateDelay(XMLLoaderData& request, bool succeeded)
{
    if (!succeeded) {
        if (request.delay < request.maxDelay)
            request.delay = std::min(Numbers::toInt(request.delay * BackOff), request.maxDelay);
        return;
    }
    if (request.delayAfterSuccess != request.originalDelay) {
        request.delay = request.originalDelay = Numbers::toInt(request.delayAfterSuccess);
        request.maxDelay = std::max(request.delay, request.maxDelay);
    }
    request.delay = std::min(request.delay, request.originalDelay);
}

/// The time of an HTTP date such as "Sun, 06 Nov 1994 08:49:37 GMT", or an invalid one.
QDateTime httpDate(const QByteArray& text)
{
    QString date = QString::fromLatin1(text).trimmed();
    // Qt reads the zone only as an offset.
    if (date.endsWith(u" GMT"))
        date = date.chopped(3) + QStringLiteral("+0000");
    return QDateTime::fromString(date, Qt::RFC2822Date);
}

/// Whether a Last-Modified is later than it can be. Sent back, it would have a server that compares dates
/// answer 304 to every change until that time. The answer's own Date comes from the same clock, so any lead
/// over it is wrong. Without one there is only the phone's clock, which may well be minutes slow: then only a
/// lead of more than an hour counts, so that a healthy stamp is kept.
bool isFuture(const QByteArray& lastModified, const QByteArray& date)
{
    constexpr double Margin = 3600.0 * 1000;
    const QDateTime modified = httpDate(lastModified);
    if (!modified.isValid())
        return false;
    if (const QDateTime stamped = httpDate(date); stamped.isValid())
        return modified > stamped;
    return static_cast<double>(modified.toMSecsSinceEpoch()) > Clock::instance().now() + Margin;
}

/// What is known of an address once an answer from it is used. The validators of a 304 are not taken: it
/// says that those sent still hold, and one that names others (a proxy's, or the changed document's) or none
/// would otherwise hide every later change.
KnownVersion versionAfter(const KnownVersion& before, const QString& address, const Validators& sent,
                          const NetUtils::XmlAnswer& answer)
{
    const Validators refused = before.address == address ? before.refused : Validators();
    if (answer.unchanged)
        return {.address = address, .validators = sent, .refused = refused};
    Validators validators = answer.validators;
    if (isFuture(validators.lastModified, answer.date))
        validators.lastModified.clear();
    if (validators.entityTag == refused.entityTag)
        validators.entityTag.clear();
    if (validators.lastModified == refused.lastModified)
        validators.lastModified.clear();
    return {.address = address, .validators = validators, .refused = refused};
}

/// Whether a request that sent these validators, refused with this status, is worth sending again without
/// them. A missing file is no sign against them, as feeds ask for files before they exist. A rate limit or a
/// proxy's time limit names its own cause; asked again at once, it might pass, which would prove nothing.
bool blamesValidators(const Validators& sent, int clientError)
{
    constexpr int RequestTimeout = 408;
    constexpr int NotFound = 404;
    constexpr int TooManyRequests = 429;
    return !sent.isEmpty() && clientError != 0 && clientError != NotFound && clientError != RequestTimeout
           && clientError != TooManyRequests;
}

/// Whether bytes that are no well-formed XML begin as a web page does: past a byte order mark, white space,
/// declarations and comments, with an HTML doctype or the tag that opens a page, its head or its body.
bool looksLikeHtml(QByteArrayView bytes)
{
    bytes = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    for (;;) {
        bytes = bytes.trimmed();
        const auto skipPast = [&](QByteArrayView opening, QByteArrayView closing) {
            if (!bytes.startsWith(opening))
                return false;
            const qsizetype end = bytes.indexOf(closing, opening.size());
            bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + closing.size());
            return true;
        };
        if (!skipPast("<!--", "-->") && !skipPast("<?", "?>"))
            break;
    }
    const QByteArray start = bytes.first(std::min<qsizetype>(bytes.size(), 16)).toByteArray().toLower();
    for (const QByteArrayView tag : {"<!doctype html", "<html", "<head", "<body"}) {
        if (start.startsWith(tag)) {
            const char next = start.size() > tag.size() ? start.at(tag.size()) : ' ';
            if (next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next)))
                return true;
        }
    }
    return false;
}

bool isNetwork(const QString& url)
{
    return url.startsWith(u"http://", Qt::CaseInsensitive)
           || url.startsWith(u"https://", Qt::CaseInsensitive);
}

/// Tells of pages in place of documents at most once a minute for each server. Behind a portal every try of
/// every feed gets one, about a line for each tracker every five seconds, which would bury the rest of the
/// log.
class PageLog : public Singleton<PageLog> {
public:
    /// What to add to the line when one is due now; none while the server has had its line this minute.
    std::optional<QString> due(const QString& url)
    {
        constexpr qint64 Interval = 60'000;
        // Servers come from the settings, but a bound costs nothing.
        constexpr std::size_t MaxServers = 64;
        const qint64 now = Clock::instance().uptime();
        if (_servers.size() >= MaxServers)
            std::erase_if(_servers, [&](const auto& entry) { return now - entry.second.toldAt >= Interval; });
        const QString server =
            QUrl(url)
                .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                .toString();
        if (_servers.size() >= MaxServers && !_servers.contains(server))
            return QString();
        const auto [found, first] = _servers.try_emplace(server, Server{.toldAt = now});
        if (first)
            return QString();
        Server& known = found->second;
        if (now - known.toldAt < Interval) {
            ++known.untold;
            return std::nullopt;
        }
        const int untold = std::exchange(known.untold, 0);
        known.toldAt = now;
        return untold > 0 ? QStringLiteral(" (and %1 more since)").arg(untold) : QString();
    }

private:
    struct Server {
        qint64 toldAt = 0;
        int untold = 0;
    };
    std::map<QString, Server> _servers;
};

/// Says what came in place of the document. A portal that lets the phone through later may still hold the
/// connections it answered on, so the next request to that server opens a new one.
void refuse(XMLLoaderData& request, const QString& what, bool page)
{
    request.standIn = true;
    const QString url = request.url.value_or(request.urlString);
    if (const auto more = PageLog::instance().due(url)) {
        const QString asked = request.kind.name.isEmpty() ? QStringLiteral("the document asked for")
                                                          : request.kind.name.toString();
        qCWarning(logNetwork).noquote()
            << QStringLiteral("%1 is %2, not %3%4%5")
                   .arg(loggable(url), what, asked,
                        page ? QStringLiteral(": a network's login page?") : QString(), *more);
    }
    if (isNetwork(url))
        HttpClient::instance().dropConnections(url);
}

/// Logs an answer that came whole but does not parse: as a page, when it looks like one.
void notXml(XMLLoaderData& request, const QByteArray& text)
{
    if (looksLikeHtml(text))
        refuse(request, QStringLiteral("an HTML page"), true);
    else
        qCWarning(logNetwork).noquote()
            << "Not an XML document:" << loggable(request.url.value_or(request.urlString));
}

/// A callback for something that the request itself owns: it holds the request only while it runs.
template <class Call>
auto whileAlive(const std::shared_ptr<XMLLoaderData>& request, Call call)
{
    return [weak = std::weak_ptr(request), call](const auto&... arguments) {
        if (const auto held = weak.lock())
            call(held, arguments...);
    };
}

} // namespace

bool DocumentKind::accepts(const XmlElement& element) const
{
    return root.isEmpty() || element.name().compare(root, Qt::CaseInsensitive) == 0;
}

void XMLLoader::loadString(const QString& url, LoadOptions options)
{
    const auto request = std::make_shared<XMLLoaderData>();
    request->data = std::move(options.data);
    request->urlString = url;
    request->delay = request->originalDelay = wholeSecondsInMs(options.delay);
    request->retry = options.retry;
    request->successSelector = std::move(options.successSelector);
    request->errorSelector = std::move(options.errorSelector);
    request->maxDelay = wholeSecondsInMs(options.maxDelay);
    request->timeout = Numbers::toInt(options.timeout);
    request->maxBytes = options.maxBytes;
    if (options.known)
        request->known = std::move(options.known);
    request->whenAnswered = std::move(options.whenAnswered);
    request->unchangedSelector = std::move(options.unchangedSelector);
    request->kind = options.kind.root.isEmpty() ? documentKind() : options.kind;
    request->retryPages = options.retryPages;
    request->delayAfterSuccess =
        options.delayAfterSuccess >= 0 ? options.delayAfterSuccess * 1000 : request->delay;
    _requests.push_back(request);
    if (options.wait > 0)
        request->timer.startOnce(wholeSecondsInMs(options.wait),
                                 whileAlive(request, [this](const Request& held) { attempt(held); }));
    else
        attempt(request);
}

void XMLLoader::loadStringWithData(const QString& url, const Token& data)
{
    loadString(url, {.data = data});
}

void XMLLoader::reset()
{
    killAllRequests(true);
    paused = false;
}

void XMLLoader::pause()
{
    paused = true;
    invalidateAllTimers();
}

void XMLLoader::resume()
{
    paused = false;
    loadAllWaitingLoads();
}

void XMLLoader::killAllRequests(bool clear)
{
    kill([](const XMLLoaderData&) { return true; }, clear);
}

void XMLLoader::killRequestForData(const Token& data)
{
    kill([&](const XMLLoaderData& request) { return request.data == data; }, false);
}

void XMLLoader::loadAllWaitingLoads()
{
    // An attempt never calls back at once, so the list cannot change under this loop.
    for (const Request& request : _requests) {
        if (!request->fetch)
            attempt(request);
    }
}

void XMLLoader::invalidateAllTimers()
{
    performSelectorOnAllData([](XMLLoaderData& request) { request.timer.stop(); });
}

void XMLLoader::performSelectorOnAllData(const std::function<void(XMLLoaderData&)>& function)
{
    for (const Request& request : std::vector(_requests)) {
        if (!request->dead)
            function(*request);
    }
}

// A killed request can have no further effect, so it goes at once and frees its connection and timer.
void XMLLoader::kill(const std::function<bool(const XMLLoaderData&)>& matches, bool clear)
{
    std::vector<Request> killed;
    for (Request& request : std::exchange(_requests, {}))
        (matches(*request) ? killed : _requests).push_back(std::move(request));
    for (const Request& request : killed) {
        request->dead = true;
        request->timer.stop();
        request->fetch = nullptr;
        if (clear)
            request->reset();
    }
}

void XMLLoader::attempt(const Request& request)
{
    request->timer.stop();
    request->url.reset();
    request->standIn = false;
    if (const auto manager = versionsManager.lock()) {
        auto onDownload = whileAlive(request, [this](const auto&... values) { downloaded(values...); });
        request->url = manager->urlForStringAddRandom(request->urlString, addRandom, onDownload,
                                                      request->fetch, request->kind);
        if (request->url == VersionsManager::WaitForCallback)
            return;
    }
    if (!request->url)
        request->url = NetUtils::urlAfterSmartDecodingAddRandom(request->urlString, addRandom);
    // Such an attempt reaches neither the network nor a file, but still fails in a later turn.
    request->urlError = request->url->isEmpty();
    fetch(request, request->timeout);
}

void XMLLoader::fetch(const Request& request, int timeout)
{
    const QString url = request->url.value_or(QString());
    const QString address = StringUtils::removeRandomFromUrlString(url);
    const Validators sent = request->known->address == address ? request->known->validators : Validators();
    ask(request, {.url = url, .address = address, .sent = sent, .timeout = timeout});
}

// A server may turn the validators themselves down: 400 or 431 when an ETag passes its header limit, 412 when
// it misreads them, 403 from a filter that dislikes them. But a 4xx says as often that the client is limited
// or turned away for a while, and then the validators must not be given up: the document would come whole on
// every poll until it changes. So the request goes once more at once without them, and only when that answer
// comes are they to blame. A refusal of that second request is never asked again, so no refusal costs more
// than two requests; it counts as the attempt's failure, and the next attempt sends the validators again.
void XMLLoader::ask(const Request& request, const Question& question)
{
    // What is known changes only with an answer that is used, which a page in place of the document is not.
    auto answered = [this, question](const Request& held, const NetUtils::XmlAnswer& answer) {
        const KnownVersion before =
            question.refused.isEmpty()
                ? *held->known
                : KnownVersion{.address = question.address, .validators = {}, .refused = question.refused};
        complete(held, answer.document, versionAfter(before, question.address, question.sent, answer),
                 answer.unchanged);
    };
    auto failed = [this, question](const Request& held, const NetUtils::XmlFault& fault) {
        if (blamesValidators(question.sent, fault.clientError)) {
            Question without = question;
            without.sent = {};
            without.refused = question.sent;
            return ask(held, without);
        }
        if (!fault.unparsed.isEmpty())
            notXml(*held, fault.unparsed);
        complete(held, nullptr);
    };
    request->fetch = NetUtils::loadXMLIfChanged(
        question.url, question.sent, whileAlive(request, answered), whileAlive(request, failed),
        {.timeout = static_cast<double>(question.timeout), .maxBytes = request->maxBytes});
}

void XMLLoader::downloaded(const Request& request, const std::optional<QString>& url, const QByteArray& text)
{
    // Text came from the server: a line about a page in its place names that, and its connections go.
    request->url = text.isEmpty() ? url : std::nullopt;
    if (text.isEmpty() && url)
        return fetch(request, 0);
    XmlPtr xml = XmlDocument::parse(text);
    if (!xml && !text.isEmpty())
        notXml(*request, text);
    complete(request, std::move(xml));
}

void XMLLoader::complete(const Request& request, XmlPtr xml, const std::optional<KnownVersion>& version,
                         bool unchanged)
{
    const auto alive = lifetime();
    if (xml && !request->kind.accepts(xml->root())) {
        const QStringView root = xml->root().name();
        const bool page = root.compare(u"html", Qt::CaseInsensitive) == 0;
        refuse(*request, page ? QStringLiteral("an HTML page") : QStringLiteral("a <%1> document").arg(root),
               page);
        xml = nullptr;
    }
    request->xml = std::move(xml);
    // The spent fetch stays until the handlers have run, so that they cannot start a second attempt.
    const bool succeeded = report(request, alive, unchanged);
    request->fetch = nullptr;
    request->xml = nullptr;
    if (alive.expired() || request->dead)
        return;
    // Only an answer that was used may stand for the next ones.
    if (succeeded && version)
        *request->known = *version;

    updateDelay(*request, succeeded);
    const auto whenAnswered = request->whenAnswered;
    const bool again = request->retry == RetryForever || (request->retry == RetryUntilSuccess && !succeeded)
                       || (request->retryPages && request->standIn && !succeeded);
    if (again) {
        request->url.reset();
        request->timer.startOnce(request->delay,
                                 whileAlive(request, [this](const Request& held) { attempt(held); }));
    } else {
        ArrayUtils::remove(_requests, request);
        request->dealloc();
    }
    if (whenAnswered)
        whenAnswered();
}

bool XMLLoader::report(const Request& request, const std::weak_ptr<void>& alive, bool unchanged)
{
    // Copies, because a handler that resets the loader clears the request while it runs.
    const XmlPtr xml = request->xml;
    const Token data = request->data;
    const SuccessSelector onSuccess = request->successSelector;
    const ErrorSelector onError = request->errorSelector;
    const ErrorSelector onUnchanged = request->unchangedSelector;
    const bool succeeded = xml || unchanged;
    try {
        if (xml)
            onSuccess ? onSuccess(xml->root(), data) : loadFromXMLWithData(xml->root(), data);
        else if (!unchanged)
            onError ? onError(data) : loadErrorXMLWithData(data);
        else if (onUnchanged)
            onUnchanged(data);
        if (!alive.expired())
            dispatchEvent(succeeded ? Loaded : Error);
        return succeeded;
    } catch (const UnusableAnswer& reason) {
        qCDebug(logNetwork).noquote() << "Ignored" << loggable(request->urlString) + u':' << reason.what();
    } catch (...) {
        qCWarning(logNetwork).noquote() << "Could not handle" << loggable(request->urlString);
    }
    return false;
}

} // namespace fq
