#pragma once

#include <QByteArray>
#include <QHash>
#include <QNetworkProxy>
#include <QUrl>

#include <functional>

namespace fq {

/// Which proxy each request goes through. Decided here rather than by curl, as the name that is looked up is
/// then the proxy's: the environment's as curl reads it (`http_proxy` for http, `https_proxy` or
/// `HTTPS_PROXY` for https, else `all_proxy` or `ALL_PROXY`, all but what `no_proxy` or `NO_PROXY` spares),
/// else the system's as Qt reports it (a phone's Wi-Fi proxy, the desktop's settings), asked once for each
/// server until the network changes.
class Proxies {
public:
    using System = std::function<QList<QNetworkProxy>(const QNetworkProxyQuery&)>;

    explicit Proxies(System system = &QNetworkProxyFactory::systemProxyForQuery) : _system(std::move(system))
    {}

    /// As curl takes it, "scheme://[user:password@]host:port"; empty for none.
    QByteArray forUrl(const QUrl& url);
    void networkChanged() { _systems.clear(); }

    /// Whether a `no_proxy` list spares the host: a name and those under it, an address, a range of them
    /// ("10.0.0.0/8"), or "*" for all.
    static bool spares(const QByteArray& list, const QString& host);

private:
    QByteArray systemProxyFor(const QUrl& url) const;

    System _system;
    QHash<QString, QByteArray> _systems; ///< By scheme, host and port.
};

} // namespace fq
