#include "components/DecodedPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace fq {

DecodedPicture decodePicture(const QByteArray& bytes, qint64 maxPixels, QSize maxKeptSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The size of a drawing says nothing about how long it takes to draw.
    if (bytes.isEmpty() || reader.format().startsWith("svg"))
        return {};
    const QSize size = reader.size();
    if (size.isEmpty() || static_cast<qint64>(size.width()) * size.height() > maxPixels)
        return {};
    if (size.boundedTo(maxKeptSize) != size)
        reader.setScaledSize(size.scaled(maxKeptSize, Qt::KeepAspectRatio).expandedTo({1, 1}));
    const QImage image = reader.read();
    return {image, image.isNull() ? QSize() : size};
}

} // namespace fq
