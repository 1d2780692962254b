#pragma once

#include "platform/Timer.h"

#include <QList>
#include <QPointF>

#include <deque>
#include <optional>

namespace fq {

class TileMap;

/// Turns fingers and the wheel into moves of a tile map: a drag that glides on, a pinch that settles on a
/// whole level, taps and double taps.
class MapGestures {
public:
    explicit MapGestures(TileMap& map) : _map(map) {}

    /// The fingers that are down now, with the time stamp of the event that tells of them.
    void touch(const QList<QPointF>& fingers, quint64 time);
    /// The fingers were taken away from the map, so their gesture comes to nothing more.
    void cancel();
    /// In eighths of a degree.
    void turnWheel(int angle, QPointF pointer);

    void stopGliding() { _glide.stop(); }
    void stopZooming() { _zoom.stop(); }
    /// Ends a glide where it is and a zoom on its level, at once, as a map out of sight should draw nothing.
    void finish();

private:
    enum class State { Idle, Tap, Drag, Pinch, AfterPinch };
    struct Sample {
        QPointF position;
        quint64 time;
    };

    void drag(const Sample& finger);
    void pinch(QPointF middle, double span);
    void settlePinch();
    void tap(const Sample& finger);
    void glide(quint64 liftTime);
    void zoomBy(int levels, QPointF about);
    void zoomTo(int level, QPointF about);

    TileMap& _map;
    State _state = State::Idle;
    qsizetype _fingerCount = 0;
    QPointF _held; ///< The pixel by which the fingers hold the map.
    double _span = 0;
    double _levelBeforePinch = 0;
    QPointF _pinchOrigin;
    std::deque<Sample> _trail;
    std::optional<Sample> _lastTap;
    int _wheelAngle = 0;
    int _zoomTarget = 0;
    QPointF _zoomAbout;
    Timer _singleTap;
    Timer _glide;
    Timer _zoom;
};

} // namespace fq
