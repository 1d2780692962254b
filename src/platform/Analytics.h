#pragma once

#include <QString>

namespace fq {

/// Sends page views in the form of Matomo's tracking API. Answers and failures are ignored.
struct Analytics {
    void sendPageView(const QString& pageName) const;

    QString account;
    QString visitorNamespace;
    /// A host name, the URL of a Matomo installation, or that of its tracking script.
    QString trackingServer;
    QString pageUrl;
};

} // namespace fq
