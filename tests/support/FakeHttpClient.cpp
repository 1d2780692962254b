#include "support/FakeHttpClient.h"

#include "platform/Timer.h"

#include <QObject>

#include <algorithm>

namespace fq::test {
namespace {

QString withoutQuery(const QString& url)
{
    return url.section(u'?', 0, 0);
}

} // namespace

struct FakeHttpClient::Pending : QObject {
    void end(const std::optional<QByteArray>& answer)
    {
        deadline.stop();
        if (const auto call = std::exchange(callback, nullptr))
            call(answer);
    }

    QString url;
    qint64 maxBytes = 0;
    FetchCallback callback;
    Timer deadline;
};

Fetch FakeHttpClient::get(const QString& url, FetchLimits limits, FetchCallback callback)
{
    requests.append(url);
    const auto pending = std::make_shared<Pending>();
    pending->url = withoutQuery(url);
    limits = withDefaults(limits);
    pending->maxBytes = limits.maxBytes;
    pending->callback = std::move(callback);
    pending->deadline.startOnce(limits.timeout * 1000,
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
    QMetaObject::invokeMethod(
        &pending,
        [this, &pending] {
            auto answer = _files.contains(pending.url) ? std::optional(_files.value(pending.url))
                          : fallback                   ? fallback(pending.url)
                                                       : std::nullopt;
            if (answer && answer->size() > pending.maxBytes)
                answer.reset();
            pending.end(answer);
        },
        Qt::QueuedConnection);
}

} // namespace fq::test
