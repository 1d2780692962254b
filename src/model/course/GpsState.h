#pragma once

#include "model/course/GpsPoint.h"
#include "platform/EventDispatcher.h"
#include "platform/Property.h"

#include <QObject>

namespace fq {

/// An athlete's live position. It is updated in place, and the position itself announces nothing.
class GpsState : public QObject, public CoursePoint, public EventDispatcher {
    Q_OBJECT
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(double timeUTC READ timeUTC WRITE setTimeUTC NOTIFY timeUTCChanged)
    Q_PROPERTY(double bearing READ bearing WRITE setBearing NOTIFY bearingChanged)

public:
    using CoursePoint::CoursePoint;

    void reset() override;
    void copy(const GpsPoint& other) override;
    std::shared_ptr<GpsPoint> clone() const override;

    double speed() const { return _speed; }
    void setSpeed(double mph) { assign(this, _speed, mph, &GpsState::speedChanged); }
    /// The time of the last fix that was applied; 0 before the first.
    double timeUTC() const { return _timeUTC; }
    void setTimeUTC(double time) { assign(this, _timeUTC, time, &GpsState::timeUTCChanged); }
    double bearing() const { return _bearing; }
    void setBearing(double degrees) { assign(this, _bearing, degrees, &GpsState::bearingChanged); }

signals:
    void speedChanged();
    void timeUTCChanged();
    void bearingChanged();

private:
    double _speed = 0;
    double _timeUTC = 0;
    double _bearing = 0;
};

} // namespace fq
