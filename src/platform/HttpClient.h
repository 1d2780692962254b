#pragma once

#include "platform/Singleton.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace fq {

/// A fetch under way. Dropping the last handle cancels it, and its callback is then never called.
using Fetch = std::shared_ptr<void>;

/// Gets the bytes of an answer, or none after a fault.
using FetchCallback = std::function<void(const std::optional<QByteArray>&)>;

/// HTTP GET. Tests that need no real server put a fake in its place.
class HttpClient : public Singleton<HttpClient> {
public:
    static constexpr double DefaultTimeout = 30;

    virtual ~HttpClient() = default;

    /// Calls back exactly once, in a later turn of the event loop. The time limit is in seconds and counts
    /// from this call; one that is not above 0 stands for the default.
    [[nodiscard]] virtual Fetch get(const QString& url, double timeout, FetchCallback callback) = 0;

    /// Fetches that have neither ended nor been cancelled.
    virtual int openRequests() const = 0;

    /// Fire and forget: the answer and any fault are ignored.
    void send(const QString& url);
};

} // namespace fq
