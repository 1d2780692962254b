/*
 * Feeds hand-written answers to a reader that takes bytes as they arrive and checks its stage,
 * fault, status, fields and body. The reader stops at HeadIn once the head is complete, and goes
 * on with the body after readBody has given it the limits; closed() then tells it that the
 * connection has ended. The helper read drives these steps in that order, and the tests run their
 * cases through it, many of them both in one piece and byte by byte, since the outcome must not
 * depend on how the bytes were split.
 */
#include "platform/HttpAnswerReader.h"

#include "support/Fixture.h"
#include "support/Gzip.h"

namespace fq::test {
namespace {

using Stage = HttpAnswerReader::Stage;
constexpr qint64 Limit = 1024 * 1024;

/// Feeds the answer in pieces of that size, and its body within the limit once the head is in.
HttpAnswerReader read(const QByteArray& answer, qsizetype piece, bool closes = false,
                      HttpAnswerReader::BodyLimits limits = {.maxBytes = Limit})
{
    HttpAnswerReader reader;
    // The piece must be positive, or the position would stand still. The last piece is cut to what
    // is left: 10 bytes in pieces of 4 go in as 4, 4 and 2.
    for (qsizetype at = 0; at < answer.size(); at += piece) {
        reader.feed(QByteArrayView(answer).sliced(at, std::min(piece, answer.size() - at)));
        // Looked at after each piece, as the body is not read until its limits are known. When the
        // whole answer comes in one piece, the body's bytes are already in the reader by now and
        // must not be lost.
        if (reader.stage() == Stage::HeadIn)
            reader.readBody(limits);
    }
    // The end of the connection completes a body that has no other framing and turns an unfinished
    // head or body into a fault.
    if (closes)
        reader.closed();
    return reader;
}

/// The same outcome, whether the bytes come all at once or one at a time.
void expectFault(const QByteArray& answer, const QByteArray& fault, bool closes = false)
{
    for (const qsizetype piece : {answer.size(), qsizetype{1}}) {
        // The floor of 1 keeps to read's need of a positive piece even for an empty answer, whose
        // size would be 0.
        const HttpAnswerReader reader = read(answer, std::max<qsizetype>(piece, 1), closes);
        EXPECT_EQ(reader.stage(), Stage::Failed) << answer.left(60).toStdString() << " by " << piece;
        EXPECT_EQ(reader.fault(), fault) << answer.left(60).toStdString() << " by " << piece;
    }
}

TEST(HttpAnswerReaderTest, RefusesAHeadThatNoServerWouldSendAsSoonAsItShows)
{
    // As long as the whole bound by itself, so that the status line and the field's name push the
    // head over it.
    const QByteArray field(HttpAnswerReader::MaxHeadBytes, 'x');
    // As many fields as a head may have lines, so that the status line on top of them is already
    // too much.
    const QByteArray manyFields = QByteArray("X-Field: 1\r\n").repeated(HttpAnswerReader::MaxHeadLines);
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"HTTP/1.1 200 OK\r\nX-Padding: " + field, "head too large"},
        {"HTTP/1.1 200 OK\r\n" + manyFields + "\r\n", "head too long"},
        {"SSH-2.0-OpenSSH_9.2\r\n", "not an HTTP answer"},
        {"\x15\x03\x01", "not an HTTP answer"},
        {"HTTP/1.1 OK\r\n\r\n", "unreadable status line"},
        {"HTTP/1.1 2x0 OK\r\n\r\n", "unreadable status line"},
        {"HTTP/1.1 200OK\r\n\r\n", "unreadable status line"},
        {"HTTP/2 200\r\n\r\n", "unreadable status line"},
        {"HTTP/1.1 200 OK\r\nNo colon here\r\n\r\n", "unreadable head"},
        {"HTTP/1.1 200 OK\r\n: no name\r\n\r\n", "unreadable head"},
        {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n", "switching protocols"},
        {"HTTP/1.1 200 OK\r\nContent-Le", "closed before the head's end"},
    };
    // The last case is merely unfinished and fails through the close alone. Where a fault was
    // found before, the close must not replace it with another.
    for (const auto& [answer, fault] : cases)
        expectFault(answer, fault, true);

