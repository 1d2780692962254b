#pragma once

#include "platform/EventDispatcher.h"
#include "utilities/xml/XMLLoaderData.h"

#include <stdexcept>

namespace fq {

class VersionsManager;

/// Thrown by a handler to have the attempt count as failed, without an event or an error handler.
class UnusableAnswer : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How a request is made. Times are seconds, and all but the last are cut to whole ones.
struct LoadOptions {
    Token data{};
    int retry = 1;
    double delay = 0;
    double maxDelay = 0; ///< Above `delay`, each failure lengthens the wait by a fifth, up to this.
    SuccessSelector successSelector{};
    ErrorSelector errorSelector{};
    double timeout = 0;
    double delayAfterSuccess = -1; ///< Replaces `delay` from the first success on, unless negative.
    qint64 maxBytes = 0;           ///< The most that an answer from the network may hold; 0 is the default.
    /// Shared by the requests that fetch one document again, one after another, for a caller that still
    /// holds what the last answer brought. A request without one keeps its own for as long as it lives.
    std::shared_ptr<KnownVersion> known{};
    /// Called after each attempt that was not killed, once its handlers, events and next wait are done,
    /// whatever the outcome. It may load again.
    std::function<void()> whenAnswered{};
    /// Called, in place of the success handler, when the document has not changed since the last answer
    /// that was used.
    ErrorSelector unchangedSelector{};
    double wait = 0; ///< Before the first attempt, which is otherwise made at once.
    /// The document asked for, when it is not the loader's own kind.
    DocumentKind kind{};
    /// Whatever the policy, a page in place of the document (a network's login page) has the request asked
    /// again after its delay, which grows to `maxDelay`: for a document that a load cannot do without, which
    /// then comes by itself once the network lets the phone through.
    bool retryPages = false;
};

/// Seconds between the tries of a document without which the app has no race: first, and at most. The user
/// may take minutes to get through a network's login page.
inline constexpr double WithoutItNoRaceDelay = 5;
inline constexpr double WithoutItNoRaceMaxDelay = 30;

/// The engine behind every feed: it fetches XML documents, retries them and polls them.
///
/// A request sends back the validators of its last good answer, and an answer that the document has not
/// changed then counts as a success that reaches no handler: nothing is parsed and nothing changes.
///
/// A loader holds any number of independent requests. Nothing is thrown to its callers, and a handler or
/// listener may kill requests, reset the loader or destroy it.
class XMLLoader : public EventDispatcher {
public:
    static constexpr int RetryNever = 1;
    static constexpr int RetryUntilSuccess = 2;
    static constexpr int RetryForever = 3;

    static constexpr EventType<> Loaded{"XMLLoader_Loaded"};
    static constexpr EventType<> Error{"XMLLoader_Error"};

    /// Adds a request and makes its first attempt at once, or after its wait.
    void loadString(const QString& url, LoadOptions options = {});
    void loadStringWithData(const QString& url, const Token& data);

    /// Drops every request, and with it any fetch under way.
    virtual void reset();
    /// Holds the waiting requests. Attempts in flight still complete and schedule their next one.
    void pause();
    void resume();

    void killAllRequests(bool clear = false);
    void killRequestForData(const Token& data);
    /// Attempts every request that is waiting or held, now.
    void loadAllWaitingLoads();
    void invalidateAllTimers();
    void performSelectorOnAllData(const std::function<void(XMLLoaderData&)>& function);

    bool paused = false;
    bool addRandom = true;
    /// Asked first for every attempt's URL.
    std::weak_ptr<VersionsManager> versionsManager;

protected:
    /// What a request reads that names no kind of its own. Any document, here.
    virtual DocumentKind documentKind() const { return {}; }

    /// Called for a request without a selector of its own, before the engine's event.
    virtual void loadFromXMLWithData(const XmlElement& /*xml*/, const Token& /*data*/) {}
    virtual void loadErrorXMLWithData(const Token& /*data*/) {}

    /// Expires with the loader, which is how code that has called a listener learns that it is gone.
    std::weak_ptr<void> lifetime() const { return _alive; }

    /// Marks dead, and drops, the requests that match; with `clear`, their handlers too.
    void kill(const std::function<bool(const XMLLoaderData&)>& matches, bool clear);

private:
    using Request = std::shared_ptr<XMLLoaderData>;

    /// One request to the network on behalf of an attempt.
    struct Question {
        QString url;
        QString address; ///< The URL without its cache-busting part.
        Validators sent{};
        Validators refused{}; ///< Sent with the same request just before, which was refused.
        int timeout = 0;
    };

    void attempt(const Request& request);
    void fetch(const Request& request, int timeout);
    void ask(const Request& request, const Question& question);
    void downloaded(const Request& request, const std::optional<QString>& url, const QByteArray& text);
    void complete(const Request& request, XmlPtr xml, const std::optional<KnownVersion>& version = {},
                  bool unchanged = false);
    bool report(const Request& request, const std::weak_ptr<void>& alive, bool unchanged);

    std::vector<Request> _requests;
    std::shared_ptr<void> _alive = std::make_shared<bool>();
};

} // namespace fq
