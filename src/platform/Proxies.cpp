/*
 * Picks the proxy for a URL from the process environment first, then from the system. A proxy
 * variable that is set settles the matter: a host that the exception list spares goes direct,
 * without asking the system. The environment is read at each call, the system's answers are kept
 * by server.
 */
#include "platform/Proxies.h"

#include <QHostAddress>

namespace fq {
namespace {

QByteArray environment(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (QByteArray value = qgetenv(name).trimmed(); !value.isEmpty())
            return value;
    return {};
}

} // namespace

QByteArray Proxies::forUrl(const QUrl& url)
{
    // `HTTP_PROXY` in capitals is left out, as in curl, since a CGI server fills it from a
    // request's `Proxy` header.
    QByteArray proxy = environment({url.scheme() == u"https" ? "https_proxy" : "http_proxy"});
    if (proxy.isEmpty() && url.scheme() == u"https")
        proxy = environment({"HTTPS_PROXY"});
    if (proxy.isEmpty())
        proxy = environment({"all_proxy", "ALL_PROXY"});
    if (!proxy.isEmpty())
        return spares(environment({"no_proxy", "NO_PROXY"}), url.host()) ? QByteArray() : proxy;
    const QString server = url.scheme() + "://" + url.host() + ':' + QString::number(url.port());
    const auto known = _systems.constFind(server);
    if (known != _systems.cend())
        return *known;
    // An empty answer is kept too, so a server without a proxy is not looked up again.
    return *_systems.insert(server, systemProxyFor(url));
}

bool Proxies::spares(const QByteArray& list, const QString& host)
{
    const QHostAddress address(host);
    for (QByteArray entry : list.split(',')) {
        entry = entry.trimmed();
        if (entry == "*")
            return true;
        if (entry.startsWith('.'))
            entry.remove(0, 1);
        if (entry.isEmpty())
            continue;
        const QString name = QString::fromUtf8(entry);
        if (!address.isNull()) {
            const auto range = QHostAddress::parseSubnet(name);
            if (address.isEqual(QHostAddress(name)) || (name.contains('/') && address.isInSubnet(range)))
                return true;
        } else if (host.compare(name, Qt::CaseInsensitive) == 0
                   || host.endsWith('.' + name, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QByteArray Proxies::systemProxyFor(const QUrl& url) const
{
    const QList<QNetworkProxy> proxies = _system(QNetworkProxyQuery(url));
    if (proxies.isEmpty())
        return {};
    const QNetworkProxy& proxy = proxies.first();
    // With "socks5h" curl leaves looking up the host name to the proxy.
    const char* scheme = proxy.type() == QNetworkProxy::HttpProxy     ? "http"
                         : proxy.type() == QNetworkProxy::Socks5Proxy ? "socks5h"
                                                                      : nullptr;
    if (scheme == nullptr || proxy.hostName().isEmpty())
        return {};
    // QUrl percent-encodes an "@" or ":" in the password, which would otherwise shift where the
    // host begins.
    QUrl address;
    address.setScheme(scheme);
    address.setHost(proxy.hostName());
    address.setPort(proxy.port());
    address.setUserName(proxy.user());
    address.setPassword(proxy.password());
    return address.toEncoded();
}

} // namespace fq
