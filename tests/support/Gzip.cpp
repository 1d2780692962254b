/*
 * Builds gzip data in memory with zlib, feeding one block repeatedly so that a huge stream never
 * needs its full content in memory.
 */
#include "support/Gzip.h"

#include <zlib.h>

#include <algorithm>

namespace fq::test {

namespace {

/// One gzip member of `size` bytes, which are those of `piece` over and over.
QByteArray pack(QByteArray piece, qint64 size)
{
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    constexpr int Gzip = 16 + MAX_WBITS, Fastest = 1, MostMemory = 9;
    constexpr qsizetype Out = 1024 * 1024;
    z_stream stream{};
    deflateInit2(&stream, Fastest, Z_DEFLATED, Gzip, MostMemory, Z_DEFAULT_STRATEGY);
    QByteArray out(Out, Qt::Uninitialized);
    QByteArray packed;
    // A size of 2.5 MiB with a 1 MiB piece takes rounds of 1, 1 and 0.5 MiB. A size of 0 still
    // runs once, to finish an empty member. The piece may be empty only then, or `left` would
    // never shrink.
    for (qint64 left = size;;) {
        const qint64 now = std::min<qint64>(left, piece.size());
        left -= now;
        stream.next_in = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_in = uInt(now);
        // A full output buffer may mean that more is waiting, so the same input round goes on
        // until some room is left.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            packed.append(out.constData(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (left == 0)
            break;
    }
    deflateEnd(&stream);
    return packed;
}

} // namespace

QByteArray gzippedZeros(qint64 size)
{
    return pack(QByteArray(1024 * 1024, '\0'), size);
}

QByteArray gzipped(const QByteArray& bytes)
{
    return pack(bytes, bytes.size());
}

} // namespace fq::test
