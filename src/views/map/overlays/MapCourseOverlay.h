#pragma once

#include "model/course/CourseSegment.h"
#include "views/map/base/MapEvent.h"
#include "views/map/overlays/MapSpriteOverlay.h"
#include "views/map/overlays/ProjectedRoute.h"

namespace fq {

/// A route as a line, which grows thicker as the map zooms in.
class MapCourseOverlay : public fq::MapSpriteOverlay {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lookChanged)
    Q_PROPERTY(double lineAlpha MEMBER lineAlpha NOTIFY lookChanged)
    Q_PROPERTY(double lineThickness MEMBER lineThickness NOTIFY lookChanged)
    Q_PROPERTY(double mouseAreaIncrease MEMBER mouseAreaIncrease NOTIFY lookChanged)

public:
    static constexpr EventType<MapEvent> CourseClicked{"mapCourseClicked"};

    MapCourseOverlay();

    const RoutePtr& route() const { return _route; }
    void setRoute(RoutePtr route);
    QColor lineColor() const { return _lineColor; }
    void setLineColor(const QColor& color);

    bool takeTap(QPointF pixel) override;

    double lineAlpha = 0.95;
    double lineThickness = 4;     ///< What the line gains in width from the first zoom to the last.
    double mouseAreaIncrease = 1; ///< How many times wider than the line the band is that takes taps.

protected:
    void addStyles() override;
    void buildSprite(MapSprite& graphics) override;

private:
    RoutePtr _route;
    std::optional<ProjectedRoute> _projected;
    QColor _lineColor = Qt::yellow;
};

/// The line of one leg of a course.
class MapCourseSegmentOverlay : public fq::MapCourseOverlay {
    Q_OBJECT
    QML_ELEMENT

public:
    void setSegment(const SegmentPtr& segment) { setRoute(segment ? segment->route : nullptr); }
};

} // namespace fq
