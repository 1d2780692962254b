/*
 * Checks which proxy is chosen for a URL: first from environment variables, then from a system
 * lookup that the tests replace with a counting function. The count matters as much as the answer,
 * since it shows when the system was asked and when an earlier answer was used again. Each test
 * sets up its environment before it asks for a URL.
 */
#include "platform/Proxies.h"

#include "support/Fixture.h"
#include "support/ProxyEnvironment.h"

namespace fq::test {
namespace {

TEST(ProxiesTest, TakesTheEnvironmentsProxyForEachSchemeButForTheServersItSpares)
{
    struct Case {
        const char* variable;
        QByteArray proxy, spared;
        const char* url;
        QByteArray expected;
    };
    for (const auto& [variable, proxy, spared, url, expected] : {
             Case{"http_proxy", "http://p:3128", "", "http://race.example/a", "http://p:3128"},
             {"http_proxy", "http://p:3128", "", "https://race.example/a", ""},
             {"https_proxy", "p:3128", "", "https://race.example/a", "p:3128"},
             {"HTTPS_PROXY", "http://p:3128", "", "https://race.example/a", "http://p:3128"},
             {"ALL_PROXY", "socks5h://p:1080", "", "http://race.example/a", "socks5h://p:1080"},
             {"all_proxy", "http://p:3128", "example", "http://race.example/a", ""},
             {"all_proxy", "http://p:3128", ".example", "http://race.example/a", ""},
             {"all_proxy", "http://p:3128", "ample", "http://race.example/a", "http://p:3128"},
             {"all_proxy", "http://p:3128", "other, RACE.example", "http://race.example/a", ""},
             {"all_proxy", "http://p:3128", "*", "http://race.example/a", ""},
             {"all_proxy", "http://p:3128", "10.0.0.0/8", "http://10.1.2.3/a", ""},
             {"all_proxy", "http://p:3128", "10.0.0.0/8", "http://11.1.2.3/a", "http://p:3128"},
             {"all_proxy", "http://p:3128", "127.0.0.1", "http://127.0.0.1:8080/a", ""},
         }) {
        const ProxyEnvironment environment(variable, proxy);
        qputenv("no_proxy", spared);
        int asked = 0;
        Proxies proxies([&](const QNetworkProxyQuery&) {
            ++asked;
            return QList<QNetworkProxy>{};
        });
        EXPECT_EQ(proxies.forUrl(QUrl(url)), expected)
            << variable << ' ' << spared.toStdString() << ' ' << url;
        // Only where the environment names none for the scheme is the system asked.
        EXPECT_EQ(asked, expected.isEmpty() && spared.isEmpty() ? 1 : 0) << url;
    }
}

TEST(ProxiesTest, AsksTheSystemOnceForEachServerUntilTheNetworkChanges)
{
    const ProxyEnvironment none;
    int asked = 0;
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, "wifi-proxy", 8080);
    // The lambda holds proxy by reference, so assigning to it later changes what the system seems
    // to report.
    Proxies proxies([&](const QNetworkProxyQuery&) {
        ++asked;
        return QList<QNetworkProxy>{proxy};
    });

    // Three paths on one host need one question. Another host needs its own.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(proxies.forUrl(QUrl("https://race.example/live/" + QString::number(i) + ".xml")),
                  "http://wifi-proxy:8080");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(proxies.forUrl(QUrl("https://tiles.example/1.png")), "http://wifi-proxy:8080");
    EXPECT_EQ(asked, 2);

    proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    // Without this call the answer kept for race.example would still name the old proxy.
    proxies.networkChanged();
    EXPECT_EQ(proxies.forUrl(QUrl("https://race.example/live/0.xml")), "");
    EXPECT_EQ(asked, 3);
}

} // namespace
} // namespace fq::test
