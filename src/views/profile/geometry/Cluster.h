#pragma once

#include <QRectF>

#include <vector>

namespace fq::profile {

/// Icons that would overlap, to be laid side by side. It moves the rectangles that it is given.
class Cluster {
public:
    /// Whether the icon overlaps one of the cluster's, or comes within `spacing` of it.
    bool viewShouldBeInCluster(const QRectF& icon) const;
    void addView(QRectF& icon);
    /// Centres the row on the icons' present extent. One that is wider than the area runs past its right.
    void spreadOutViewsAndCenter(const QRectF& area);

    double left() const { return views.empty() ? 0 : views.front()->left(); }
    /// Lays the icons in a row from here.
    void setLeft(double x);
    double right() const { return left() + width(); }
    double width() const;

    double spacing = 1;
    std::vector<QRectF*> views; ///< In order of their left edges.
};

/// Pushes overlapping icons apart sideways, within the area as far as they fit.
void spreadOutViews(std::vector<QRectF*> icons, const QRectF& area);

} // namespace fq::profile
