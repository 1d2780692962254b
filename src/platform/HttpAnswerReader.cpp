#include "platform/HttpAnswerReader.h"

#include <QList>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace fq {
namespace {

/// A chunk's size with its extensions: a few bytes in truth.
constexpr qsizetype MaxChunkLine = 1024;
/// Decoded at a time, so that each piece is counted before the next one is made.
constexpr uInt InflatePiece = 64 * 1024;
constexpr int NoContent = 204;
constexpr int NotModified = 304;
constexpr int SwitchingProtocols = 101;

bool isTokenCharacter(char c)
{
    return c > ' ' && c < 127 && !QByteArrayView(R"("(),/:;<=>?@[\]{})").contains(c);
}

/// The number that the digits write in that base, or none when there are none, others or too many.
std::optional<qint64> numberIn(QByteArrayView digits, int base)
{
    // Any more would not fit, and no answer that a limit lets through has so many.
    constexpr qsizetype MaxDigits = 15;
    if (digits.isEmpty() || digits.size() > MaxDigits)
        return std::nullopt;
    qint64 number = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : base;
        if (digit >= base)
            return std::nullopt;
        number = number * base + digit;
    }
    return number;
}

} // namespace

/// A zlib stream, in either wrapping that servers send as deflate, or in gzip's.
class HttpAnswerReader::Inflater {
public:
    explicit Inflater(bool gzip) : _gzip(gzip) {}
    ~Inflater()
    {
        if (_started)
            inflateEnd(&_stream);
    }
    Q_DISABLE_COPY_MOVE(Inflater)

    bool hasEnded() const { return _ended; }

    /// Hands each decoded piece on until `keep` refuses one; the fault, or empty.
    QByteArray inflate(QByteArrayView bytes, const std::function<bool(QByteArrayView)>& keep)
    {
        if (_ended)
            return bytes.isEmpty() ? QByteArray() : "bytes after the compressed body";
        if (_started)
            return run(bytes, keep);
        // Which wrapping it is shows in the first two bytes.
        _first.append(bytes);
        if (!_gzip && _first.size() < 2)
            return {};
        if (!start(_first))
            return "undecodable body";
        return run(std::exchange(_first, {}), keep);
    }

private:
    QByteArray run(QByteArrayView bytes, const std::function<bool(QByteArrayView)>& keep)
    {
        std::array<char, InflatePiece> piece{};
        _stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        _stream.avail_in = uInt(bytes.size());
        uInt made = 0;
        do {
            _stream.next_out = reinterpret_cast<Bytef*>(piece.data());
            _stream.avail_out = InflatePiece;
            const int result = ::inflate(&_stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return "undecodable body";
            _ended = result == Z_STREAM_END;
            made = InflatePiece - _stream.avail_out;
            if (made > 0 && !keep(QByteArrayView(piece.data(), made)))
                return {};
        } while (!_ended && (_stream.avail_in > 0 || made == InflatePiece));
        return _ended && _stream.avail_in > 0 ? "bytes after the compressed body" : QByteArray();
    }

    /// Deflate should be wrapped in zlib's header, but some servers send it raw: a zlib header is two bytes
    /// whose number is a multiple of 31, with the method 8 in the low bits of the first.
    bool start(QByteArrayView bytes)
    {
        constexpr int Gzip = 16 + MAX_WBITS, Raw = -MAX_WBITS;
        const auto byte = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : 0; };
        const bool wrapped = (byte(0) & 0x0f) == Z_DEFLATED && (byte(0) * 256 + byte(1)) % 31 == 0;
        _started = inflateInit2(&_stream, _gzip ? Gzip : wrapped ? MAX_WBITS : Raw) == Z_OK;
        return _started;
    }

    bool _gzip;
    bool _started = false;
    bool _ended = false;
    QByteArray _first; ///< What came before the wrapping could be told.
    z_stream _stream{};
};

HttpAnswerReader::HttpAnswerReader() = default;
HttpAnswerReader::~HttpAnswerReader() = default;
HttpAnswerReader::HttpAnswerReader(HttpAnswerReader&&) noexcept = default;
HttpAnswerReader& HttpAnswerReader::operator=(HttpAnswerReader&&) noexcept = default;

void HttpAnswerReader::feed(QByteArrayView bytes)
{
    _beyond = _beyond || (_stage == Stage::Done && !bytes.isEmpty());
    if (_stage == Stage::Done || _stage == Stage::Failed)
        return;
    // What was read goes first, so that the unread bytes never outgrow one head or one piece.
    _pending.remove(0, _at);
    _at = 0;
    _pending.append(bytes);
    if (_stage == Stage::Head)
        readHead();
    else if (_stage == Stage::Body)
        readBodyBytes();
}

