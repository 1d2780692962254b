/*
 * Turns a document into an HTTP answer: chooses gzip or plain bytes, sets the validators and
 * decides between 200 and 304. The hash of the plain body drives the count of changed bytes, the
 * ETag and the record of when each path's content changed. Those records share one mutex, while
 * hashing and compression run outside it, so a large body does not hold up other threads.
 */
#include "race-server/Delivery.h"

#include "race-server/Listener.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>

#include <zlib.h>

#include <cmath>

namespace fq::demo {
namespace {

constexpr auto HttpDate = "ddd, dd MMM yyyy hh:mm:ss 'GMT'";

QByteArray httpDate(qint64 seconds)
{
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), HttpDate).toLatin1();
}

std::optional<qint64> secondsOf(const std::string& httpDate)
{
    // The format treats GMT as literal text, so the result is first taken as local time. Setting
    // the time spec afterwards relabels the same clock reading as UTC without shifting it. A
    // missing header is an empty string, which does not parse and gives no value.
    QDateTime time = QLocale::c().toDateTime(QString::fromStdString(httpDate), HttpDate);
    if (!time.isValid())
        return std::nullopt;
    time.setTimeSpec(Qt::UTC);
    return time.toSecsSinceEpoch();
}

/// Whether the list of codings, with their weights, takes gzip.
bool acceptsGzip(const std::string& codings)
{
    for (const QString& coding : QString::fromStdString(codings).split(',')) {
        const QString name = coding.section(';', 0, 0).trimmed().toLower();
        const QString weight = coding.section(";q=", 1, 1).trimmed();
        if ((name == "gzip" || name == "x-gzip" || name == "*")
            && (weight.isEmpty() || weight.toDouble() > 0))
            return true;
    }
    return false;
}

bool compressible(const QByteArray& contentType)
{
    return contentType.startsWith("text/") || contentType.contains("xml") || contentType.contains("json");
}

QByteArray gzip(const QByteArray& body)
{
    // The largest window zlib offers. Adding 16 to it makes zlib write a gzip header and trailer
    // in place of its own.
    constexpr int WindowBits = 15;
    constexpr int GzipWrapper = 16;
    constexpr int MemoryLevel = 8;
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits + GzipWrapper, MemoryLevel,
                 Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case for this stream, so one deflate call with Z_FINISH can
    // complete, and the buffer is cut to the real size afterwards.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, body.size())), Qt::Uninitialized);
    // zlib's interface takes no const, but deflate only reads its input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

/// Whether an If-None-Match list names either tag; compared weakly, as the header's rules say.
bool names(const std::string& list, const QByteArrayList& tags)
{
    // The entries keep their quotation marks, so the tags passed in must have them too. W/"ab" is
    // compared as "ab".
    for (const QByteArray& entry : QByteArray::fromStdString(list).split(',')) {
        QByteArray tag = entry.trimmed();
        if (tag.startsWith("W/"))
            tag.remove(0, 2);
        if (tag == "*" || tags.contains(tag))
            return true;
    }
    return false;
}

} // namespace

Delivery::Delivery(Options options, double startedAt)
    : _options(options), _startedAt(static_cast<qint64>(std::floor(startedAt / 1000)))
{}

void Delivery::send(const QString& path, const Document& document, const httplib::Request& request,
                    httplib::Response& response, double now)
{
    const bool gzipped = _options.compress && compressible(document.contentType)
                         && acceptsGzip(request.get_header_value(AcceptedEncodings));
    // Also set when this answer goes out plain, since a cache must know that another client could
    // get different bytes for the same path.
    if (_options.compress && compressible(document.contentType))
        response.set_header("Vary", "Accept-Encoding");

    // Strong, and so different for each coding of the same bytes.
    const QByteArray hash = QCryptographicHash::hash(document.body, QCryptographicHash::Sha1).toHex();
    {
        // The inner block frees the mutex before lastModified locks it again; holding it across
        // that call would deadlock.
        const std::scoped_lock lock(_mutex);
        // A new path starts with an empty hash, so its first document counts as well. Sizes are
        // those of the plain body, even if the answer turns out to be gzip or a 304: bodies of
        // 100, the same 100 and then 120 bytes add up to 220.
        if (QByteArray& last = _lastSent[path]; last != hash) {
            last = hash;
            _changedBytes += document.body.size();
        }
    }
    if (_options.validators) {
        const QByteArray plain = '"' + hash + '"';
        const QByteArray coded = '"' + hash + "-gzip\"";
        const qint64 modified = lastModified(path, hash, now);
        response.set_header("ETag", (gzipped ? coded : plain).toStdString());
        response.set_header("Last-Modified", httpDate(modified).toStdString());

        const auto since = secondsOf(request.get_header_value("If-Modified-Since"));
        // If-None-Match decides alone when present, and the date is consulted only without it.
        // Either tag will do, because both stand for the same content.
        if (request.has_header("If-None-Match")
                ? names(request.get_header_value("If-None-Match"), {plain, coded})
                : since && modified <= *since) {
            response.status = 304;
            return;
        }
    }

    // Compression waits until here, so a 304 costs a hash but no gzip.
    response.status = 200;
    // Some 30 ms for a race of 20,000 route points, and 10 ms for 10,000 athletes.
    const QByteArray body = gzipped ? gzip(document.body) : document.body;
    if (gzipped)
        response.set_header("Content-Encoding", "gzip");
    response.set_content(body.constData(), body.size(), document.contentType.toStdString());
}

qint64 Delivery::changedBytes() const
{
    const std::scoped_lock lock(_mutex);
    return _changedBytes;
}

qint64 Delivery::lastModified(const QString& path, const QByteArray& tag, double now)
{
    const std::scoped_lock lock(_mutex);
    // The tag here is the plain hash, so gzip and plain answers share one version and one date.
    const auto [version, first] = _versions.try_emplace(path, Version{tag, _startedAt});
    // HTTP dates count whole seconds. If the version dates from second 1000 and the bytes change
    // at 1000.4, the new date is max(1000, 1001) = 1001; a later change at 1010 simply gets 1010.
    if (!first && version->second.tag != tag) {
        // Never the second of the bytes before, which a client may hold as its If-Modified-Since.
        version->second = {
            tag, std::max(static_cast<qint64>(std::floor(now / 1000)), version->second.modified + 1)};
    }
    return version->second.modified;
}

} // namespace fq::demo
