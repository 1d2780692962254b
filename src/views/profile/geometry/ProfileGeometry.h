#pragma once

#include "model/course/Course.h"

#include <QRectF>

namespace fq::profile {

/// The outline of one leg: up from the band's bottom, along one point for each pixel column, and down again.
struct LegShape {
    QString type;
    QList<QPointF> outline;

    bool operator==(const LegShape&) const = default;
};

/// A line of the elevation grid.
struct GridLine {
    double elevation;
    double y;
    double strength; ///< 1, and less for each line above the course's highest point.

    bool operator==(const GridLine&) const = default;
};

/// A distance along the course, written below the profile.
struct DistanceLabel {
    QString text;
    double x; ///< Of its centre.
};

/// Where everything of a course's elevation profile lies in a component of some size. It needs no window.
///
/// Distances are miles and elevations feet. Whatever the course holds, every coordinate is finite and the
/// size alone bounds the number of points, lines and labels.
class ProfileGeometry {
public:
    static constexpr double PROFILE_H_INSET = 10;
    static constexpr double PROFILE_V_INSET = 10;
    static constexpr double DefaultPercentHeight = 0.4;

    /// The course has to outlive the geometry.
    ProfileGeometry(const Course& course, QSizeF size, double profilePercentHeight = DefaultPercentHeight);

    /// Without a length no distance has a place, and only the grid can be drawn.
    bool hasLength() const;

    // In whole pixels.
    double distanceToX(double distance) const;
    double distanceToY(double distance) const;
    double elevationToY(double elevation) const;
    double xToDistance(double x) const;

    std::vector<LegShape> silhouette() const;
    /// From the lowest up.
    std::vector<GridLine> grid() const;
    /// From left to right. Those at and beyond the course's end all give its length, at the same place.
    std::vector<DistanceLabel> mileMarkers() const;

    QSizeF size;
    QRectF profileRect;
    double baseElevation;
    double maxElevation;
    double elevationRange;
    bool drawLabels;
    bool shortLabels;

private:
    LegShape shapeOf(const CourseSegment& leg, double left, double width) const;
    double gridStep() const;

    const Course& _course;
    mutable CoursePoint _workPoint;
};

} // namespace fq::profile
