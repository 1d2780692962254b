#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace fq {

/// Names of servers looked up away from the event loop, for curl to connect to. curl's own lookup runs on a
/// thread that it joins when a transfer ends or is dropped during it, which holds the event loop for the rest
/// of the lookup; and a lookup bounded by each fetch's deadline never ends where the resolver is slower than
/// that. Here a lookup goes on whatever becomes of the fetches that wanted it, its answer serves the next
/// ones, and neither a fetch nor the end of the app waits for it.
class HostLookups : public QObject {
public:
    /// Every address of the name as curl takes them, "192.0.2.1,[2001:db8::1]", so that it can still race
    /// the families; empty when the name could not be looked up.
    using Found = std::function<void(const QByteArray& addresses)>;

    HostLookups();
    ~HostLookups() override;
    Q_DISABLE_COPY_MOVE(HostLookups)

    /// Calls back inside the call when the name's addresses are known (asking afresh, meanwhile, when they
    /// are old), else once the lookup ends, from the event loop. Dropping the handle drops the callback,
    /// never the lookup.
    [[nodiscard]] std::shared_ptr<void> lookUp(const QString& name, Found found);
    /// The network changed: every name is looked up afresh.
    void forget();

private:
    struct Channel;
    struct Entry {
        QByteArray addresses;
        qint64 foundAt = 0; ///< Uptime, ms.
        bool looking = false;
        std::vector<std::weak_ptr<Found>> waiting;
    };

    void start(const QString& name, Entry& entry);
    void answered(const QString& name, const QByteArray& addresses);

    std::shared_ptr<Channel> _channel;
    std::map<QString, Entry> _entries;
};

} // namespace fq
