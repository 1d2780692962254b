/*
 * Draws text as pen strokes from a table of letter shapes. drawLettering joins the glyphs into one
 * path in grid units, then lets the painter's transform fit and centre that path in the box.
 */
#include "race-server/Lettering.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace fq::demo {
namespace {

// A to Z. Each word is one stroke, each pair of digits a corner on a grid 4 wide and 6 high.
constexpr std::array Glyphs{"062046 1434",
                            "033342413000063645443303",
                            "4130100105163645",
                            "00304145360600",
                            "40000646 0333",
                            "400006 0333",
                            "41301001051636454323",
                            "0006 4046 0343",
                            "0006",
                            "4045361605",
                            "0006 401346 0313",
                            "000646",
                            "0600244046",
                            "06004640",
                            "103041453616050110",
                            "06003041423303",
                            "103041453616050110 2446",
                            "06003041423303 2346",
                            "413010010213334445361605",
                            "0040 2026",
                            "000516364540",
                            "002640",
                            "0016223640",
                            "0046 4006",
                            "002340 2326",
                            "00400646"};
constexpr double GlyphHeight = 6;
constexpr double Spacing = 2.1;

QPainterPath glyph(QChar letter)
{
    QPainterPath path;
    // The empty path is how drawLettering recognises a gap; the test also keeps the table index in
    // range.
    if (letter < 'A' || letter > 'Z')
        return path;
    for (const QByteArray& stroke : QByteArray(Glyphs.at(letter.unicode() - 'A')).split(' ')) {
        QPolygonF corners;
        // Each pair is x then y, with y growing downwards. In A, "062046" runs from (0,6) up to
        // (2,0) and down to (4,6), and "1434" is the bar.
        for (qsizetype i = 0; i + 1 < stroke.size(); i += 2)
            corners.append(QPoint(stroke[i] - '0', stroke[i + 1] - '0'));
        // The polygon is not closed by itself, so a closed shape such as D has to repeat its first
        // corner.
        path.addPolygon(corners);
    }
    return path;
}

} // namespace

void drawLettering(QPainter& painter, const QString& text, const QRectF& box, const QColor& colour)
{
    QPainterPath line;
    double x = 0;
    for (const QChar letter : text.toUpper()) {
        const QPainterPath shape = glyph(letter);
        line.addPath(shape.translated(x, 0));
        x += (shape.isEmpty() ? 1 : shape.boundingRect().right()) + Spacing;
    }
    // For "AI", x is 4 + 2.1 + 0 + 2.1 = 8.2, so a box 82 wide and 100 high gives a scale of 10.
    // Empty text leaves x at 0, and the height then decides, with nothing to stroke.
    const double scale = std::min(box.height() / GlyphHeight, box.width() / x);

    painter.save();
    painter.translate(box.center());
    painter.scale(scale, scale);
    // The transforms reach the path in reverse order: its centre moves to the origin, then it is
    // scaled, then moved to the box's centre. The pen width is scaled as well, so strokes keep
    // their proportion to the letters.
    painter.translate(-line.boundingRect().center());
    painter.strokePath(line, QPen(colour, 0.95, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

} // namespace fq::demo
