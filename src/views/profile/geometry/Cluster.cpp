/*
 * Pushes icons apart in at most five passes. Each pass sorts them by left edge, gathers neighbours
 * into clusters and lays every cluster out as a row within what the earlier rows left free. A
 * widened row can reach the next one, so the icons are gathered again until the number of clusters
 * settles.
 */
#include "views/profile/geometry/Cluster.h"

#include <algorithm>

namespace fq::profile {
namespace {

constexpr int MaxPasses = 5;

std::vector<Cluster> gather(const std::vector<QRectF*>& sortedIcons)
{
    std::vector<Cluster> clusters;
    for (QRectF* icon : sortedIcons) {
        // Asking the last cluster is enough: in sorted order, an icon to the right of it is also
        // to the right of those before.
        if (clusters.empty() || !clusters.back().viewShouldBeInCluster(*icon))
            clusters.emplace_back();
        clusters.back().addView(*icon);
    }
    return clusters;
}

} // namespace

bool Cluster::viewShouldBeInCluster(const QRectF& icon) const
{
    return std::ranges::any_of(views, [&](const QRectF* member) {
        return icon.left() <= member->right() + spacing && icon.right() >= member->left() - spacing;
    });
}

void Cluster::addView(QRectF& icon)
{
    views.insert(std::ranges::upper_bound(views, icon.left(), {}, &QRectF::left), &icon);
}

void Cluster::spreadOutViewsAndCenter(const QRectF& area)
{
    if (views.empty())
        return;
    const double low = std::ranges::min(views, {}, &QRectF::left)->left();
    const double high = std::ranges::max(views, {}, &QRectF::right)->right();
    // Two icons 10 wide at 20 and 24 span 20 to 34 and need 21, so they move to 16.5 and 27.5. The
    // outer `max` lets the left edge win when the row is too wide.
    setLeft(std::max(area.left(), std::min((low + high - width()) / 2, area.right() - width())));
}

void Cluster::setLeft(double x)
{
    for (QRectF* icon : views) {
        icon->moveLeft(x);
        x = icon->right() + spacing;
    }
}

double Cluster::width() const
{
    // Cancels the gap counted after the last icon.
    double sum = views.empty() ? 0 : -spacing;
    for (const QRectF* icon : views)
        sum += icon->width() + spacing;
    return sum;
}

void spreadOutViews(std::vector<QRectF*> icons, const QRectF& area)
{
    std::size_t clustersBefore = 0;
    for (int pass = 0; pass < MaxPasses; ++pass) {
        std::ranges::stable_sort(icons, {}, &QRectF::left);
        std::vector<Cluster> clusters = gather(icons);
        QRectF free = area;
        for (Cluster& cluster : clusters) {
            cluster.spreadOutViewsAndCenter(free);
            free.setLeft(std::max(free.left(), cluster.right()));
        }
        if (clusters.size() == icons.size() || clusters.size() == clustersBefore)
            return;
        clustersBefore = clusters.size();
    }
}

} // namespace fq::profile
