#pragma once

#include "platform/EventDispatcher.h"
#include "platform/Property.h"

#include <QObject>

namespace fq {

/// What athletes and teams have in common: a place in the standings. Times are milliseconds.
class Competitor : public QObject, public EventDispatcher {
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(double totalTime READ totalTime WRITE setTotalTime NOTIFY totalTimeChanged)
    Q_PROPERTY(double timeGap READ timeGap WRITE setTimeGap NOTIFY timeGapChanged)

public:
    /// From 1; 0 is unranked.
    int position() const { return _position; }
    void setPosition(int position) { assign(this, _position, position, &Competitor::positionChanged); }
    /// The time in the standings or, for an athlete under way, the time elapsed.
    double totalTime() const { return _totalTime; }
    void setTotalTime(double time) { assign(this, _totalTime, time, &Competitor::totalTimeChanged); }
    double timeGap() const { return _timeGap; }
    void setTimeGap(double gap) { assign(this, _timeGap, gap, &Competitor::timeGapChanged); }

signals:
    void positionChanged();
    void totalTimeChanged();
    void timeGapChanged();

private:
    int _position = 0;
    double _totalTime = 0;
    double _timeGap = 0;
};

} // namespace fq
