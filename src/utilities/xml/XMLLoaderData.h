#pragma once

#include "platform/HttpClient.h"
#include "platform/Timer.h"
#include "platform/XmlDocument.h"

#include <typeindex>

namespace fq {

/// A caller's object that travels with a request and comes back to its handlers. Compared by identity.
class Token {
public:
    Token() = default;
    template <class T>
    Token(std::shared_ptr<T> object) : _object(std::move(object)), _type(typeid(T))
    {}

    /// None when the token is empty or holds something else.
    template <class T>
    std::shared_ptr<T> as() const
    {
        return _type == typeid(T) ? std::static_pointer_cast<T>(_object) : nullptr;
    }

    bool operator==(const Token& other) const { return _object == other._object; }

private:
    std::shared_ptr<void> _object;
    std::type_index _type = typeid(void);
};

/// The validators of the last good answer from an address, which is without its cache-busting part.
struct KnownVersion {
    QString address;
    Validators validators;
    /// Those that the server at that address turned down, which are never sent to it again.
    Validators refused{};
};

/// The document that a request reads, known by its root element. A network's login page, which answers
/// every address, or any other answer with another root is then a failed fetch and not an empty document.
/// Its texts are literals, which outlive every request.
struct DocumentKind {
    QStringView root{}; ///< Any root will do when empty.
    QStringView name{}; ///< As the log calls it, such as "the athletes document".

    /// Whether the root is this kind's. Case aside: no page that stands in for a feed is named like one.
    bool accepts(const XmlElement& element) const;
};

/// Gets the document's root element and the request's token.
using SuccessSelector = std::function<void(const XmlElement&, const Token&)>;
using ErrorSelector = std::function<void(const Token&)>;

/// One request of an `XMLLoader`. It is in flight while it has a `fetch`, waiting while its `timer` runs,
/// and held otherwise. Delays are milliseconds.
class XMLLoaderData {
public:
    void dealloc()
    {
        xml = nullptr;
        data = {};
    }

    void reset()
    {
        dealloc();
        successSelector = nullptr;
        errorSelector = nullptr;
        whenAnswered = nullptr;
        unchangedSelector = nullptr;
    }

    XmlPtr xml;
    Token data;
    QString urlString;          ///< As the caller gave it.
    std::optional<QString> url; ///< As resolved for the current attempt.
    bool urlError = false;
    int delay = 0;
    int retry = 0;
    SuccessSelector successSelector;
    ErrorSelector errorSelector;
    int maxDelay = 0;
    int originalDelay = 0;
    int timeout = 0; ///< Seconds.
    bool dead = false;
    Timer timer;
    double delayAfterSuccess = 0;
    Fetch fetch;
    qint64 maxBytes = 0; ///< Of an answer from the network; 0 is the default.
    std::shared_ptr<KnownVersion> known = std::make_shared<KnownVersion>();
    std::function<void()> whenAnswered;
    ErrorSelector unchangedSelector;
    DocumentKind kind;
    bool retryPages = false;
    bool standIn = false; ///< The current attempt's answer was something else in place of the document.
};

} // namespace fq
