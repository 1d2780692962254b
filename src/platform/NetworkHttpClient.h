#pragma once

#include "platform/HttpClient.h"

#include <vector>

namespace fq {

class ByteBudget;

/// The real HTTP client: pooled connections, checked certificates, and redirects to http and https only.
///
/// A network access manager opens six connections to a host and queues the rest, so six stalled requests
/// would hold up every feed. The client therefore keeps several managers, here called lanes, and gives each
/// request the first lane with a connection to spare. Each answer is bounded by its own limit, and all of
/// them together by one budget.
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
    struct Lane;
    class Transfer;

    std::shared_ptr<Lane> freeLane();

    std::vector<std::shared_ptr<Lane>> _lanes;
    std::shared_ptr<ByteBudget> _budget; ///< Shared with the transfers, which may outlive the client.
};

} // namespace fq
