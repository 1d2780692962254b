/*
 * Each check ends by setting a one-shot timer for the next, so the checks form a chain that
 * start() begins and a change of network cuts short with an immediate check.
 */
#include "platform/NetworkMonitor.h"

#include "platform/LifeCycle.h"

namespace fq {
namespace {

constexpr double IntervalWhileUp = 30000;
constexpr double IntervalWhileDown = 5000;
/// Seconds. A check that hangs would hide the network's return.
constexpr double Timeout = 10;

} // namespace

void NetworkMonitor::start()
{
    LifeCycle& lifeCycle = LifeCycle::instance();
    _networkChanges = lifeCycle.addEventListener(LifeCycle::NetworkChange, [this] {
        HttpClient::instance().networkChanged();
        check();
    });
    lifeCycle.watchNetwork();
    check();
}

void NetworkMonitor::check()
{
    // A change of network can call this while the timer is pending; stopped, it cannot start
    // another check during this fetch.
    _nextCheck.stop();
    _fetch = HttpClient::instance().get(
        _url, {.timeout = Timeout, .maxBytes = AnswerSize::Fix},
        [this](const std::optional<QByteArray>& answer) {
            _available = answer.has_value();
            _nextCheck.startOnce(_available ? IntervalWhileUp : IntervalWhileDown, [this] { check(); });
            dispatchEvent(Status);
        });
}

} // namespace fq
