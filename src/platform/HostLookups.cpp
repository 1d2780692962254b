#include "platform/HostLookups.h"

#include "platform/Clock.h"

#include <QByteArrayList>

#include <arpa/inet.h>
#include <mutex>
#include <netdb.h>
#include <thread>

namespace fq {
namespace {

/// As long as curl keeps a name of its own looking up.
constexpr qint64 FreshFor = 60'000;

QByteArray addressesOf(const QString& name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return {};
    QByteArrayList addresses;
    for (const addrinfo* each = found; each != nullptr; each = each->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const bool six = each->ai_family == AF_INET6;
        const void* address =
            six ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(each->ai_addr)->sin6_addr)
                : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(each->ai_addr)->sin_addr);
        if ((each->ai_family != AF_INET && !six)
            || inet_ntop(each->ai_family, address, text, sizeof text) == nullptr)
            continue;
        const QByteArray written = six ? '[' + QByteArray(text) + ']' : QByteArray(text);
        if (!addresses.contains(written))
            addresses << written;
    }
    freeaddrinfo(found);
    return addresses.join(',');
}

} // namespace

/// What a lookup's thread reaches its owner by, once that may be gone.
struct HostLookups::Channel {
    explicit Channel(HostLookups* owner) : owner(owner) {}

    std::mutex mutex;
    HostLookups* owner;
};

HostLookups::HostLookups() : _channel(std::make_shared<Channel>(this)) {}

HostLookups::~HostLookups()
{
    const std::scoped_lock lock(_channel->mutex);
    _channel->owner = nullptr;
}

std::shared_ptr<void> HostLookups::lookUp(const QString& name, Found found)
{
    // Always the loopback, of both families, whatever the hosts file names: as curl answers it itself.
    if (name.compare(u"localhost", Qt::CaseInsensitive) == 0
        || name.endsWith(u".localhost", Qt::CaseInsensitive)) {
        found("127.0.0.1,[::1]");
        return nullptr;
    }
    Entry& entry = _entries[name];
    if (!entry.addresses.isEmpty()) {
        if (!entry.looking && Clock::instance().uptime() - entry.foundAt > FreshFor)
            start(name, entry);
        found(entry.addresses);
        return nullptr;
    }
    auto waiting = std::make_shared<Found>(std::move(found));
    entry.waiting.push_back(waiting);
    if (!entry.looking)
        start(name, entry);
    return waiting;
}

void HostLookups::forget()
{
    for (auto& [name, entry] : _entries)
        entry.addresses.clear();
}

void HostLookups::start(const QString& name, Entry& entry)
{
    entry.looking = true;
    // Detached: a resolver may take its time, and the app ends without waiting for it.
    std::thread([channel = _channel, name] {
        const QByteArray addresses = addressesOf(name);
        const std::scoped_lock lock(channel->mutex);
        if (HostLookups* owner = channel->owner)
            QMetaObject::invokeMethod(
                owner, [owner, name, addresses] { owner->answered(name, addresses); }, Qt::QueuedConnection);
    }).detach();
}

void HostLookups::answered(const QString& name, const QByteArray& addresses)
{
    Entry& entry = _entries[name];
    entry.looking = false;
    // Where asking afresh fails, the addresses that worked are still the best there is.
    if (!addresses.isEmpty()) {
        entry.addresses = addresses;
        entry.foundAt = Clock::instance().uptime();
    }
    const QByteArray known = entry.addresses;
    for (const std::weak_ptr<Found>& each : std::exchange(entry.waiting, {}))
        if (const std::shared_ptr<Found> found = each.lock())
            (*found)(known);
}

} // namespace fq
