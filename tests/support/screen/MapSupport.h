#pragma once

#include "support/screen/ScreenWorld.h"

#include <QLineF>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QPointF& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}
QT_END_NAMESPACE

namespace fq::test {

MATCHER_P2(IsWithin, pixels, point, "")
{
    return QLineF(arg, point).length() <= pixels;
}

/// Draws a frame as the app would. Settling would also lay out the items that have not asked for it, and so
/// rebuild the overlays.
inline QImage nextFrame(QQuickWindow& window)
{
    return window.grabWindow();
}

/// Taps, and waits until the map knows that no second tap follows.
inline void tapOnce(ScreenWorld& world, QPointF position)
{
    world.tapAt(position);
    world.advance(500);
}

/// Two fingers that spread or close about a point, from one span to another.
class Pinch {
public:
    Pinch(QQuickWindow& window, QPoint middle, int span) : _window(window), _middle(middle), _span(span)
    {
        touch().press(0, finger(-1)).press(1, finger(1));
    }

    Pinch& spreadTo(int span)
    {
        _span = span;
        touch().move(0, finger(-1)).move(1, finger(1));
        // Qt holds touch moves back until the next frame.
        QSignalSpy frame(&_window, &QQuickWindow::afterAnimating);
        _window.update();
        World::waitUntil([&] { return !frame.isEmpty(); });
        return *this;
    }

    Pinch& moveBy(QPoint way)
    {
        _middle += way;
        return spreadTo(_span);
    }

    void release() { touch().release(0, finger(-1)).release(1, finger(1)); }

    static QPointingDevice* screen()
    {
        static QPointingDevice* const device = QTest::createTouchDevice();
        return device;
    }

private:
    QTest::QTouchEventSequence touch() { return QTest::touchEvent(&_window, screen()); }
    QPoint finger(int side) const { return _middle + QPoint(side * _span / 2, 0); }

    QQuickWindow& _window;
    QPoint _middle;
    int _span;
};

} // namespace fq::test
