#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace fq {

/// Reads one HTTP/1.1 answer from a connection's bytes as they come, and bounds it at every step: the head in
/// bytes and lines, and the body as sent and as decoded, whether it has a length, comes in chunks or runs
/// until the connection closes. A gzip or deflate body is decoded as it arrives, so that a bomb ends at the
/// limit.
///
/// Each byte is looked at a bounded number of times, so a call costs time in proportion to what it is given.
class HttpAnswerReader {
public:
    /// Far above any true head, which is a few hundred bytes.
    static constexpr qsizetype MaxHeadBytes = 32LL * 1024;
    static constexpr int MaxHeadLines = 100;

    enum class Stage {
        Head,   ///< Waiting for the rest of the head.
        HeadIn, ///< The final head is in: the body waits for `readBody`.
        Body,
        Done,
        Failed,
    };

    /// What the body may cost: decoded bytes, of which `take` may refuse some for a budget shared with
    /// others.
    struct BodyLimits {
        qint64 maxBytes = 0;
        std::function<bool(qint64)> take{};
    };

    HttpAnswerReader();
    ~HttpAnswerReader();
    HttpAnswerReader(HttpAnswerReader&&) noexcept;
    HttpAnswerReader& operator=(HttpAnswerReader&&) noexcept;

    /// Takes the next bytes of the connection. What the head leaves over waits for `readBody`.
    void feed(QByteArrayView bytes);
    /// The other end has closed the connection.
    void closed();
    /// Reads the body within those limits, from the bytes that came with the head on.
    void readBody(BodyLimits limits);

    Stage stage() const { return _stage; }
    /// What went wrong, once failed.
    const QByteArray& fault() const { return _fault; }
    int status() const { return _status; }
    /// The value of the head's first field of that name, compared without regard to case; empty when none.
    QByteArray field(QByteArrayView name) const;
    /// The body decoded so far.
    const QByteArray& body() const { return _body; }
    /// Whether the connection may carry another request, once done.
    bool leavesConnectionReusable() const;

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class Chunk { Size, Data, DataEnd, Trailer };
    class Inflater;

    void readHead();
    void readStatusLine(QByteArrayView line);
    void readField(QByteArrayView line);
    void readFraming();
    void readBodyBytes();
    void readChunks();
    /// Takes bytes of the body as sent.
    void take(QByteArrayView bytes);
    bool keep(QByteArrayView decoded);
    void finishBody();
    void fail(const QByteArray& fault);
    /// The next line of the unread bytes, without its end, or none while it has not come whole. A line longer
    /// than that fails the answer with the fault given.
    std::optional<QByteArrayView> nextLine(qsizetype maxLength, const QByteArray& fault);
    /// A line of the head or the trailer, counted against their bounds.
    std::optional<QByteArrayView> nextHeadLine();
    qsizetype unread() const { return _pending.size() - _at; }

    Stage _stage = Stage::Head;
    QByteArray _fault;
    QByteArray _pending; ///< Bytes that came and have not been read yet, from `_at` on.
    qsizetype _at = 0;
    qsizetype _searched = 0; ///< How far from `_at` no line end was found.
    bool _closed = false;
    bool _beyond = false; ///< Whether bytes came after the answer's end, which nobody asked for.
    qsizetype _headBytes = 0;
    int _headLines = 0;
    bool _statusRead = false;
    bool _http10 = false;
    int _status = 0;
    std::vector<std::pair<QByteArray, QByteArray>> _fields;

    BodyLimits _limits;
    Framing _framing = Framing::None;
    Chunk _chunk = Chunk::Size;
    qint64 _left = 0; ///< Of the body or of the chunk, as sent.
    qint64 _sent = 0; ///< The body's bytes as sent, which count against the limit too.
    std::unique_ptr<Inflater> _inflater;
    QByteArray _body;
};

} // namespace fq
