/*
 * Defines three log categories that print warnings and worse unless logging rules say otherwise,
 * and trims addresses for the log.
 */
#include "platform/Logging.h"

#include <QUrl>

namespace fq {

Q_LOGGING_CATEGORY(logNetwork, "fernaquil.network", QtWarningMsg)
Q_LOGGING_CATEGORY(logStorage, "fernaquil.storage", QtWarningMsg)
Q_LOGGING_CATEGORY(logFixes, "fernaquil.fixes", QtWarningMsg)

QString loggable(const QString& url)
{
    return QUrl(url).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace fq
