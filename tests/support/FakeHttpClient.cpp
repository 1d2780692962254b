/*
 * Answers HTTP requests from memory through the event loop. `getIfChanged` records the request,
 * starts its deadline and, unless the URL is held, queues an answer; `release` queues it for held
 * ones. The answer is worked out when its turn comes, so it reflects what is served at that
 * moment. The caller owns the request through the returned Fetch, while the client keeps weak
 * pointers.
 */
#include "support/FakeHttpClient.h"

#include "platform/Timer.h"

#include <QCryptographicHash>
#include <QObject>

#include <algorithm>

namespace fq::test {
namespace {

QString withoutQuery(const QString& url)
{
    return url.section(u'?', 0, 0);
}

QByteArray entityTagOf(const QByteArray& body)
{
    return '"' + QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() + '"';
}

} // namespace

struct FakeHttpClient::Pending : QObject {
    // Whichever comes first, answer or deadline, takes the callback out, so a request ends once
    // and a later call does nothing. An empty callback is also how `openRequests` knows that a
    // request is over.
    void end(const std::optional<Answer>& answer)
    {
        deadline.stop();
        if (const auto call = std::exchange(callback, nullptr))
            call(answer);
    }

    QString url;
    FetchLimits limits;
    Validators known;
    AnswerCallback callback;
    Timer deadline;
};

Fetch FakeHttpClient::getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                                   AnswerCallback callback)
{
    requests.append(url);
    sent.push_back(known);
    const auto pending = std::make_shared<Pending>();
    pending->url = withoutQuery(url);
    pending->limits = withDefaults(limits);
    pending->known = known;
    pending->callback = std::move(callback);
    // The timer belongs to the request, so its function holds a plain pointer: a shared one would
    // make a cycle and keep the request alive.
    pending->deadline.startOnce(pending->limits.timeout * 1000,
                                [request = pending.get()] { request->end(std::nullopt); });
    std::erase_if(_pending, [](const auto& weak) { return weak.expired(); });
    _pending.push_back(pending);
    if (!_held.contains(pending->url))
        answerSoon(*pending);
    return pending;
}

int FakeHttpClient::openRequests() const
{
    return static_cast<int>(std::ranges::count_if(_pending, [](const auto& weak) {
        const auto pending = weak.lock();
        return pending && pending->callback;
    }));
}

void FakeHttpClient::release(const QString& url)
{
    _held.remove(url);
    for (const auto& weak : _pending) {
        if (const auto pending = weak.lock(); pending && pending->url == url)
            answerSoon(*pending);
    }
}

int FakeHttpClient::count(const QString& url) const
{
    return static_cast<int>(std::ranges::count(requests, url, withoutQuery));
}

void FakeHttpClient::answerSoon(Pending& pending)
{
    // The request is the context object, so Qt discards the queued call if the caller drops the
    // Fetch before its turn.
    QMetaObject::invokeMethod(
        &pending,
        [this, &pending] {
            if (const int code = status ? status(pending.known) : 0; code != 0) {
                // With validators sent, a 404 arrives as an Answer whose `clientError` is 404. A
                // 404 without validators, or a 503 in either case, arrives as no answer.
                const bool told = code >= 400 && code < 500 && !pending.known.isEmpty();
                return pending.end(told ? std::optional(Answer{.clientError = code}) : std::nullopt);
            }
            // `contains` tells a file served with an empty body from one that is not served.
            auto body = _files.contains(pending.url) ? std::optional(_files.value(pending.url))
                        : fallback                   ? fallback(pending.url)
                                                     : std::nullopt;
            // A head-only request learns just that the file exists, so the size limit does not
            // apply to it.
            if (!body || pending.limits.headOnly)
                return pending.end(body ? std::optional(Answer{}) : std::nullopt);
            if (body->size() > pending.limits.maxBytes)
                return pending.end(std::nullopt);
            const Validators validators{.entityTag = validates ? entityTagOf(*body) : QByteArray()};
            const bool unchanged = validates && pending.known.entityTag == validators.entityTag;
            unchangedAnswers += unchanged ? 1 : 0;
            Answer answer{
                .body = unchanged ? QByteArray() : *body, .validators = validators, .unchanged = unchanged};
            if (rewrite)
                rewrite(answer);
            pending.end(answer);
        },
        Qt::QueuedConnection);
}

} // namespace fq::test
