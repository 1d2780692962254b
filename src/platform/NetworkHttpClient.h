#pragma once

#include "platform/CertificateStore.h"
#include "platform/HttpClient.h"

namespace fq {

/// The real HTTP client, on libcurl: HTTP/2 where the server speaks it, else HTTP/1.1 on connections kept
/// between polls; gzip, deflate, brotli and zstd; both address families raced (Happy Eyeballs); the proxies
/// of the environment and of the system; certificates checked against the system's store; redirects to http
/// and https only, never from https to http.
///
/// The app's own bounds sit in curl's callbacks: each answer's head and body by its limits, all bodies
/// together by one budget, and each fetch by its own deadline on the app's clock, so that a server that
/// stalls, trickles or floods holds up no other fetch.
class NetworkHttpClient final : public HttpClient {
public:
    /// The largest document with room to spare, so that the worst a server can do costs a known amount of
    /// memory.
    static constexpr qint64 BytesInFlight = 2 * AnswerSize::Race;
    /// An answer's head: its status line, its fields and the blank line that ends it.
    static constexpr qint64 MaxHeadBytes = 32 * AnswerSize::KiB;
    static constexpr int MaxHeadLines = 100;

    /// The budget is in bytes, for all answers on their way together. The certificate authorities are those
    /// of the files in the store's folders, or, where it names none, those of curl's bundle.
    explicit NetworkHttpClient(qint64 budget = BytesInFlight,
                               const QStringList& storeFolders = CertificateStore::systemFolders());
    ~NetworkHttpClient() override;

    Fetch getIfChanged(const QString& url, FetchLimits limits, const Validators& known,
                       AnswerCallback callback) override;
    int openRequests() const override;
    void dropConnections(const QString& url) override;
    void networkChanged() override;
    /// What the answers on their way hold between them.
    qint64 bytesInFlight() const;
    /// Connections opened so far, by the fetches that have ended.
    qint64 connectionsOpened() const;
    /// Also trusts these certificate authorities, in PEM, beside those of the system's bundle.
    void trust(const QByteArray& authorities);

private:
    struct Shared;
    class Transfer;

    std::shared_ptr<Shared> _shared; ///< With the transfers, which may outlive the client.
};

} // namespace fq
