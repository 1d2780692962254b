/*
 * Runs a small state machine over the fingers that are down and turns it into `shift` calls on the
 * map. One finger starts as a tap and becomes a drag once it has moved far enough; two make a
 * pinch. On lifting, a drag may glide and a pinch settles on a whole level, both animated by
 * repeating timers. Wheel notches and double taps use the same zoom animation. `moveEnded` tells
 * the map that a movement is over.
 */
#include "components/MapGestures.h"

#include "components/TileMap.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace fq {
namespace {

// Times are milliseconds, and speeds are pixels a millisecond.
constexpr int FrameTime = 16;
constexpr double ZoomTime = 200;
constexpr quint64 TrailTime = 100;
// The time in which a glide slows to 1/e, about 37 percent, of its speed.
constexpr double GlideDecayTime = 300;
constexpr double MinFlickSpeed = 0.15;
constexpr double MaxFlickSpeed = 6;
constexpr double RestSpeed = 0.02;
constexpr double DoubleTapReach = 40;
/// How far the middle of a pinch may wander before it counts as a drag too.
constexpr double PinchDrift = 80;
/// The part of a level beyond which a pinch goes on to the next, rather than back.
constexpr double PinchCommitment = 0.2;

double lengthOf(QPointF vector)
{
    return std::hypot(vector.x(), vector.y());
}

double timeSince(qint64 start)
{
    return static_cast<double>(Clock::instance().uptime() - start);
}

} // namespace

void MapGestures::touch(const QList<QPointF>& fingers, quint64 time)
{
    // When a finger is added or lifted, the middle and the span jump, so that event only sets new
    // reference values and does not move the map.
    const bool sameFingers = std::exchange(_fingerCount, fingers.size()) == fingers.size();
    if (fingers.size() >= 2) {
        const QLineF between(fingers[0], fingers[1]);
        if (std::exchange(_state, State::Pinch) != State::Pinch) {
            stopGliding();
            stopZooming();
            _levelBeforePinch = _map.exactLevel();
            _pinchOrigin = between.center();
        } else if (sameFingers) {
            pinch(between.center(), between.length());
        }
        _held = between.center();
        _span = between.length();
    } else if (_state == State::Pinch) {
        // Has to come before `_held` is overwritten, because the zoom settles about the last
        // middle of the pinch.
        settlePinch();
        // A finger left over from a pinch can go on to drag, but lifting it without a drag is not
        // a tap.
        _state = fingers.isEmpty() ? State::Idle : State::AfterPinch;
        _held = fingers.value(0);
    } else if (fingers.isEmpty()) {
        const State ended = std::exchange(_state, State::Idle);
        if (ended == State::Tap)
            tap({_held, time});
        else if (ended == State::Drag)
            glide(time);
    } else if (_state == State::Idle) {
        // A touch catches a gliding map, while a running zoom goes on.
        stopGliding();
        _state = State::Tap;
        _held = fingers[0];
        _trail = {{_held, time}};
    } else {
        drag({fingers[0], time});
    }
}

void MapGestures::cancel()
{
    // Without this, the map would be left between two levels.
    if (_state == State::Pinch)
        settlePinch();
    _state = State::Idle;
    _fingerCount = 0;
}

void MapGestures::turnWheel(int angle, QPointF pointer)
{
    // A touchpad turns in fractions of a notch.
    _wheelAngle += angle;
    // A notch is 120 units. Three turns of 50 add up to 150, which zooms one level and keeps 30
    // for the next; a negative sum keeps a negative remainder.
    if (const int notches = _wheelAngle / QWheelEvent::DefaultDeltasPerStep; notches != 0) {
        _wheelAngle %= QWheelEvent::DefaultDeltasPerStep;
        zoomBy(notches, pointer);
    }
}

void MapGestures::drag(const Sample& finger)
{
    const double distance = lengthOf(finger.position - _held);
    // The start distance counts only until the drag has begun; after that, the smallest movement
    // is followed.
    if (distance == 0
        || (_state != State::Drag && distance < QGuiApplication::styleHints()->startDragDistance()))
        return;
    _state = State::Drag;
    _singleTap.stop();
    _trail.push_back(finger);
    std::erase_if(_trail, [&](const Sample& sample) { return finger.time - sample.time > TrailTime; });
    // `_held` is still where the finger went down on the first move, so the map catches up with
    // the distance that was held back.
    _map.shift(std::exchange(_held, finger.position), finger.position, _map.exactLevel());
    emit _map.dragged();
}

