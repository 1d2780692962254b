#pragma once

#include "platform/HttpClient.h"

namespace fq {

/// The real HTTP client: checked certificates, redirects to http and https only, and a connection to each
/// request while it lasts, taken from those left idle when there is one.
///
/// Each answer is bounded by its own limit, and all of them together by one budget. The client is ours rather
/// than Qt's network access manager, which reads an answer's head without bound on a thread of its own and
/// serves every request of a manager there: one endless header would hold up every feed.
class NetworkHttpClient final : public HttpClient {
public:
    /// The largest document with room to spare, so that the worst a server can do costs a known amount of
    /// memory.
    static constexpr qint64 BytesInFlight = 2 * AnswerSize::Race;

    /// The budget is in bytes, for all answers on their way together.
    explicit NetworkHttpClient(qint64 budget = BytesInFlight);

    Fetch getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                       AnswerCallback callback) override;
    int openRequests() const override;
    /// What the answers on their way hold between them.
    qint64 bytesInFlight() const;

private:
    struct Shared;
    class Transfer;

    std::shared_ptr<Shared> _shared; ///< With the transfers, which may outlive the client.
};

} // namespace fq
