#pragma once

#include "platform/HttpClient.h"

#include <QByteArray>

#include <optional>

namespace fq {

/// Redirects that a GET follows, at most.
inline constexpr int MaxRedirects = 10;
inline constexpr int NotModified = 304;

/// Whether an answer of that status sends the request elsewhere. Not Modified is the answer itself.
constexpr bool isRedirect(long status)
{
    return status >= 300 && status < 400 && status != NotModified;
}

/// Bytes that several GETs may hold between them before their answers are whole.
class ByteBudget {
public:
    explicit ByteBudget(qint64 limit) : _limit(limit) {}

    /// False, and nothing taken, when that would go over the limit.
    bool take(qint64 bytes);
    void giveBack(qint64 bytes) { _used -= bytes; }
    qint64 used() const { return _used; }

private:
    qint64 _limit;
    qint64 _used = 0;
};

/// What a GET asks beyond its address.
struct GetAsking {
    Validators known{};    ///< Sent, so that the server may answer 304 Not Modified.
    bool headOnly = false; ///< Ends, without its body, once the final answer's status is in.
};

/// How a GET ended.
struct GetOutcome {
    std::optional<QByteArray> body{}; ///< None after a fault.
    /// What went wrong, in a few words or as the name of an error: never a text that would quote the URL and
    /// with it any key.
    QByteArray fault{};
    int status = 0; ///< The HTTP status; 0 unless the answer's head came.
    Validators validators{};
    QByteArray date{}; ///< The answer's Date, as the server wrote it.
};

} // namespace fq
