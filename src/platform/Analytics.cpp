/*
 * Packs a page view into the query string of a single request to a Matomo server and leaves it to
 * the shared HttpClient; with no server set, nothing is sent.
 */
#include "platform/Analytics.h"

#include "platform/HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace fq {
namespace {

QString trackingScript(const QString& server)
{
    QString url = server.contains(u"://") ? server : "https://" + server;
    // A bare host gains "/matomo.php", and one that ends in a slash only "matomo.php", so that the
    // slash is not doubled.
    if (!url.endsWith(u".php"))
        url += url.endsWith(u'/') ? "matomo.php" : "/matomo.php";
    return url;
}

} // namespace

void Analytics::sendPageView(const QString& pageName) const
{
    if (trackingServer.isEmpty())
        return;
    const QJsonObject variables{{"1", QJsonArray{"visitorNamespace", visitorNamespace}}};
    HttpClient::instance().send(
        trackingScript(trackingServer) + "?idsite=" + QUrl::toPercentEncoding(account) + "&rec=1&action_name="
        + QUrl::toPercentEncoding(pageName) + "&url=" + QUrl::toPercentEncoding(pageUrl)
        + "&_cvar=" + QJsonDocument(variables).toJson(QJsonDocument::Compact).toPercentEncoding());
}

} // namespace fq
