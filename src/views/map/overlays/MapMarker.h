#pragma once

#include "components/EventItem.h"
#include "model/Athlete.h"
#include "model/User.h"
#include "model/course/CourseMarker.h"

namespace fq {

using LocationObjectPtr = std::shared_ptr<ILocationObject>;

/// A picture, and perhaps a label, that an overlay keeps at a place on the map.
class MapMarker : public QObject, public EventDispatcher, public ILocationObject {
    Q_OBJECT
    Q_PROPERTY(fq::PointPtr location READ location WRITE setLocation NOTIFY locationChanged)

public:
    explicit MapMarker(LocationObjectPtr object = nullptr) : locationObject(std::move(object)) {}

    /// That of its location object or, without one, its own; none until it is given one.
    PointPtr location() const final { return locationObject ? locationObject->location() : _location; }
    void setLocation(const PointPtr& location) final;

    /// Makes `image` a picture of `imageSource`.
    QQuickItem* loadImage();
    /// Takes the picture and the label off the screen.
    void dropItems();
    virtual void imageClicked() {}

    ItemPtr<QQuickItem> image;
    ItemPtr<QQuickItem> text;
    QString imageSource;
    bool shadow = false;
    const LocationObjectPtr locationObject;
    bool showIcon = true;
    static constexpr bool showText = true;

signals:
    void locationChanged();

private:
    PointPtr _location;
};

using MapMarkerPtr = std::shared_ptr<MapMarker>;

/// The marker of a place on the course.
class MapCourseMarker : public MapMarker {
public:
    static constexpr EventType<CourseMarkerEvent> Clicked{"courseMarkerClicked"};

    explicit MapCourseMarker(const MarkerPtr& marker) : MapMarker(marker), courseMarker(marker) {}

    void imageClicked() override { dispatchEvent(CourseMarkerEvent(Clicked, courseMarker)); }

    const MarkerPtr courseMarker;
};

/// The marker of a tracked athlete.
class MapAthleteMarker : public MapMarker {
public:
    explicit MapAthleteMarker(const AthletePtr& athlete);

    const AthletePtr& athlete() const { return _athlete; }
    void setAthlete(const AthletePtr& athlete);

    void imageClicked() override { dispatchEvent(AthleteEvent(_athlete, Athlete::Clicked)); }

private:
    AthletePtr _athlete;
};

/// The marker of the spectator's own position.
class MapUserMarker : public MapMarker {
public:
    explicit MapUserMarker(std::shared_ptr<User> spectator);

    const std::shared_ptr<User> user;

private:
    Subscription _userMoved;
};

} // namespace fq
