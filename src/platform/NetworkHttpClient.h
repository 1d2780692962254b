#pragma once

#include "platform/HttpClient.h"

#include <vector>

namespace fq {

/// The real HTTP client: pooled connections, checked certificates, and redirects to http and https only.
///
/// A network access manager opens six connections to a host and queues the rest, so six stalled requests
/// would hold up every feed. The client therefore keeps several managers, here called lanes, and gives each
/// request the first lane with a connection to spare.
class NetworkHttpClient final : public HttpClient {
public:
    Fetch get(const QString& url, double timeout, FetchCallback callback) override;
    int openRequests() const override;

private:
    struct Lane;
    class Transfer;

    std::shared_ptr<Lane> freeLane();

    std::vector<std::shared_ptr<Lane>> _lanes;
};

} // namespace fq
