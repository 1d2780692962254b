#pragma once

#include "race-server/RaceSite.h"

#include <httplib.h>

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>

namespace fq::demo {

/// Answers with a document as a well set up web server does, which is what organisers are told to do: in
/// gzip to a client that accepts it, with an `ETag` and a `Last-Modified`, and with 304 Not Modified and no
/// body to a client whose validator shows that it has those bytes already. Safe on any thread.
class Delivery {
public:
    struct Options {
        bool compress = true;
        bool validators = true;
    };

    /// What was served before `startedAt` (ms since 1970) is taken to have been there since then.
    Delivery(Options options, double startedAt);

    /// A 200 with the document, or a 304.
    void send(const QString& path, const Document& document, const httplib::Request& request,
              httplib::Response& response, double now);
    /// The bytes of the documents sent whose path had sent other bytes before, or none.
    qint64 changedBytes() const;

private:
    /// When the bytes at that path last changed, in whole seconds since 1970, as this server has seen them.
    qint64 lastModified(const QString& path, const QByteArray& tag, double now);

    const Options _options;
    const qint64 _startedAt;

    struct Version {
        QByteArray tag;
        qint64 modified;
    };
    mutable std::mutex _mutex; ///< guards what follows
    /// One for each path served: a few hundred for the races, and the tiles that a day's map asks for.
    std::map<QString, Version> _versions;
    std::map<QString, QByteArray> _lastSent; ///< The hash of each path's last document.
    qint64 _changedBytes = 0;
};

} // namespace fq::demo
