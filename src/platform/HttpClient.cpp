#include "platform/HttpClient.h"

#include <list>

namespace fq {
namespace {

struct UnattendedFetches : Singleton<UnattendedFetches> {
    std::list<Fetch> open;
};

} // namespace

void HttpClient::send(const QString& url)
{
    auto& open = UnattendedFetches::instance().open;
    const auto slot = open.emplace(open.end());
    *slot = get(url, 0, [&open, slot](const auto&) { open.erase(slot); });
}

} // namespace fq
