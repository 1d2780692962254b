#pragma once

#include "model/course/ILocationObject.h"

#include <QObject>

namespace fq {

/// A named place on a course: its start or finish, a climb, a sprint and so on.
class CourseMarker : public QObject, public ILocationObject {
    Q_OBJECT

public:
    static inline const QString Start = QStringLiteral("start");
    static inline const QString Climb = QStringLiteral("climb");
    static inline const QString Sprint = QStringLiteral("sprint");
    static inline const QString Finish = QStringLiteral("finish");
    static inline const QString FeedZone = QStringLiteral("feedzone");
    static inline const QString Split = QStringLiteral("split");
    static inline const QString Transition = QStringLiteral("transition");

    CourseMarker(QString name, QString type, const PointPtr& location = nullptr);

    /// Never none.
    PointPtr location() const override { return _location; }
    void setLocation(const PointPtr& location) final;

    /// "Summit: 12.5 miles, 3200 feet".
    QString label() const;

    QString name;
    QString type;
    QString category; ///< A climb's: "1" to "5", "HC" or anything else.

private:
    PointPtr _location;
};

using MarkerPtr = std::shared_ptr<CourseMarker>;

/// Names a course marker that was tapped on the map.
class CourseMarkerEvent : public Event {
public:
    CourseMarkerEvent(EventType<CourseMarkerEvent> type, MarkerPtr marker, bool bubbles = false,
                      bool cancelable = false)
        : Event(type.name, bubbles, cancelable), courseMarker(std::move(marker))
    {}

    const MarkerPtr courseMarker;
};

} // namespace fq
