#include "platform/HttpClient.h"

#include <list>

namespace fq {
namespace {

struct UnattendedFetches : Singleton<UnattendedFetches> {
    std::list<Fetch> open;
};

} // namespace

FetchLimits HttpClient::withDefaults(FetchLimits limits)
{
    return {.timeout = limits.timeout > 0 ? limits.timeout : DefaultTimeout,
            .maxBytes = limits.maxBytes > 0 ? limits.maxBytes : DefaultMaxBytes,
            .headOnly = limits.headOnly};
}

Fetch HttpClient::get(const QString& url, FetchLimits limits, FetchCallback callback)
{
    return getIfChanged(
        url, limits, {}, [callback = std::move(callback)](const std::optional<Answer>& answer) {
            // Nothing can be unchanged, nor refused for its validators, where nothing was known.
            callback(answer && !answer->unchanged && answer->clientError == 0 ? std::optional(answer->body)
                                                                              : std::nullopt);
        });
}

void HttpClient::send(const QString& url)
{
    auto& open = UnattendedFetches::instance().open;
    const auto slot = open.emplace(open.end());
    // The answer is ignored, so its body is never read.
    *slot = get(url, {.headOnly = true}, [&open, slot](const auto&) { open.erase(slot); });
}

} // namespace fq
