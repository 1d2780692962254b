#pragma once

#include "model/course/CourseSegment.h"
#include "views/map/base/MapEvent.h"
#include "views/map/overlays/MapSpriteOverlay.h"
#include "views/map/overlays/ProjectedRoute.h"

#include <QFutureWatcher>

namespace fq {

/// A route as a line, which grows thicker as the map zooms in.
///
/// A long route is prepared away from the event loop, so that the map answers at once whatever its size:
/// it is projected in slices between events, then weighed and cut to each view on another thread, from
/// copies that nothing else touches. What comes back for a route or a map that has since changed is
/// dropped. Until a view's line comes, the last one stands in, moved and scaled with the map.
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
    /// Whether some of the line is still being prepared.
    bool preparing() const;

    /// Routes with more points than this are prepared elsewhere; shorter ones take less than a frame.
    static constexpr std::size_t PreparedElsewhereAbove = 2000;

    double lineAlpha = 0.95;
    double lineThickness = 4;     ///< What the line gains in width from the first zoom to the last.
    double mouseAreaIncrease = 1; ///< How many times wider than the line the band is that takes taps.

protected:
    void addStyles() override;
    bool buildSprite(MapSprite& graphics) override;
    bool keepsDrawing(QPointF shift) const override;

private:
    /// A view to draw, as the map was when it was asked for.
    struct View {
        QRectF area;
        QTransform toScreen;
        QPointF anchorAt;
        double scale = 0;
        double width = 0; ///< Of the line.
        ProjectedRoute::Thinning thinning;
    };
    using Parts = QList<QPolygonF>;

    bool preparedElsewhere() const;
    /// What a line prepared elsewhere holds beyond each side of the view. It is built again once a pan has
    /// gone half as far.
    double margin() const;
    ProjectedRoute::Thinning thinning(double width) const;
    void startOver();
    void projectSlice(std::size_t first);
    /// On the event loop's next turn.
    void nextSlice(std::size_t first);
    /// Starts on the view wanted last, when nothing else is under way.
    void prepareView();
    void draw(MapSprite& graphics, const Parts& parts, double width) const;

    RoutePtr _route;
    std::shared_ptr<const ProjectedRoute> _projected;
    QColor _lineColor = Qt::yellow;

    std::unique_ptr<ProjectedRoute> _projecting; ///< Being projected on this thread, slice by slice.
    QFutureWatcher<std::shared_ptr<const ProjectedRoute>> _weighing;
    QFutureWatcher<Parts> _cutting;
    View _cut; ///< What `_cutting` works on.
    std::optional<View> _wanted;
    std::optional<int> _weighingFor; ///< The route that `_weighing` works on.
    std::optional<int> _cuttingFor;
    int _routeNumber = 0; ///< Counts the routes and maps, so that work on an old one is known.
};

/// The line of one leg of a course.
class MapCourseSegmentOverlay : public fq::MapCourseOverlay {
    Q_OBJECT
    QML_ELEMENT

public:
    void setSegment(const SegmentPtr& segment) { setRoute(segment ? segment->route : nullptr); }
};

} // namespace fq