void MapGestures::pinch(QPointF middle, double span)
{
    // Doubling the span is one level: from 100 to 200 pixels adds 1, from 100 to 150 about 0.58. A
    // span of zero has no usable ratio and is left out.
    if (span > 0 && _span > 0 && (span != _span || middle != _held))
        _map.shift(_held, middle, _map.exactLevel() + std::log2(span / _span));
    if (lengthOf(middle - _pinchOrigin) > PinchDrift)
        emit _map.dragged();
}

void MapGestures::settlePinch()
{
    const double level = _map.exactLevel();
    // Starting from level 10, a pinch to 10.1 goes back to 10 and one to 10.3 goes on to 11.
    // Likewise 9.9 returns to 10 and 9.7 goes on to 9.
    const double settled =
        level > _levelBeforePinch ? std::ceil(level - PinchCommitment) : std::floor(level + PinchCommitment);
    zoomTo(static_cast<int>(settled), _held);
}

void MapGestures::tap(const Sample& finger)
{
    const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Taking the earlier tap out means that a third quick tap starts a new pair instead of zooming
    // again.
    const std::optional<Sample> first = std::exchange(_lastTap, std::nullopt);
    if (first && finger.time - first->time < interval
        && lengthOf(finger.position - first->position) < DoubleTapReach) {
        _singleTap.stop();
        zoomBy(1, finger.position);
        return;
    }
    _lastTap = finger;
    // Held back until it cannot be the first of two, or zooming in on an athlete would start following.
    _singleTap.startOnce(static_cast<double>(interval),
                         [this, finger] { emit _map.tapped(finger.position); });
}

void MapGestures::glide(quint64 liftTime)
{
    // Measured up to the lift, so a finger that has come to rest throws nothing.
    const quint64 time = liftTime - _trail.front().time;
    const QPointF way = _trail.back().position - _trail.front().position;
    // A zero time would divide by zero below, and a finger whose last move is over 100 ms old has
    // stopped.
    const bool rested = time == 0 || liftTime - _trail.back().time > TrailTime;
    const double speed = rested ? 0 : std::min(lengthOf(way) / static_cast<double>(time), MaxFlickSpeed);
    if (speed < MinFlickSpeed) {
        emit _map.moveEnded();
        return;
    }

    // A speed that decays exponentially covers speed times decay time in total: 1.5 pixels a
    // millisecond carries the map 450 pixels.
    const QPointF whole = way / lengthOf(way) * speed * GlideDecayTime;
    const qint64 start = Clock::instance().uptime();
    // The timer calls a copy of its action, so what changes from frame to frame is kept outside it.
    _glide.startRepeating(FrameTime, [this, whole, speed, start, done = std::make_shared<QPointF>()] {
        // The part of the way still to go, which is also the part of the speed that is left. A
        // glide that starts at 1.5 falls below the rest speed after about 1.3 seconds.
        const double left = std::exp(-timeSince(start) / GlideDecayTime);
        const QPointF before = std::exchange(*done, whole * (1 - left));
        _map.shift(before, *done, _map.exactLevel());
        if (speed * left < RestSpeed) {
            stopGliding();
            emit _map.moveEnded();
        }
    });
}

void MapGestures::zoomBy(int levels, QPointF about)
{
    // Counting from the target lets quick steps add up: a second notch during a zoom from 10 to 11
    // leads to 12.
    zoomTo((_zoom.isRunning() ? _zoomTarget : _map.level()) + levels, about);
}

void MapGestures::zoomTo(int level, QPointF about)
{
    // A glide would go on shifting the map while the zoom holds it at `about`.
    stopGliding();
    _zoomTarget = std::clamp(level, 0, TileMap::MaxLevel);
    _zoomAbout = about;
    _zoom.startRepeating(FrameTime,
                         [this, about, from = _map.exactLevel(), start = Clock::instance().uptime()] {
                             // Falls from 1 to 0, fast at first: halfway through the 200 ms it is
                             // 0.25, so a zoom from 10 to 11 is at 10.75. The clamp makes it
                             // exactly 0 at the end, which puts the map on the whole level.
                             const double left = std::pow(std::max(1 - timeSince(start) / ZoomTime, 0.0), 2);
                             _map.shift(about, about, _zoomTarget + (from - _zoomTarget) * left);
                             if (left == 0) {
                                 stopZooming();
                                 emit _map.moveEnded();
                             }
                         });
}

void MapGestures::finish()
{
    // Read before the timers are stopped, as it decides whether the map still has to jump to its
    // target level.
    const bool zooming = _zoom.isRunning();
    if (!zooming && !_glide.isRunning())
        return;
    stopGliding();
    stopZooming();
    if (zooming)
        _map.shift(_zoomAbout, _zoomAbout, _zoomTarget);
    emit _map.moveEnded();
}

} // namespace fq
