#pragma once

#include "platform/HttpClient.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace fq::test {

/// A network without sockets. Files go by their URL without the query; one that is not served is a fault.
/// Answers come in a later turn of the event loop, and time limits run on the app's clock.
class FakeHttpClient final : public HttpClient {
public:
    /// An answer over the limit is a fault, as on the real network.
    Fetch getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                       AnswerCallback callback) override;
    int openRequests() const override;
    void dropConnections(const QString& url) override { dropped.append(url); }
    void networkChanged() override { ++networkChanges; }

    void serve(const QString& url, const QByteArray& body) { _files.insert(url, body); }
    void remove(const QString& url) { _files.remove(url); }
    /// Requests for the URL stay in flight until `release`, or until their time is up.
    void hold(const QString& url) { _held.insert(url); }
    void release(const QString& url);

    int count(const QString& url) const;

    /// Asked for what `serve` has not named.
    std::function<std::optional<QByteArray>(const QString& url)> fallback;
    /// Every URL asked for, with its query.
    QStringList requests;
    /// Every URL whose connections were dropped.
    QStringList dropped;
    int networkChanges = 0;
    /// Answers carry an entity tag made from their body, and a request that sends it back is told that
    /// nothing has changed.
    bool validates = false;
    /// How many answers said that nothing had changed.
    int unchangedAnswers = 0;
    /// The validators that each request in `requests` sent.
    std::vector<Validators> sent;
    /// The status of the answer to each request, from the validators that it sent; 0 serves it as usual. Any
    /// other status is a fault, which a request with validators learns as such when it is from 400 to 499.
    std::function<int(const Validators& sent)> status;
    /// Changes each answer before it goes: its Date, a Last-Modified, or the validators of a 304.
    std::function<void(Answer&)> rewrite;

private:
    struct Pending;
    void answerSoon(Pending& pending);

    QHash<QString, QByteArray> _files;
    QSet<QString> _held;
    std::vector<std::weak_ptr<Pending>> _pending;
};

} // namespace fq::test
