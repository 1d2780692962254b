/*
 * Loads XML or raw bytes from the network or the app's folders through one internal fetch. That
 * fetch reports an optional answer, empty on failure, and the loaders turn it into a call of the
 * result or the fault callback. loadXML is loadXMLIfChanged without validators and with simpler
 * callbacks. The caller has to hold the returned Fetch for as long as it wants the answer.
 */
#include "utilities/general/NetUtils.h"

#include "platform/Files.h"
#include "platform/Logging.h"
#include "utilities/general/StringUtils.h"

#include <QObject>

namespace fq::NetUtils {
namespace {

Fetch fetch(const QString& url, FetchLimits limits, const Validators& known, AnswerCallback callback)
{
    if (url.startsWith(NSURL_HTTP, Qt::CaseInsensitive) || url.startsWith(u"https://", Qt::CaseInsensitive))
        return HttpClient::instance().getIfChanged(url, limits, known, std::move(callback));

    // A call queued on an object is dropped with it, which is all the cancelling a file read needs.
    auto context = std::make_shared<QObject>();
    // Queued so that the callback cannot run before the caller holds the returned Fetch. The path
    // is resolved now, but the file is read when the event loop gets to the call.
    QMetaObject::invokeMethod(
        context.get(),
        [path = Folders::instance().pathForUrl(url), callback = std::move(callback)] {
            const auto body = path ? Files::read(*path) : std::nullopt;
            callback(body ? std::optional(Answer{.body = *body}) : std::nullopt);
        },
        Qt::QueuedConnection);
    return context;
}

} // namespace

QString urlAfterSmartDecodingAddRandom(const QString& url, bool addRandom)
{
    // Both local schemes return before the random parameter is considered, so a file path is never
    // given a query.
    if (url.startsWith(NSURL_BUNDLE))
        return PLATFORM_BUNDLE + url.sliced(NSURL_BUNDLE.size());
    if (url.startsWith(NSURL_DOCUMENTS))
        return PLATFORM_DOCUMENTS + url.sliced(NSURL_DOCUMENTS.size());
    return addRandom ? StringUtils::addRandomToUrlString(url) : url;
}

QString urlAfterSmartDecoding(const QString& url)
{
    return urlAfterSmartDecodingAddRandom(url, false);
}

Fetch loadXML(const QString& url, std::function<void(const XmlPtr&)> resultCallback,
              std::function<void()> faultCallback, FetchLimits limits)
{
    auto result = [result = std::move(resultCallback)](const XmlAnswer& answer) {
        if (result)
            result(answer.document);
    };
    auto fault = [url, fault = std::move(faultCallback)](const XmlFault& why) {
        // Only an answer that arrived and failed to parse carries these bytes, so a failed
        // connection is not logged here as bad XML.
        if (!why.unparsed.isEmpty())
            qCWarning(logNetwork).noquote() << "Not an XML document:" << loggable(url);
        if (fault)
            fault();
    };
    return loadXMLIfChanged(url, {}, std::move(result), std::move(fault), limits);
}

Fetch loadXMLIfChanged(const QString& url, const Validators& known,
                       std::function<void(const XmlAnswer&)> resultCallback,
                       std::function<void(const XmlFault&)> faultCallback, FetchLimits limits)
{
    auto parse = [result = std::move(resultCallback), fault = std::move(faultCallback)](const auto& answer) {
        // Both cases are faults, told apart by the status: a 404 answer passes on 404, no answer
        // at all passes on 0.
        if (!answer || answer->clientError != 0) {
            if (fault)
                fault({.clientError = answer ? answer->clientError : 0});
            return;
        }
        XmlAnswer read{
            .validators = answer->validators, .unchanged = answer->unchanged, .date = answer->date};
        // An unchanged or empty answer skips the parser, which would reject an empty body, and
        // goes on as a result with a null document.
        if (!answer->unchanged && !answer->body.isEmpty()) {
            read.document = XmlDocument::parse(answer->body);
            if (!read.document) {
                if (fault)
                    fault({.unparsed = answer->body});
                return;
            }
        }
        if (result)
            result(read);
    };
    return fetch(url, limits, known, std::move(parse));
}

Fetch loadText(const QString& url, std::function<void(const QByteArray&)> resultCallback,
               std::function<void()> faultCallback, FetchLimits limits)
{
    return fetch(url, limits, {},
                 [result = std::move(resultCallback), fault = std::move(faultCallback)](const auto& answer) {
                     // An answer with an empty body is still a result. The second test asks for
                     // the missing answer again, because otherwise an empty result callback would
                     // make a success call the fault.
                     if (answer && result)
                         result(answer->body);
                     else if (!answer && fault)
                         fault();
                 });
}

} // namespace fq::NetUtils
