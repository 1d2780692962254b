/*
 * Lays out one list of annotations in three steps. Each icon first goes above its own distance,
 * then overlapping icons are pushed apart sideways, and only then do the labels and the upper ends
 * of the leaders follow, since they hang on where the icons ended up. Fading compares two lists
 * that have both been through this.
 */
#include "views/profile/geometry/AnnotationPlace.h"

#include "platform/Numbers.h"
#include "views/profile/geometry/Cluster.h"

namespace fq::profile {
namespace {

constexpr double PixelsPerAnnotation = 4;
constexpr double HighestCenter = 10;
constexpr double LabelGap = 4;
constexpr double LongLabelShift = 2;
constexpr double LeaderGap = 2;
constexpr double HarmlessOverlap = 5;

/// Leaves the leader's foot on the profile, where it stays when the icon is pushed aside.
void layoutAnnot(const ProfileGeometry& geometry, AnnotationPlace& place)
{
    const QPointF foot(geometry.distanceToX(place.distance), geometry.distanceToY(place.distance));
    const QPointF center = foot + place.centerOffset;
    const double height = geometry.shortLabels ? place.height / 2 : place.height;
    place.icon.setSize(place.iconSize);
    // The centre stays at y = 10 or below: with no offset, a foot at 60 and a height of 80 would
    // give -20, and gets 10.
    place.icon.moveCenter({center.x(), std::max(HighestCenter, center.y() - height)});
    place.leader.setP1(foot - QPointF(0, LeaderGap));
}

void followIcon(const ProfileGeometry& geometry, AnnotationPlace& place)
{
    const double middle = place.icon.center().x();
    const double shift = geometry.shortLabels ? 0 : LongLabelShift;
    place.label.setSize(place.labelSize.transposed());
    place.label.moveBottomLeft({middle - place.label.width() / 2 - shift, place.icon.top() - LabelGap});
    // Taking the offset off again keeps the leader vertical unless the icon was pushed aside.
    place.leader.setP2({middle - place.centerOffset.x(), place.icon.bottom() + LeaderGap});
}

} // namespace

int annotationLimit(const ProfileGeometry& geometry)
{
    // A width of 480 allows 120. Without a length, `distanceToX` has nothing to divide by.
    return geometry.hasLength() ? std::max(0, Numbers::toInt(geometry.size.width() / PixelsPerAnnotation))
                                : 0;
}

void layoutAnnots(const ProfileGeometry& geometry, AnnotationPlaces& places)
{
    std::vector<QRectF*> icons;
    for (AnnotationPlace& place : places) {
        layoutAnnot(geometry, place);
        icons.push_back(&place.icon);
    }
    spreadOutViews(std::move(icons), QRectF({}, geometry.size));
    for (AnnotationPlace& place : places)
        followIcon(geometry, place);
}

void fadeCovered(AnnotationPlaces& markers, const AnnotationPlaces& riders)
{
    for (AnnotationPlace& marker : markers) {
        marker.faded = std::ranges::any_of(riders, [&](const AnnotationPlace& rider) {
            // Labels that do not meet have an empty intersection of width 0.
            return (marker.label & rider.label).width() > HarmlessOverlap;
        });
    }
}

} // namespace fq::profile
