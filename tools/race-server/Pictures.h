/*
 * Offers each picture as finished PNG bytes, and png() for encoding an image painted elsewhere.
 */
#pragma once

#include <QByteArray>
#include <QString>

class QImage;

/// Generated PNG pictures.
namespace fq::demo::pictures {

QByteArray png(const QImage& image);

QByteArray advert();
QByteArray avatar(const QString& handle);
QByteArray sponsor(const QString& name, bool onBlack);
QByteArray photo(int number, int width);

} // namespace fq::demo::pictures