    // Refused within its bound, without waiting for the rest of the line.
    HttpAnswerReader endless;
    // The loop adds at most MaxHeadBytes bytes to those fed here, which is past the bound. A
    // reader that checked its size at line ends would still be in Stage::Head after it, since no
    // line end comes.
    endless.feed("HTTP/1.1 200 OK\r\nX-Padding: ");
    for (int i = 0; i < HttpAnswerReader::MaxHeadBytes && endless.stage() == Stage::Head; ++i)
        endless.feed("x");
    EXPECT_EQ(endless.stage(), Stage::Failed);

    // What is short of the bounds, an interim answer before it included, is read.
    const HttpAnswerReader full =
        read("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n" + manyFields.first(manyFields.size() - 8 * 12)
                 + "ETag:  \"v1\" \r\n\r\n",
             1);
    // Eight fields of 12 bytes each were taken out, which leaves room in the line count for the
    // interim answer, the status line and the tag. The status is that of the second head, not the
    // interim 100.
    EXPECT_EQ(full.status(), 200);
    // Fields are found whatever the case of their names, and the spaces around a value are not
    // part of it.
    EXPECT_EQ(full.field("etag"), R"("v1")");
}

TEST(HttpAnswerReaderTest, ReadsABodyHoweverItIsFramedAndKnowsWhetherTheConnectionGoesOn)
{
    // What must come of one answer: closes says whether the connection ends after it, reusable
    // whether another request may follow on the same connection.
    struct Case {
        QByteArray answer;
        bool closes;
        QByteArray body;
        bool reusable;
    };
    // qCompress puts four bytes of length before zlib's stream.
    const QByteArray wrapped = qCompress("<a/>").sliced(4);
    // The first chunked body adds up from 2 + 1 + 1 bytes, with the extension x=y and the trailer
    // X left out. Equal lengths given twice count as one, chunked framing outweighs a
    // Content-Length of 99, and a 304 ends at its head despite the length it names.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n<a/>", false, "<a/>", true},
        {"HTTP/1.1 200 OK\r\ncontent-length: 4\r\nContent-Length: 4\r\n\r\n<a/>", false, "<a/>", true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;x=y\r\n<a\r\n1\r\n/\r\n1\r\n>\r\n0\r\nX: "
         "1\r\n\r\n",
         false, "<a/>", true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 99\r\n\r\n4\r\n<a/>\r\n0\r\n\r\n",
         false, "<a/>", true},
        {"HTTP/1.1 200 OK\r\n\r\n<a/>", true, "<a/>", false},
        {"HTTP/1.1 204 No Content\r\n\r\n", false, "", true},
        {"HTTP/1.1 304 Not Modified\r\nContent-Length: 4\r\n\r\n", false, "", true},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 4\r\n\r\n<a/>", false, "<a/>", false},
        {"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\n<a/>", false, "<a/>", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n<a/>HTTP/1.1", false, "<a/>", false},
        {"HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: "
             + QByteArray::number(wrapped.size()) + "\r\n\r\n" + wrapped,
         false, "<a/>", true},
        // Raw deflate, without zlib's header and sum, as some servers send it.
        {"HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\n\r\n" + wrapped.sliced(2).chopped(4), true, "<a/>",
         false},
    };
    for (const auto& [answer, closes, body, reusable] : cases)
        for (const qsizetype piece : {answer.size(), qsizetype{1}}) {
            const HttpAnswerReader reader = read(answer, piece, closes);
            EXPECT_EQ(reader.stage(), Stage::Done) << answer.toStdString() << reader.fault().toStdString();
            EXPECT_EQ(reader.body(), body) << answer.toStdString();
            // The connection is spent when its end was the body's end, when the head says close,
            // after HTTP/1.0, and when bytes that belong to no answer follow the body.
            EXPECT_EQ(reader.leavesConnectionReusable(), reusable) << answer.toStdString();
        }
}

TEST(HttpAnswerReaderTest, RefusesABodyThatIsFramedWrongOrCutShort)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const QByteArray chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    // Chunk sizes are hexadecimal, so 1000000000000000 asks for 2^60 bytes and is refused as a
    // size. A size line of 2000 zeros is refused without its end. The gzip body that lacks its
    // last four bytes has unpacked all its zeros, but has lost part of the trailer that proves it
    // whole.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {chunked + "zz\r\n", "unreadable chunk"},
        {chunked + "\r\n", "unreadable chunk"},
        {chunked + "1000000000000000\r\n", "unreadable chunk"},
        {chunked + "4\r\n<a/>xx\r\n", "unreadable chunk"},
        {chunked + QByteArray(2000, '0'), "unreadable chunk"},
        {chunked + "4\r\n<a/>\r\n", "cut off"},
        {head + "Content-Length: 4\r\nContent-Length: 5\r\n\r\n<a/>", "unreadable length"},
        {head + "Content-Length: -4\r\n\r\n<a/>", "unreadable length"},
        {head + "Content-Length: 9\r\n\r\n<a/>", "cut off"},
        {head + "Content-Encoding: br\r\n\r\n<a/>", "unknown encoding"},
        {head + "Content-Encoding: gzip\r\n\r\nnot gzip", "undecodable body"},
        {head + "Content-Encoding: gzip\r\n\r\n" + gzippedZeros(10).chopped(4), "compressed body cut short"},
        {head + "Content-Encoding: gzip\r\n\r\n" + gzippedZeros(10) + "x", "bytes after the compressed body"},
    };
    for (const auto& [answer, fault] : cases)
        expectFault(answer, fault, true);
}

