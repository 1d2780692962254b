#pragma once

#include <QImage>

namespace fq {

/// A picture from outside, ready to draw.
struct DecodedPicture {
    QImage image;
    QSize naturalSize; ///< The size in the file; `image` may be smaller.
};

/// Decodes bytes from outside, on any thread, scaling down to fit `maxKeptSize`. The image is null for what
/// is not a picture or has more than `maxPixels`.
DecodedPicture decodePicture(const QByteArray& bytes, qint64 maxPixels, QSize maxKeptSize);

} // namespace fq
