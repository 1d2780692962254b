/*
 * Puts its own getaddrinfo in front of the system's and slows down names under one test domain
 * while a delay is set. The delay and the counters are shared by the whole process and are atomic,
 * as lookups may run on other threads.
 */
#include "support/served/SlowLookups.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <netdb.h>
#include <thread>

namespace fq::test {
namespace {

// Negative means off. Zero still redirects the slow names, without a wait.
std::atomic<int> delay{-1};
std::atomic<int> lookupsBegun{0}, lookupsEnded{0};

bool slow(const char* name)
{
    constexpr std::string_view Domain = ".slow.test";
    const std::string_view text = name != nullptr ? name : "";
    // The name needs a label before the domain: "a.slow.test" matches, ".slow.test" does not.
    return delay >= 0 && text.size() > Domain.size() && text.ends_with(Domain);
}

} // namespace

SlowLookups::SlowLookups(int milliseconds)
{
    lookupsBegun = 0;
    lookupsEnded = 0;
    // Set last, so that resetting the counters cannot wipe out a slow lookup already counted.
    delay = milliseconds;
}

SlowLookups::~SlowLookups()
{
    delay = -1;
}

int SlowLookups::begun()
{
    return lookupsBegun;
}

int SlowLookups::ended()
{
    return lookupsEnded;
}

} // namespace fq::test

using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

extern "C" int getaddrinfo(const char* name, const char* service, const addrinfo* hints, addrinfo** found)
{
    // RTLD_NEXT finds the definition after this one; a plain call by name would come back here.
    static const auto system = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (!fq::test::slow(name))
        return system(name, service, hints, found);
    ++fq::test::lookupsBegun;
    std::this_thread::sleep_for(std::chrono::milliseconds(fq::test::delay.load()));
    addrinfo numeric = hints != nullptr ? *hints : addrinfo{};
    numeric.ai_flags |= AI_NUMERICHOST;
    if (numeric.ai_family == AF_INET6)
        numeric.ai_family = AF_UNSPEC;
    const int result = system("127.0.0.1", service, &numeric, found);
    ++fq::test::lookupsEnded;
    return result;
}