TEST(HttpAnswerReaderTest, StopsAtTheLimitHoweverTheBodyIsPackedOrFramed)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    // Small as sent and 64 times the limit once unpacked, so a check of the received bytes alone
    // would let it through.
    const QByteArray bomb = gzippedZeros(64 * Limit);
    // One byte over the limit in a single chunk: 1048577 is written as 100001, since chunk sizes
    // are in hex.
    const QByteArray chunk = QByteArray::number(Limit + 1, 16) + "\r\n" + QByteArray(Limit + 1, 'x') + "\r\n";
    // The first answer has no body at all: the length it announces is enough to refuse it.
    for (const QByteArray& answer :
         {head + "Content-Length: " + QByteArray::number(Limit + 1) + "\r\n\r\n",
          head + "Transfer-Encoding: chunked\r\n\r\n" + chunk, head + "\r\n" + QByteArray(Limit + 1, 'x'),
          head + "Content-Encoding: gzip\r\n\r\n" + bomb,
          head + "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n"
              + QByteArray::number(bomb.size(), 16) + "\r\n" + bomb + "\r\n0\r\n\r\n"}) {
        const HttpAnswerReader reader = read(answer, 64 * 1024);
        EXPECT_EQ(reader.fault(), "answer too large") << answer.left(60).toStdString();
        // Even a refused answer must not have grown past the limit in memory before it was
        // refused.
        EXPECT_LE(reader.body().size(), Limit);
    }

    // Bytes that a shared budget refuses end the answer too, and what the limit allows is whole.
    qint64 taken = 0;
    // Grants bytes until their sum passes 524288, half of what the zeros unpack to. The packed
    // body is far smaller than that, so it is the unpacked bytes that must be asked for here.
    const auto budget = [&taken](qint64 bytes) { return (taken += bytes) <= Limit / 2; };
    const QByteArray atLimit = head + "Content-Encoding: gzip\r\n\r\n" + gzippedZeros(Limit);
    EXPECT_EQ(read(atLimit, 100, false, {.maxBytes = Limit, .take = budget}).fault(), "over the budget");
    // Exactly Limit bytes still pass. The answer gives no length, so the close has to mark its
    // end.
    EXPECT_EQ(read(atLimit, 100, true).body(), QByteArray(Limit, '\0'));
}

} // namespace
} // namespace fq::test