void HttpAnswerReader::closed()
{
    _closed = true;
    if (_stage == Stage::Head)
        fail("closed before the head's end");
    else if (_stage == Stage::Body)
        readBodyBytes();
}

void HttpAnswerReader::readBody(BodyLimits limits)
{
    if (_stage != Stage::HeadIn)
        return;
    _limits = std::move(limits);
    _stage = Stage::Body;
    readFraming();
    if (_stage == Stage::Body)
        readBodyBytes();
}

QByteArray HttpAnswerReader::field(QByteArrayView name) const
{
    const auto found = std::ranges::find_if(
        _fields, [&](const auto& field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
    return found == _fields.end() ? QByteArray() : found->second;
}

bool HttpAnswerReader::leavesConnectionReusable() const
{
    return _stage == Stage::Done && !_http10 && !_closed && !_beyond && _framing != Framing::UntilClose
           && unread() == 0 && !field("Connection").toLower().contains("close");
}

void HttpAnswerReader::readHead()
{
    constexpr QByteArrayView Http = "HTTP/";
    while (_stage == Stage::Head) {
        // A server that speaks something else is told apart at once, not after a head's worth of bytes.
        const QByteArrayView start = QByteArrayView(_pending).sliced(_at, std::min(unread(), Http.size()));
        if (!_statusRead && !Http.startsWith(start))
            return fail("not an HTTP answer");
        const auto line = nextHeadLine();
        if (!line)
            return;
        if (!_statusRead)
            readStatusLine(*line);
        else if (!line->isEmpty())
            readField(*line);
        else if (_status == SwitchingProtocols)
            fail("switching protocols");
        else if (_status < 200) {
            // An interim answer: the real one follows, within the same bounds.
            _statusRead = false;
            _fields.clear();
        } else
            _stage = Stage::HeadIn;
    }
}

void HttpAnswerReader::readStatusLine(QByteArrayView line)
{
    // "HTTP/1.1 200 OK": HTTP/1.0 or 1.1, three digits, and a reason that may be missing.
    constexpr qsizetype Minor = 7, CodeAt = 9, CodeEnd = 12;
    const bool readable = line.size() >= CodeEnd && line.startsWith("HTTP/1.")
                          && (line[Minor] == '0' || line[Minor] == '1') && line[Minor + 1] == ' '
                          && (line.size() == CodeEnd || line[CodeEnd] == ' ');
    const auto code = readable ? numberIn(line.sliced(CodeAt, CodeEnd - CodeAt), 10) : std::nullopt;
    if (!code || *code < 100)
        return fail("unreadable status line");
    _http10 = line[Minor] == '0';
    _status = int(*code);
    _statusRead = true;
}

void HttpAnswerReader::readField(QByteArrayView line)
{
    if (line.front() == ' ' || line.front() == '\t') {
        // An old server's way of going on with the line before.
        if (_fields.empty())
            return fail("unreadable head");
        _fields.back().second += ' ' + line.trimmed().toByteArray();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView name = line.first(std::max<qsizetype>(colon, 0));
    if (name.isEmpty() || !std::ranges::all_of(name, isTokenCharacter))
        return fail("unreadable head");
    _fields.emplace_back(name.toByteArray(), line.sliced(colon + 1).trimmed().toByteArray());
}

void HttpAnswerReader::readFraming()
{
    const QByteArray coding = field("Content-Encoding").trimmed().toLower();
    if (coding == "gzip" || coding == "x-gzip" || coding == "deflate")
        _inflater = std::make_unique<Inflater>(coding != "deflate");
    else if (!coding.isEmpty() && coding != "identity")
        return fail("unknown encoding");

    if (_status == NoContent || _status == NotModified)
        return finishBody();
    if (const QByteArray transfer = field("Transfer-Encoding"); !transfer.isEmpty()) {
        _framing = transfer.split(',').last().trimmed().toLower() == "chunked" ? Framing::Chunked
                                                                               : Framing::UntilClose;
        return;
    }
    std::optional<qint64> length;
    for (const auto& [name, value] : _fields) {
        if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        const auto stated = numberIn(value, 10);
        if (!stated || (length && *length != *stated))
            return fail("unreadable length");
        length = stated;
    }
    if (!length) {
        _framing = Framing::UntilClose;
        return;
    }
    // Said beforehand, so that no time is lost on a body that may never come.
    if (*length > _limits.maxBytes)
        return fail("answer too large");
    _framing = Framing::Length;
    _left = *length;
    if (_left == 0)
        finishBody();
}

void HttpAnswerReader::readBodyBytes()
{
    if (_framing == Framing::Chunked)
        readChunks();
    else {
        const qsizetype taken =
            _framing == Framing::Length ? qsizetype(std::min<qint64>(_left, unread())) : unread();
        const QByteArrayView bytes = QByteArrayView(_pending).sliced(_at, taken);
        _at += taken;
        _left -= taken;
        take(bytes);
        if (_stage == Stage::Body && _framing == Framing::Length && _left == 0)
            finishBody();
    }
    if (_stage == Stage::Body && _closed) {
        if (_framing == Framing::UntilClose)
            finishBody();
        else
            fail("cut off");
    }
}

void HttpAnswerReader::readChunks()
{
    while (_stage == Stage::Body) {
        if (_chunk == Chunk::Data) {
            const qsizetype taken = qsizetype(std::min<qint64>(_left, unread()));
            if (taken == 0)
                return;
            const QByteArrayView bytes = QByteArrayView(_pending).sliced(_at, taken);
            _at += taken;
            _left -= taken;
            take(bytes);
            if (_left == 0)
                _chunk = Chunk::DataEnd;
            continue;
        }
        const auto line =
            _chunk == Chunk::Trailer ? nextHeadLine() : nextLine(MaxChunkLine, "unreadable chunk");
        if (!line)
            return;
        if (_chunk == Chunk::DataEnd) {
            if (!line->isEmpty())
                return fail("unreadable chunk");
            _chunk = Chunk::Size;
        } else if (_chunk == Chunk::Size) {
            const qsizetype extensions = line->indexOf(';');
            const auto size = numberIn(line->first(extensions < 0 ? line->size() : extensions).trimmed(), 16);
            if (!size)
                return fail("unreadable chunk");
            _left = *size;
            _chunk = *size > 0 ? Chunk::Data : Chunk::Trailer;
        } else if (line->isEmpty())
            finishBody();
    }
}

void HttpAnswerReader::take(QByteArrayView bytes)
{
    _sent += bytes.size();
    // Compressed bytes count too: a stream can go on for ever without making anything.
    if (_sent > _limits.maxBytes)
        return fail("answer too large");
    if (!_inflater) {
        keep(bytes);
        return;
    }
    if (const QByteArray fault =
            _inflater->inflate(bytes, [this](QByteArrayView piece) { return keep(piece); });
        !fault.isEmpty())
        fail(fault);
}

bool HttpAnswerReader::keep(QByteArrayView decoded)
{
    if (_body.size() + decoded.size() > _limits.maxBytes)
        fail("answer too large");
    else if (_limits.take && !_limits.take(decoded.size()))
        fail("over the budget");
    else
        _body.append(decoded);
    return _stage == Stage::Body;
}

void HttpAnswerReader::finishBody()
{
    if (_inflater && !_inflater->hasEnded() && _sent > 0)
        return fail("compressed body cut short");
    _stage = Stage::Done;
}

void HttpAnswerReader::fail(const QByteArray& fault)
{
    if (_stage == Stage::Failed)
        return;
    _stage = Stage::Failed;
    _fault = fault;
    _pending.clear();
    _at = 0;
    _inflater.reset();
}

std::optional<QByteArrayView> HttpAnswerReader::nextLine(qsizetype maxLength, const QByteArray& fault)
{
    const qsizetype end = _pending.indexOf('\n', _at + _searched);
    if (end < 0) {
        _searched = unread();
        if (unread() > maxLength)
            fail(fault);
        return std::nullopt;
    }
    const qsizetype length = end + 1 - _at;
    if (length > maxLength) {
        fail(fault);
        return std::nullopt;
    }
    QByteArrayView line = QByteArrayView(_pending).sliced(_at, length - 1);
    if (line.endsWith('\r'))
        line.chop(1);
    _at = end + 1;
    _searched = 0;
    return line;
}

std::optional<QByteArrayView> HttpAnswerReader::nextHeadLine()
{
    const qsizetype before = _at;
    const auto line = nextLine(MaxHeadBytes - _headBytes, "head too large");
    if (!line)
        return std::nullopt;
    _headBytes += _at - before;
    if (++_headLines > MaxHeadLines) {
        fail("head too long");
        return std::nullopt;
    }
    return line;
}

} // namespace fq
