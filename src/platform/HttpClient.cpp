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
            .maxBytes = limits.maxBytes > 0 ? limits.maxBytes : DefaultMaxBytes};
}

void HttpClient::send(const QString& url)
{
    auto& open = UnattendedFetches::instance().open;
    const auto slot = open.emplace(open.end());
    // The answer is ignored, so it need not be large.
    *slot = get(url, {.maxBytes = AnswerSize::Fix}, [&open, slot](const auto&) { open.erase(slot); });
}

} // namespace fq
