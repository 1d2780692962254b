/*
 * Paints small pictures in memory and returns them as PNG bytes. advert(), avatar(), sponsor() and
 * photo() each choose a size and a background and pass paint() a function that does the drawing;
 * paint() prepares the painter, runs that function and encodes the image through png(). The advert
 * and the photos share drawMountains(), whose seed decides the scene.
 */
#include "race-server/Pictures.h"

#include "race-server/Chance.h"
#include "race-server/Lettering.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <functional>

namespace fq::demo::pictures {
namespace {

constexpr QColor Accent(0xFE, 0x8A, 0x15);
constexpr QColor Night(0x14, 0x1B, 0x34);

// Runs draw before returning, so callers may capture their own arguments by reference. Shapes have
// no outline unless draw sets a pen.
QByteArray paint(QSize size, const QColor& background, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    draw(painter);
    // Painting must be over before the image is read for encoding.
    painter.end();
    return png(image);
}

/// Three ridges at dusk, each darker than the one behind it.
void drawMountains(QPainter& painter, QSize size, int seed)
{
    const double height = size.height();
    QLinearGradient sky(0, 0, 0, height);
    sky.setStops({{0, QColor(0x2B, 0x2F, 0x6B)}, {0.45, QColor(0xB5, 0x48, 0x6B)}, {0.8, Accent}});
    painter.fillRect(QRect({}, size), sky);
    painter.setBrush(QColor(0xFF, 0xD9, 0x8A));
    painter.drawEllipse(QPointF(size.width() * (0.6 + 0.3 * chance(30, seed, 0)), 0.45 * height),
                        0.17 * height, 0.17 * height);

    for (int ridge = 0; ridge < 3; ++ridge) {
        // Starts with the two bottom corners, right then left, so that the skyline added from left
        // to right closes into a filled shape.
        QPolygonF outline{QPointF(size.width(), height), QPointF(0, height)};
        for (int x = 0; x <= size.width(); ++x) {
            // Measured in picture heights, so a wide picture shows more of a ridge instead of a
            // stretched one.
            const double along = x / height;
            const double rise =
                0.14 * noise(2.5 * along, ridge, seed) + 0.03 * noise(9 * along, ridge, seed + 1);
            outline.append(QPointF(x, height * (0.58 + 0.14 * ridge + rise)));
        }
        // The factors are 220, 160 and 100; 100 leaves the colour unchanged, so the nearest ridge
        // is plain Night.
        painter.setBrush(Night.lighter(220 - 60 * ridge));
        painter.drawPolygon(outline);
    }
}

} // namespace

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray advert()
{
    constexpr QSize Size(640, 100);
    return paint(Size, Night, [Size](QPainter& painter) {
        drawMountains(painter, Size, 4);
        // Left of x = 220 the gradient stays solid Night, which keeps the lettering readable; by x
        // = 460 the mountains show fully.
        QLinearGradient shade(220, 0, 460, 0);
        shade.setStops({{0, Night}, {1, QColor(Night.red(), Night.green(), Night.blue(), 0)}});
        painter.fillRect(QRect({}, Size), shade);
        drawLettering(painter, "Pikawool", {24, 20, 270, 34}, Qt::white);
        drawLettering(painter, "Socks for long climbs", {24, 68, 270, 14}, Accent);

        const QRectF button(492, 50, 128, 36);
        painter.setBrush(Accent);
        painter.drawRoundedRect(button, 18, 18);
        drawLettering(painter, "Shop now", button.adjusted(14, 11, -14, -11), Night);
    });
}

QByteArray avatar(const QString& handle)
{
    // The checksum ties the colour to the handle, and the remainder keeps the hue within 0 to 359:
    // a checksum of 1000 gives 280.
    const int hue = qChecksum(handle.toUtf8()) % 360;
    return paint({96, 96}, QColor::fromHsv(hue, 150, 170), [&](QPainter& painter) {
        drawLettering(painter, handle.left(1), {24, 28, 48, 40}, Qt::white);
    });
}

QByteArray sponsor(const QString& name, bool onBlack)
{
    return paint({200, 60}, onBlack ? Qt::black : Qt::white, [&](QPainter& painter) {
        painter.setBrush(Accent);
        painter.drawPolygon(QPolygonF{{8, 42}, {22, 16}, {29, 29}, {33, 23}, {44, 42}});
        drawLettering(painter, name, {52, 20, 142, 20}, onBlack ? Qt::white : Qt::black);
    });
}

QByteArray photo(int number, int width)
{
    // Multiplies before dividing, to lose less than a pixel: a width of 400 gives a height of 266.
    const QSize size(width, width * 2 / 3);
    return paint(size, Night, [&](QPainter& painter) { drawMountains(painter, size, number); });
}

} // namespace fq::demo::pictures
