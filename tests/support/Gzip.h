#pragma once

#include <QByteArray>

namespace fq::test {

/// A gzip stream of that many zero bytes, which takes about a thousandth of it: a compression bomb.
QByteArray gzippedZeros(qint64 size);
/// Those bytes as one gzip member.
QByteArray gzipped(const QByteArray& bytes);

} // namespace fq::test
