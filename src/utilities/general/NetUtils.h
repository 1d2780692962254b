#pragma once

#include "platform/Folders.h"
#include "platform/HttpClient.h"
#include "platform/XmlDocument.h"

/// The app's URL schemes, and one fetch that serves the network and the app's own folders alike.
namespace fq::NetUtils {

inline const QString NSURL_HTTP = QStringLiteral("http://");
inline const QString NSURL_BUNDLE = QStringLiteral("bundle://");
inline const QString NSURL_DOCUMENTS = QStringLiteral("documents://");
inline QString PLATFORM_BUNDLE = Folders::InstallScheme;
inline QString PLATFORM_DOCUMENTS = Folders::StorageScheme;

/// Maps "bundle://" and "documents://" to the platform's schemes, and can bust caches for "http://".
QString urlAfterSmartDecodingAddRandom(const QString& url, bool addRandom);
QString urlAfterSmartDecoding(const QString& url);

/// Exactly one of the callbacks follows, in a later turn, unless the fetch is dropped first. Either may be
/// empty. An empty answer is a result without a document. The limits bind answers from the network.
[[nodiscard]] Fetch loadXML(const QString& url, std::function<void(const XmlPtr&)> resultCallback,
                            std::function<void()> faultCallback, FetchLimits limits = {});

/// A document fetched with validators: a new one with its own validators, or word that it has not changed.
struct XmlAnswer {
    XmlPtr document{}; ///< None for an empty answer, and when unchanged.
    Validators validators{};
    bool unchanged = false;
    QByteArray date{}; ///< As the server wrote it.
};

/// Why a fetch brought no document.
struct XmlFault {
    int clientError = 0;   ///< The status of an answer from 400 to 499 to a request with validators.
    QByteArray unparsed{}; ///< An answer that came whole but is no well-formed XML, which is not logged.
};

/// As `loadXML`, sending what is known of the version held, so that an unchanged document is neither sent
/// nor parsed. Only the network knows of validators: files always come whole.
[[nodiscard]] Fetch loadXMLIfChanged(const QString& url, const Validators& known,
                                     std::function<void(const XmlAnswer&)> resultCallback,
                                     std::function<void(const XmlFault&)> faultCallback,
                                     FetchLimits limits = {});

/// As `loadXML`, with the answer as it came: undecoded, so that a stored copy keeps its declared encoding.
[[nodiscard]] Fetch loadText(const QString& url, std::function<void(const QByteArray&)> resultCallback,
                             std::function<void()> faultCallback, FetchLimits limits = {});

} // namespace fq::NetUtils
