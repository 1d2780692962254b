#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace fq::demo {

/// Draws a line of capitals centred in the box, as large as fits. They are strokes of our own, because a
/// server has neither fonts nor a `QGuiApplication`. Anything but a letter leaves a gap.
void drawLettering(QPainter& painter, const QString& text, const QRectF& box, const QColor& colour);

} // namespace fq::demo
